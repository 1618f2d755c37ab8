#pragma once

#include "account/protocol/record.h"

namespace lumbra::LumbraSDK {

/// Any answer of the service, read for its outcome.
struct LumbraRequestData {
    static constexpr int32_t kSuccess = 200;

    int32_t code = 0;
    int32_t errCode = 0;
    OptionalText errMsg;
    OptionalText msg;
    RECORD_FIELDS(code, errCode, errMsg, msg)
};

/// A successful answer, read for what it brings.
template <Record T>
struct HttpRequestData {
    OptionalText code;
    OptionalText msg;
    std::shared_ptr<T> data;
    RECORD_FIELDS(code, msg, data)
};

struct SendCodeData {
    OptionalText codeToken;
    /// For how many seconds the code is valid.
    int32_t accessExpire = 0;
    RECORD_FIELDS(codeToken, accessExpire)
};

struct AccountTokenData {
    OptionalText accessToken;
    /// When the token expires, in Unix seconds.
    int64_t accessExpire = 0;
    RECORD_FIELDS(accessToken, accessExpire)
};

struct AccessKeyData {
    /// What the game shows its own servers.
    OptionalText accessKey;
    RECORD_FIELDS(accessKey)
};

struct UserInfo {
    int64_t id = 0;
    OptionalText mobile;
    OptionalText mail;
    OptionalText nickname;
    int32_t isRealName = 0;
    /// "yyyyMMdd"
    OptionalText birthday;
    OptionalText buid;
    int32_t isBindBuid = 0;
    int32_t isBindMobile = 0;
    int32_t isBindMail = 0;
    int32_t isBindPsw = 0;
    RECORD_FIELDS(id, mobile, mail, nickname, isRealName, birthday, buid, isBindBuid, isBindMobile, isBindMail,
                  isBindPsw)
};

struct UserData {
    std::shared_ptr<UserInfo> userInfo;
    RECORD_FIELDS(userInfo)
};

struct AlipayResp {
    OptionalText code;
    OptionalText orderStr;
    RECORD_FIELDS(code, orderStr)
};

struct WechatpayResp {
    OptionalText appid, partnerid, prepayid, package, noncestr, timestamp, sign;
    RECORD_FIELDS(appid, partnerid, prepayid, package, noncestr, timestamp, sign)
};

}  // namespace lumbra::LumbraSDK
