/*
 * Holds a parsed settings document and gives typed access to its members. The five lists are read
 * once, in the constructor, while the other getters look up their member at each call. Getters
 * with a default use it for a missing member and for one of the wrong type. Lists and the strict
 * integer tell the two apart: a missing member is absent or empty, but a wrongly typed integer or
 * list element throws.
 */
#include "launcher/settings/remote_configuration.h"

#include "base/exception.h"
#include "base/json.h"
#include "framework/log/d.h"
#include "framework/log/rd.h"

namespace lumbra {
namespace {

using base::Json;

/// The JSON library would convert between numbers freely, so the types are tested here.
template <class T>
T Convert(const Json& value, std::string_view key) {
    constexpr bool kText = std::is_same_v<T, std::string>;
    // Neither the text "5" nor the number 1.5 passes as an integer, and the number 5 does not pass
    // as a text.
    if (!(kText ? value.is_string() : value.is_number_integer())) {
        throw base::InvalidCastError(base::Format("\"{0}\" holds {1} in place of {2}.", key, base::WriteJson(value),
                                                  kText ? "a text" : "an integer"));
    }
    return value.get<T>();
}

template <class T>
std::optional<std::vector<T>> ReadList(const RemoteConfiguration& settings, std::string_view key) {
    const Json* array = settings.GetJsonData(key);
    // A member that is no array counts as missing, whereas an empty array gives an empty list.
    if (!array || !array->is_array()) return std::nullopt;
    std::vector<T> list;
    // One wrong element fails the whole list: ["a", 1] read as texts throws at the 1.
    for (const Json& element : *array) list.push_back(Convert<T>(element, key));
    return list;
}

Json ParseAndNote(const std::string& json) {
    // A failed fetch becomes a JSON null, which the constructor accepts, so settings come into
    // being without any members.
    if (json.empty() || json == "null") {
        D::Log("远程配置获取失败");
        RD::Log("远程配置获取失败");
        return nullptr;
    }
    RD::Log("远程配置");
    RD::Log(json);
    return base::ParseJson(json);
}

}  // namespace

// The lists are read through `_data`, so the class must declare it ahead of them: members are
// initialised in the order of their declaration.
RemoteConfiguration::RemoteConfiguration(const Json& data)
    : _data(std::make_shared<const Json>(data)),
      _apis(ReadList<std::string>(*this, "api")),
      _cdns(ReadList<std::string>(*this, "cdn")),
      _intercept(ReadList<std::string>(*this, "getIntercept")),
      _wl(ReadList<std::string>(*this, "getWlAll")),
      _ipWl(ReadList<std::string>(*this, "checkIpInWl")) {
    if (!data.is_object() && !data.is_null()) throw base::InvalidCastError("The settings are not a JSON object.");
}

RemoteConfiguration::RemoteConfiguration(const std::string& json) : RemoteConfiguration(ParseAndNote(json)) {}

std::optional<std::string> RemoteConfiguration::GetString(std::string_view key,
                                                          std::optional<std::string> defaultValue) const {
    if (auto text = base::FindText(*_data, key)) return text;
    return defaultValue;
}

int32_t RemoteConfiguration::GetInt(std::string_view key, int32_t defaultValue) const {
    const Json* value = GetJsonData(key);
    // A fraction or a number written as text gives the default, where `GetStrictInt` would throw.
    return value && value->is_number_integer() ? value->get<int32_t>() : defaultValue;
}

bool RemoteConfiguration::GetBool(std::string_view key, bool defaultValue) const {
    const Json* value = GetJsonData(key);
    // The numbers 0 and 1 are not taken for booleans and give the default.
    return value && value->is_boolean() ? value->get<bool>() : defaultValue;
}

std::vector<std::string> RemoteConfiguration::Keys() const {
    std::vector<std::string> keys;
    if (!_data || !_data->is_object()) return keys;
    for (const auto& [key, value] : _data->items()) keys.push_back(key);
    return keys;
}

// The pointer leads into the shared document and must not be used after that is gone. A default is
// handed back as it came.
const Json* RemoteConfiguration::GetJsonData(std::string_view key, const Json* defaultValue) const {
    const Json* value = base::FindMember(*_data, key);
    return value ? value : defaultValue;
}

std::optional<int32_t> RemoteConfiguration::GetStrictInt(std::string_view key) const {
    const Json* value = GetJsonData(key);
    if (!value) return std::nullopt;
    return Convert<int32_t>(*value, key);
}

void RemoteConfiguration::GetStringArray(std::string_view key, std::vector<std::string>& list) const {
    // Replaces whatever the list held, and empties it if the member is missing. If an element has
    // the wrong type, the exception comes before the assignment and the list stays as it was.
    list = ReadList<std::string>(*this, key).value_or(std::vector<std::string>());
}

void RemoteConfiguration::GetUintArray(std::string_view key, std::vector<uint32_t>& list) const {
    list = ReadList<uint32_t>(*this, key).value_or(std::vector<uint32_t>());
}

}  // namespace lumbra
