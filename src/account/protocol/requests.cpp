/*
 * Fills the request bodies from the SDK configuration and the caller's arguments. In a signed
 * request the base constructor PostParmars runs first and fixes the ids and the time, then any
 * payload is encrypted, and the sign comes last. Account, real-name, binding and deletion requests
 * take an MD5 digest of a separate record, while the Steam ones go through Complete and SteamSign.
 * PaymentReq stands apart: it computes no sign and passes on the order_sign it is given.
 */
#include "account/protocol/requests.h"

#include "account/lumbra_sdk_architecture.h"
#include "account/protocol/payloads.h"
#include "account/utility/common_utility.h"
#include "account/utility/encryption.h"
#include "base/time/date_time.h"

namespace lumbra::LumbraSDK {
namespace {

const SdkConfig& Config() { return LumbraSDKArchitecture::sdkConfig(); }

// Writes the record as JSON first, so its field names and their order decide the text that is
// encrypted.
std::string Encrypt(const Record auto& record) {
    return AESHelperUtility::AESEncrypt(CommonUtility::DataToJson(record), Config().app_id, Config().app_key);
}

// Gathers the fields by name for SortKeysAndConcatValues. The map orders them by key, and emplace
// keeps the first of two equal names, so a field added to a Steam record must not reuse a name
// from SteamSignData.
std::string SteamSign(const FieldList& fields) {
    std::map<std::string, Value> values;
    for (const RecordField& field : fields) {
        std::visit(
            [&](const auto& target) {
                // An inner record's target is a function without operator*, so such a field is
                // left out of the sign.
                if constexpr (requires { *target; }) values.emplace(field.name, *target);
            },
            field.target);
    }
    return CommonUtility::SortKeysAndConcatValues(values);
}

// Needs the ids and the time that PostParmars has set, so it is called from the constructor
// bodies. The payload has to be encrypted before signData is filled, because the sign covers the
// encrypted text.
template <Record Data>
void Complete(SteamReq& request, const Data& data) {
    request.steam_id = data.steam_id;
    request.payload = Encrypt(data);
    SteamSignData<Data> signData{data,         request.game_id, request.merchant_id, request.server_id,
                                 request.time, request.payload};
    request.sign = SteamSign(signData.Fields());
}

}  // namespace

// paymoney fills both pay_money and money: with 600, both are 600. The sandbox flag travels as the
// text "1" or "0".
PaymentReq::PaymentReq(OptionalText productName, OptionalText productId, OptionalText trade_no,
                       OptionalText extension_info, OptionalText order_sign, bool sandBox, int game_money, int paymoney,
                       OptionalText notifyUrl)
    : subject(std::move(productName)),
      product_id(std::move(productId)),
      game_id(Config().game_id),
      out_trade_no(std::move(trade_no)),
      extension_info(std::move(extension_info)),
      order_sign(std::move(order_sign)),
      is_sand_box(sandBox ? "1" : "0"),
      game_money(game_money),
      pay_money(paymoney),
      money(paymoney),
      notify_url(std::move(notifyUrl)) {}

PostParmars::PostParmars()
    : game_id(Config().game_id),
      merchant_id(Config().merchant_id),
      server_id(Config().server_id),
      time(base::DateTime::Now().UnixSeconds()) {}

SignBase::SignBase(const PostParmars& request)
    : app_id(Config().app_id),
      app_key(Config().app_key),
      game_id(request.game_id),
      merchant_id(request.merchant_id),
      server_id(request.server_id),
      timestamp(request.time) {}

// The arguments are copied into the payload record, not moved, because the digest needs the same
// plain values again. The sign is a member of the base class, so it is set in the body and not in
// the initializer list.
AccountReq::AccountReq(int op, OptionalText account, OptionalText code, OptionalText code_token, OptionalText password)
    : payload(Encrypt(AccountDataInfo{{op, account, code, code_token, password}})) {
    sign = EncryptUtil::GetMd5Hash(SignAccountData{SignBase(*this), op, account, code, code_token, password});
}

RealNameCheckReq::RealNameCheckReq(OptionalText name, OptionalText idNum)
    : data(Encrypt(RealNameDataInfo{name, idNum})) {
    sign = EncryptUtil::GetMd5Hash(SignRealNameData{SignBase(*this), name, idNum});
}

BindBuidReq::BindBuidReq(int op, OptionalText openId) : data(Encrypt(BindBuidDataInfo{op, openId})) {
    sign = EncryptUtil::GetMd5Hash(BindBuidData{SignBase(*this), openId});
}

// With no data of its own, the request signs just the shared values of SignBase.
DeleateAccountReq::DeleateAccountReq() { sign = EncryptUtil::GetMd5Hash(SignBase(*this)); }

SteamInitTxnReq::SteamInitTxnReq(OptionalText trade_no, OptionalText steam_id, OptionalText is_sand_box,
                                 const OptionalText& language, OptionalText subject, OptionalText productId,
                                 int game_money, int paymoney, OptionalText extension_info) {
    // Designated initializers must follow the order in which SteamInitTxnData declares its fields.
    Complete(*this, SteamInitTxnData{.out_trade_no = trade_no,
                                     .steam_id = steam_id,
                                     .is_sand_box = is_sand_box,
                                     .extension_info = extension_info,
                                     .language = CommonUtility::ConvertLanguage(language),
                                     .currency = "CNY",
                                     .product_id = productId,
                                     .subject = subject,
                                     .usersession = "client",
                                     .ipaddress = "",
                                     .game_money = game_money,
                                     .pay_money = paymoney,
                                     .money = paymoney});
}

SteamFinalizeTxnloadReq::SteamFinalizeTxnloadReq(OptionalText trade_no, OptionalText steam_id,
                                                 OptionalText is_sand_box) {
    Complete(*this, SteamFinalizeTxnloadData{trade_no, steam_id, is_sand_box});
}

}  // namespace lumbra::LumbraSDK
