#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumbra::LumbraSDK {

/// The keys under which a login is kept from run to run. The two tokens are `Credentials`, the rest preferences.
struct Constant {
    static constexpr const char* UserAccount = "UserAccount";
    static constexpr const char* AccountToken = "AccountToken";
    /// Unix seconds, as text.
    static constexpr const char* AccountExpireTime = "AccountExpireTime";
    static constexpr const char* CodeToken = "CodeToken";
    /// When the code was sent, not when it expires: Unix seconds, as text.
    static constexpr const char* CodeExpireTime = "CodeExpireTime";
    /// For how many seconds from then it is valid.
    static constexpr const char* CodeLeftTime = "CodeLeftTime";
};

/// Secrets in protected storage. Earlier versions kept them as plain preferences: such a copy is still read, and goes
/// with the next write or deletion.
namespace Credentials {

/// Empty when there is none.
[[nodiscard]] std::string Get(std::string_view key);
void Set(std::string_view key, std::string_view value);
void Delete(std::string_view key);

}  // namespace Credentials

struct SavedToken {
    std::string token;
    /// 0 when it is no number.
    int64_t time = 0;
};

/// A token with the time that was saved beside it. Absent when either is missing or blank.
[[nodiscard]] std::optional<SavedToken> ReadSavedToken(std::string_view tokenKey, std::string_view timeKey);

/// Deletes the three keys of the verification code.
void DeleteSavedCode();
/// Deletes all six.
void DeleteSavedLogin();

}  // namespace lumbra::LumbraSDK
