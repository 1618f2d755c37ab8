/*
 * Holds helpers for repairing text, signing requests, checking what players type, opening policy
 * pages, saving an account and password, and turning dates into ages or time stamps. Checks answer
 * with false, while signing and conversions throw on input they cannot use. An unreadable birthday
 * does not throw: it gives the youngest stage.
 */
#include "account/utility/common_utility.h"

#include <utility>

#include "account/saved_keys.h"
#include "account/sdk_config.h"
#include "base/crypto/digest.h"
#include "base/text/format.h"
#include "base/text/pattern.h"
#include "base/text/strings.h"
#include "base/text/unicode.h"
#include "engine/platform/preferences.h"
#include "engine/platform/url_opener.h"

namespace lumbra::LumbraSDK::CommonUtility {
namespace {

constexpr const char* kAccountKey = "sdkAccount";
constexpr const char* kPasswordKey = "sdkPassword";

constexpr std::pair<std::string_view, const char*> kSteamLanguages[] = {
    {"arabic", "ar"},   {"bulgarian", "bg"}, {"schinese", "zh-CN"}, {"tchinese", "zh-TW"}, {"czech", "cs"},
    {"danish", "da"},   {"dutch", "nl"},     {"english", "en"},     {"finnish", "fi"},     {"french", "fr"},
    {"german", "de"},   {"greek", "el"},     {"hungarian", "hu"},   {"italian", "it"},     {"japanese", "ja"},
    {"koreana", "ko"},  {"norwegian", "no"}, {"polish", "pl"},      {"portuguese", "pt"},  {"brazilian", "pt-BR"},
    {"romanian", "ro"}, {"russian", "ru"},   {"spanish", "es"},     {"latam", "es-419"},   {"swedish", "sv"},
    {"thai", "th"},     {"turkish", "tr"},   {"ukrainian", "uk"},   {"vietnamese", "vn"}};

void OpenPolicy(std::string_view page) {
    // The trim leaves one slash between host and page, whether or not the setting ends in one.
    engine::UrlOpener::Open(base::Concat(base::TrimEnd(SdkSettings::policyHost.Get(), "/"), "/", page));
}

base::DateTime LocalEpoch() { return base::DateTime::UnixEpoch().ToLocal(); }

}  // namespace

std::string GetString2Byte(std::string_view text) { return base::RepairUtf8(text); }
std::string GetByte2String(std::string_view bytes) { return base::RepairUtf8(bytes); }

std::string SortKeysAndConcatValues(const std::map<std::string, base::Value>& values) {
    std::string text;
    // A std::map walks its names in ascending order, so the order of insertion has no effect. Only
    // the values are joined: a=1 and b=2 give the MD5 of "12".
    for (const auto& [name, value] : values) {
        if (value.IsAbsent()) throw base::ArgumentNullError("The request cannot be signed without its " + name + ".");
        text += value.ToString();
    }
    return base::Md5Hex(text);
}

std::string ConvertLanguage(const OptionalText& name) {
    for (const auto& [known, code] : kSteamLanguages) {
        if (name == known) return code;
    }
    throw base::KeyNotFoundError(base::Format("Steam has no language \"{0}\".", name));
}

bool IsPhoneNumberOrEmailAddress(std::string_view text) {
    static const base::Pattern phone(R"(^\d{11}$)");
    static const base::Pattern mail(R"(^\w+([-+.']\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*$)");
    // Without the first check, an empty text would pass whenever the test account is set to
    // nothing.
    return !text.empty() && (text == SdkSettings::testAccount.Get() || phone.IsMatch(text) || mail.IsMatch(text));
}

bool CheckName(std::string_view text) {
    static const base::Pattern name(R"(^[\u4E00-\u9FA5·]{2,16}$)");
    return name.IsMatch(text);
}

bool CheckIdentifire(std::string_view text) {
    // Eighteen characters: six for the region, eight for the birth date, three more digits and the
    // check character. Days are not matched to months, so 20010231 passes as a date.
    static const base::Pattern number(
        R"(^[1-9]\d{5}(?:18|19|20)\d{2}(?:0[1-9]|10|11|12)(?:0[1-9]|[1-2]\d|30|31)\d{3}[0-9Xx]$)");
    return number.IsMatch(text);
}

void GotoPrivatePolicy() { OpenPolicy("Policy/lumbraPrivacyPolicy.html"); }
void GotoAuthoPolicy() { OpenPolicy("Policy/lumbraImmaturity.html"); }

std::string GetAccount() { return engine::Preferences::GetText(kAccountKey); }
void SetAccount(std::string_view account) { engine::Preferences::SetText(kAccountKey, account); }
void DeleateAccount() { engine::Preferences::Delete(kAccountKey); }
std::string GetPassWord() { return Credentials::Get(kPasswordKey); }
void SetPassWord(std::string_view password) { Credentials::Set(kPasswordKey, password); }

RealIDStage GetUserAge(const OptionalText& birthday) {
    if (!birthday || birthday->empty()) return RealIDStage::None;
    const int born = base::TryParse<int>(*birthday).value_or(0);
    if (born == 0) return RealIDStage::Childen;

    const auto today = base::DateTime::Now();
    // Month and day are compared as one number. Born 20080615, on 14 June 2024: 614 < 615, so the
    // age is 2024 - 2008 - 1 = 15 and the stage Teenager; a day later it is 16 and Younger.
    const bool birthdayIsAhead = today.Month() * 100 + today.Day() < born % 10000;
    const int age = today.Year() - born / 10000 - (birthdayIsAhead ? 1 : 0);
    if (age < 8) return RealIDStage::Childen;
    if (age < 16) return RealIDStage::Teenager;
    return age < 18 ? RealIDStage::Younger : RealIDStage::Adult;
}

// The epoch is written as 08:00, its reading in China, so 1970-01-01 08:00:05 gives 5 whatever the
// device's zone.
int GetTimeStamp(base::DateTime time) {
    // It rounds halves to the even neighbour.
    const auto seconds = std::chrono::round<std::chrono::seconds>(time - base::DateTime(1970, 1, 1, 8)).count();
    // An int counts seconds only until January 2038; later dates throw here instead of wrapping in
    // the cast.
    if (!std::in_range<int>(seconds)) throw base::OverflowError("The date lies too far from 1970 for a time stamp.");
    return static_cast<int>(seconds);
}

base::DateTime GetDateTime(int seconds) { return LocalEpoch() + std::chrono::seconds(seconds); }

// The added zeros multiply by ten million: "5" becomes 50000000, five seconds as Duration counts
// them. Parsing the longer text again lets an overflow throw rather than wrap.
base::DateTime GetDateTime(std::string_view seconds) {
    return LocalEpoch() + base::Duration(base::Parse<int64_t>(base::Concat(base::Parse<int64_t>(seconds), "0000000")));
}

}  // namespace lumbra::LumbraSDK::CommonUtility
