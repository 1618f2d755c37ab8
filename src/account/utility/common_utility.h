#pragma once

#include <map>
#include <string>
#include <string_view>

#include "account/enumerations.h"
#include "account/protocol/answers.h"
#include "base/exception.h"
#include "base/time/date_time.h"
#include "base/value.h"

namespace lumbra::LumbraSDK::CommonUtility {

// Records and texts. See `ReadFields` and `WriteFields` for the rules.

template <Record T>
[[nodiscard]] T JsonToData(std::string_view json) {
    T record;
    ReadFields(json, record.Fields());
    return record;
}

/// Absent where `JsonToData` throws.
template <Record T>
[[nodiscard]] std::optional<T> TryJsonToData(std::string_view json) {
    try {
        return JsonToData<T>(json);
    } catch (const base::Exception&) {
        return std::nullopt;
    }
}

/// The "data" of an answer of the service; null when it has none that can be read.
template <Record T>
[[nodiscard]] std::shared_ptr<T> DataOfAnswer(std::string_view json) {
    const auto answer = TryJsonToData<HttpRequestData<T>>(json);
    return answer ? answer->data : nullptr;
}

[[nodiscard]] std::string DataToJson(Record auto record) { return WriteFields(record.Fields()); }

/// Both give valid UTF-8.
[[nodiscard]] std::string GetString2Byte(std::string_view text);
[[nodiscard]] std::string GetByte2String(std::string_view bytes);

// Steam.

/// The sign of a request: the MD5 of the values' texts, in the order of their names. Throws ArgumentNullError for an
/// absent value.
[[nodiscard]] std::string SortKeysAndConcatValues(const std::map<std::string, base::Value>& values);
/// The code for Steam's name of a language. Throws KeyNotFoundError.
[[nodiscard]] std::string ConvertLanguage(const OptionalText& name);

// What the player types.

[[nodiscard]] bool IsPhoneNumberOrEmailAddress(std::string_view text);
/// Whether it can be the name on a resident identity card.
[[nodiscard]] bool CheckName(std::string_view text);
/// Whether it has the form of that card's number. The check digit is left to the service.
[[nodiscard]] bool CheckIdentifire(std::string_view text);

// Pages for the browser: the privacy policy, and the rules that protect minors.

void GotoPrivatePolicy();
void GotoAuthoPolicy();

// An account and a password that the game may save. What is not there reads as empty.

[[nodiscard]] std::string GetAccount();
void SetAccount(std::string_view account);
void DeleateAccount();
[[nodiscard]] std::string GetPassWord();
void SetPassWord(std::string_view password);

// Dates.

/// From "yyyyMMdd". What cannot be read counts as a child's birthday.
[[nodiscard]] RealIDStage GetUserAge(const OptionalText& birthday);
/// The Unix time of a reading in China standard time. Throws OverflowError.
[[nodiscard]] int GetTimeStamp(base::DateTime time);
/// The local time of the Unix epoch, plus the seconds. Throws for a text that is no whole number or is out of range.
[[nodiscard]] base::DateTime GetDateTime(int seconds);
[[nodiscard]] base::DateTime GetDateTime(std::string_view seconds);

}  // namespace lumbra::LumbraSDK::CommonUtility
