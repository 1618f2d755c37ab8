#include "account_service.h"

#include <ctime>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "seal.h"

namespace sample {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kRegister = 1;
constexpr int kTokenSeconds = 30 * 24 * 3600;

struct Refusal {
    int code;
    const char* message;
};

constexpr Refusal kNotRegistered{100001, "账号未注册"};
constexpr Refusal kWrongCode{100001, "验证码错误"};
constexpr Refusal kRegistered{100002, "账号已注册"};
constexpr Refusal kWrongPassword{100003, "密码错误"};
constexpr Refusal kBadToken{100004, "登录已失效，请重新登录"};
constexpr Refusal kBadIdentity{100005, "姓名与身份证号不匹配"};
constexpr Refusal kBadSign{100006, "签名错误"};
constexpr Refusal kMalformed{100007, "参数错误"};

void Require(bool condition, Refusal refusal) {
    if (!condition) throw refusal;
}

/// The last character of a resident identity number follows from the others.
bool HasRightCheckDigit(const std::string& number) {
    if (number.size() != 18) return false;
    int sum = 0;
    for (const char digit : number) sum = (sum * 2 + (digit == 'X' || digit == 'x' ? 10 : digit - '0')) % 11;
    return sum == 1;
}

struct User {
    int64_t id = 0;
    std::string account;
    std::string password;
    /// Known once the real-name check has passed.
    std::string birthday;
    std::string buid;
    std::string accessKey = NewToken();
};

}  // namespace

class AccountService::Desk {
public:
    explicit Desk(Options options) : _options(std::move(options)) {}

    /// Gives the answer's data, or throws a `Refusal`.
    Json Serve(const Request& request) {
        const std::string& path = request.path;
        const Json body = request.body.empty() ? Json() : Json::parse(request.body);
        if (path == "usercenter/v2/sendCode") return SendCode(body.at("auth_id"), body.at("op"));
        if (path == "usercenter/v2/register") return Register(OpenCredentials(body, false));
        if (path == "usercenter/v2/register/sms") return Register(OpenCredentials(body, true));
        if (path == "usercenter/v2/login") return Login(OpenCredentials(body, false), false);
        if (path == "usercenter/v2/login/sms") return Login(OpenCredentials(body, true), true);
        if (path == "payment/v1/thirdPayment/steamInitTxn") return CheckSteamSign(body);
        if (path == "payment/v1/thirdPayment/steamFinalizeTxn") return CheckSteamSign(body);

        Require(tokens.contains(request.authorization), kBadToken);
        User& user = _users.at(tokens[request.authorization]);
        if (path == "usercenter/v2/user/detail") return Detail(user);
        if (path == "usercenter/v1/user/token") return {{"accessKey", user.accessKey}};
        if (path == "usercenter/v1/user/user/realNameCheck") return CheckRealName(user, body);
        if (path == "usercenter/v2/bindBuid") return Bind(user, body);
        if (path == "usercenter/v2/deleteUser") return Delete(user.account, body);
        if (path == "payment/v1/thirdPayment/alipay") return {{"code", "10000"}, {"orderStr", OrderOf(body)}};
        if (path == "payment/v1/thirdPayment/wxPay") return WalletOrder(OrderOf(body));
        throw Refusal(kMalformed);
    }

    User& AddUser(const std::string& account) { return _users[account] = {++_lastId, account}; }

    Json IssueToken(const User& user) {
        const std::string token = NewToken();
        tokens[token] = user.account;
        return {{"accessToken", token}, {"accessExpire", std::time(nullptr) + kTokenSeconds}};
    }

    std::mutex mutex;
    /// The account of each account token.
    std::map<std::string, std::string> tokens;
    std::string lastPayload;

private:
    Json Open(const std::string& payload) {
        const auto plain = Unseal(payload, _options.appId, _options.appKey);
        Require(plain.has_value(), kMalformed);
        lastPayload = *plain;
        return Json::parse(*plain);
    }

    void CheckSign(const Json& body, const Json& payload = {},
                   std::initializer_list<const char*> signedNames = {}) const {
        Json signedText{{"app_id", _options.appId}, {"app_key", _options.appKey}};
        for (const char* name : {"game_id", "merchant_id", "server_id"}) signedText[name] = body.at(name);
        signedText["timestamp"] = body.at("time");
        signedText["version"] = "1";
        for (const char* name : signedNames) signedText[name] = payload.at(name);
        Require(body.at("sign") == Md5(signedText.dump()), kBadSign);
    }

    Json CheckSteamSign(const Json& body) {
        std::map<std::string, Json> sorted = Open(body.at("payload"));
        for (const char* name : {"game_id", "merchant_id", "server_id", "time", "payload"})
            sorted[name] = body.at(name);
        std::string values;
        for (const auto& [name, value] : sorted) values += value.is_string() ? value.get<std::string>() : value.dump();
        Require(body.at("sign") == Md5(values) && body.at("steam_id") == sorted["steam_id"], kBadSign);
        return {};
    }

