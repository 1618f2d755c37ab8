#pragma once

#include <memory>
#include <string>

namespace sample {

/// A stand-in for the account and payment service, for the sample game and for tests. It decrypts every payload and
/// rebuilds every sign with code of its own. Its accounts live in memory. Any thread.
class AccountService {
public:
    struct Options {
        /// The build's settings "account.appId" and "account.appKey".
        std::string appId;
        std::string appKey;
        /// Nobody is sent a message: this is everybody's verification code.
        std::string code = "123456";
        int codeSeconds = 60;
    };

    struct Request {
        /// From the service's root: "usercenter/v2/sendCode".
        std::string path;
        std::string body;
        /// The "Authorization" header.
        std::string authorization;
    };

    explicit AccountService(Options options);
    ~AccountService();

    /// The JSON text that answers a POST. It goes out with status 200 even when it is a refusal.
    [[nodiscard]] std::string Answer(const Request& request);

    /// Gives an account token of the new user.
    std::string AddUser(const std::string& account, bool isRealName);
    void RevokeTokens();
    /// The plain text of the payload that was decrypted last.
    [[nodiscard]] std::string LastPayload() const;

private:
    class Desk;
    std::unique_ptr<Desk> _desk;
};

}  // namespace sample
