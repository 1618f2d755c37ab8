/*
 * Gives the layouts of what the request constructors encrypt or hash. The account, real-name and
 * binding requests encrypt one small record and sign another, which puts plain values after those
 * of SignBase. The Steam requests encrypt their data and then sign it together with the encrypted
 * text. The field names shape those texts, so a rename here changes what the service receives.
 */
#pragma once

#include "account/protocol/requests.h"

// What a request carries only in encrypted form, and the records whose digests are its sign.

namespace lumbra::LumbraSDK {

struct RequestDataInfo {
    int32_t op = 0;
    OptionalText auth_id, code, code_token, password;
    RECORD_FIELDS(op, auth_id, code, code_token, password)
};

// Inherits Fields and so writes the same text as its base. As an aggregate with a base it is
// filled through nested braces.
struct AccountDataInfo : RequestDataInfo {};

struct RealNameDataInfo {
    OptionalText name, idNum;
    RECORD_FIELDS(name, idNum)
};

struct BindBuidDataInfo {
    int32_t op = 0;
    OptionalText open_id;
    RECORD_FIELDS(op, open_id)
};

struct SteamInitTxnData {
    OptionalText out_trade_no, steam_id, is_sand_box, extension_info, language, currency, product_id, subject,
        usersession, ipaddress;
    int32_t game_money = 0, pay_money = 0, money = 0;
    RECORD_FIELDS(out_trade_no, steam_id, is_sand_box, extension_info, language, currency, product_id, subject,
                  usersession, ipaddress, game_money, pay_money, money)
};

struct SteamFinalizeTxnloadData {
    OptionalText out_trade_no, steam_id, is_sand_box;
    RECORD_FIELDS(out_trade_no, steam_id, is_sand_box)
};

struct SignBase {
    /// It takes the request's time instead of reading the clock again, because the service knows no other.
    explicit SignBase(const PostParmars& request);

    OptionalText app_id, app_key, game_id, merchant_id, server_id;
    // Holds PostParmars::time under the name that the signed records use.
    int64_t timestamp;
    OptionalText version = "1";
    RECORD_FIELDS(app_id, app_key, game_id, merchant_id, server_id, timestamp, version)
};

// Lists the fields of SignBase first and its own after them, an order that belongs to the signed
// text.
struct SignAccountData : SignBase {
    int32_t op = 0;
    OptionalText auth_id, code, code_token, password;
    DERIVED_RECORD_FIELDS(SignBase, op, auth_id, code, code_token, password)
};

struct SignRealNameData : SignBase {
    OptionalText name, idNum;
    DERIVED_RECORD_FIELDS(SignBase, name, idNum)
};

struct BindBuidData : SignBase {
    OptionalText open_id;
    DERIVED_RECORD_FIELDS(SignBase, open_id)
};

// Adds the request's own fields to Data. The payload is the encrypted text, so it must exist
// before this record is filled. SteamSign orders the values by name, so the order of this list
// does not affect the sign.
template <Record Data>
struct SteamSignData : Data {
    OptionalText game_id, merchant_id, server_id;
    int64_t time = 0;
    OptionalText payload;
    DERIVED_RECORD_FIELDS(Data, game_id, merchant_id, server_id, time, payload)
};

using SteamInitTxnSignData = SteamSignData<SteamInitTxnData>;
using SteamFinalizeTxnloadSignData = SteamSignData<SteamFinalizeTxnloadData>;

/// That of a `TokenReq`, which is never signed.
struct TokenSignData {
    OptionalText game_id, merchant_id, server_id;
    int64_t time = 0;
    OptionalText version = "1";
    int64_t uid = 0;
    RECORD_FIELDS(game_id, merchant_id, server_id, time, version, uid)
};

}  // namespace lumbra::LumbraSDK