    Json SendCode(const std::string& account, int op) {
        Require(_users.contains(account) != (op == kRegister), op == kRegister ? kRegistered : kNotRegistered);
        return {{"codeToken", _codeTokens[account] = NewToken()}, {"accessExpire", _options.codeSeconds}};
    }

    Json OpenCredentials(const Json& body, bool byCode) {
        const Json credentials = Open(body.at("payload"));
        CheckSign(body, credentials, {"op", "auth_id", "code", "code_token", "password"});
        if (byCode) {
            const auto sent = _codeTokens.find(credentials.at("auth_id"));
            Require(sent != _codeTokens.end() && credentials.at("code_token") == sent->second &&
                        credentials.at("code") == _options.code,
                    kWrongCode);
            _codeTokens.erase(sent);
        }
        return credentials;
    }

    Json Register(const Json& credentials) {
        Require(!_users.contains(credentials.at("auth_id")), kRegistered);
        User& user = AddUser(credentials.at("auth_id"));
        user.password = credentials.at("password");
        return IssueToken(user);
    }

    Json Login(const Json& credentials, bool byCode) {
        Require(_users.contains(credentials.at("auth_id")), kNotRegistered);
        const User& user = _users[credentials.at("auth_id")];
        Require(byCode || (!user.password.empty() && credentials.at("password") == user.password), kWrongPassword);
        return IssueToken(user);
    }

    static Json Detail(const User& user) {
        const bool isMail = user.account.find('@') != std::string::npos;
        return {{"userInfo",
                 {{"id", user.id},
                  {"mobile", isMail ? "" : user.account},
                  {"mail", isMail ? user.account : ""},
                  {"nickname", "旅人" + std::to_string(user.id % 10000)},
                  {"isRealName", +!user.birthday.empty()},
                  {"birthday", user.birthday},
                  {"buid", user.buid},
                  {"isBindBuid", +!user.buid.empty()},
                  {"isBindMobile", +!isMail},
                  {"isBindMail", +isMail},
                  {"isBindPsw", +!user.password.empty()}}}};
    }

    Json CheckRealName(User& user, const Json& body) {
        const Json identity = Open(body.at("data"));
        CheckSign(body, identity, {"name", "idNum"});
        const std::string number = identity.at("idNum");
        Require(HasRightCheckDigit(number), kBadIdentity);
        user.birthday = number.substr(6, 8);
        return {};
    }

    Json Bind(User& user, const Json& body) {
        const Json binding = Open(body.at("data"));
        CheckSign(body, binding, {"open_id"});
        user.buid = binding.at("open_id");
        return {};
    }

    Json Delete(std::string account, const Json& body) {
        CheckSign(body);
        std::erase_if(tokens, [&](const auto& token) { return token.second == account; });
        _users.erase(account);
        return {};
    }

    static std::string OrderOf(const Json& payment) { return "order-" + payment.at("out_trade_no").get<std::string>(); }

    static Json WalletOrder(const std::string& order) {
        return {{"prepayid", order},       {"appid", "sample"},      {"partnerid", "1"},
                {"package", "Sign=WXPay"}, {"noncestr", NewToken()}, {"timestamp", std::time(nullptr)},
                {"sign", Md5(order)}};
    }

    const Options _options;
    std::map<std::string, User> _users;
    /// The code token of each account that has asked for a code.
    std::map<std::string, std::string> _codeTokens;
    int64_t _lastId = 7'000'000'000;
};

AccountService::AccountService(Options options) : _desk(std::make_unique<Desk>(std::move(options))) {}

AccountService::~AccountService() = default;

std::string AccountService::Answer(const Request& request) {
    const auto refuse = [](Refusal refusal) {
        return Json{{"code", 400}, {"msg", "fail"}, {"errCode", refusal.code}, {"errMsg", refusal.message}}.dump();
    };
    const std::scoped_lock lock(_desk->mutex);
    try {
        return Json{{"code", 200}, {"msg", "OK"}, {"data", _desk->Serve(request)}}.dump();
    } catch (const Refusal& refusal) {
        return refuse(refusal);
    } catch (const Json::exception&) {
        return refuse(kMalformed);
    }
}

std::string AccountService::AddUser(const std::string& account, bool isRealName) {
    const std::scoped_lock lock(_desk->mutex);
    User& user = _desk->AddUser(account);
    if (isRealName) user.birthday = "19900307";
    return _desk->IssueToken(user).at("accessToken");
}

void AccountService::RevokeTokens() {
    const std::scoped_lock lock(_desk->mutex);
    _desk->tokens.clear();
}

std::string AccountService::LastPayload() const {
    const std::scoped_lock lock(_desk->mutex);
    return _desk->lastPayload;
}

}  // namespace sample
