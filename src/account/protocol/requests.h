#pragma once

#include "account/protocol/record.h"

// The bodies of the requests. A signed one is complete once it is made; its constructor throws when the build's keys
// or an argument make that impossible.

namespace lumbra::LumbraSDK {

struct SendCode {
    /// A phone number or an e-mail address.
    OptionalText auth_id;
    /// A `SendCodeOp`.
    int32_t op = 0;
    RECORD_FIELDS(auth_id, op)
};

struct PaymentReq {
    PaymentReq(OptionalText productName, OptionalText productId, OptionalText trade_no, OptionalText extension_info,
               OptionalText order_sign, bool sandBox, int game_money, int paymoney, OptionalText notifyUrl);

    OptionalText subject, product_id, game_id, out_trade_no, extension_info, order_sign, is_sand_box;
    int32_t game_money, pay_money, money;
    OptionalText notify_url;
    RECORD_FIELDS(subject, product_id, game_id, out_trade_no, extension_info, order_sign, is_sand_box, game_money,
                  pay_money, money, notify_url)
};

/// The base of every signed request.
struct PostParmars {
    PostParmars();

    OptionalText game_id, merchant_id, server_id;
    /// Seconds since 1970 by the device's wall clock: Unix time plus the offset of its zone, as the service expects.
    int64_t time;
    OptionalText sign;
    RECORD_FIELDS(game_id, merchant_id, server_id, time, sign)
};

struct AccountReq : PostParmars {
    /// `op` is 1 to register and 2 to log in.
    AccountReq(int op, OptionalText account, OptionalText code, OptionalText code_token, OptionalText password);

    OptionalText payload;
    DERIVED_RECORD_FIELDS(PostParmars, payload)
};

struct RealNameCheckReq : PostParmars {
    RealNameCheckReq(OptionalText name, OptionalText idNum);

    OptionalText data;
    DERIVED_RECORD_FIELDS(PostParmars, data)
};

struct BindBuidReq : PostParmars {
    BindBuidReq(int op, OptionalText openId);

    OptionalText data;
    DERIVED_RECORD_FIELDS(PostParmars, data)
};

struct DeleateAccountReq : PostParmars {
    DeleateAccountReq();
};

/// No request sends it.
struct TokenReq : PostParmars {};

/// What the two Steam requests share.
struct SteamReq : PostParmars {
    OptionalText payload, steam_id;
    DERIVED_RECORD_FIELDS(PostParmars, payload, steam_id)
};

struct SteamInitTxnReq : SteamReq {
    /// `language` is Steam's name for it, such as "schinese".
    SteamInitTxnReq(OptionalText trade_no, OptionalText steam_id, OptionalText is_sand_box,
                    const OptionalText& language, OptionalText subject, OptionalText productId, int game_money,
                    int paymoney, OptionalText extension_info);
};

struct SteamFinalizeTxnloadReq : SteamReq {
    SteamFinalizeTxnloadReq(OptionalText trade_no, OptionalText steam_id, OptionalText is_sand_box);
};

}  // namespace lumbra::LumbraSDK
