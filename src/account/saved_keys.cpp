#include "account/saved_keys.h"

#include "base/text/parse.h"
#include "base/text/strings.h"
#include "engine/platform/preferences.h"

namespace lumbra::LumbraSDK {

std::string Credentials::Get(std::string_view key) {
    return engine::ProtectedStorage::Get(key).value_or(engine::Preferences::GetText(key));
}

void Credentials::Set(std::string_view key, std::string_view value) {
    engine::ProtectedStorage::Set(key, value);
    engine::Preferences::Delete(key);
}

void Credentials::Delete(std::string_view key) {
    engine::Preferences::Delete(key);
    engine::ProtectedStorage::Delete(key);
}

std::optional<SavedToken> ReadSavedToken(std::string_view tokenKey, std::string_view timeKey) {
    const std::string token = Credentials::Get(tokenKey);
    const std::string time = engine::Preferences::GetText(timeKey);
    if (base::IsBlank(token) || base::IsBlank(time)) return std::nullopt;
    return SavedToken{token, base::TryParse<int64_t>(time).value_or(0)};
}

void DeleteSavedCode() {
    Credentials::Delete(Constant::CodeToken);
    engine::Preferences::Delete(Constant::CodeExpireTime);
    engine::Preferences::Delete(Constant::CodeLeftTime);
}

void DeleteSavedLogin() {
    Credentials::Delete(Constant::AccountToken);
    engine::Preferences::Delete(Constant::AccountExpireTime);
    engine::Preferences::Delete(Constant::UserAccount);
    DeleteSavedCode();
}

}  // namespace lumbra::LumbraSDK
