#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/enum_names.h"
#include "base/exception.h"
#include "base/text/parse.h"

namespace engine {

struct SettingsError : base::Exception {
    using Exception::Exception;
};

/// The settings of a build: a YAML map in which "hosts.patch" may be written as that key or as nested ones.
namespace Settings {

/// In the built-in folder.
inline constexpr const char* kFileName = "settings.yaml";

/// Sets what the text names and leaves the rest. On bad YAML, an unknown key or a value of the wrong type it sets
/// nothing and throws a SettingsError that names `source` and the key.
void Apply(const std::string& yaml, const std::string& source);

/// Applies a file; a build without one keeps its defaults.
void Load(const std::string& path);

}  // namespace Settings

/// What the settings reader knows of a `Setting`.
class SettingBase {
public:
    using Texts = std::variant<std::string, std::vector<std::string>>;

    SettingBase(const SettingBase&) = delete;

    [[nodiscard]] const std::string& Key() const { return _key; }

    /// Gives the action that sets the value. Throws FormatError, which says what was expected.
    [[nodiscard]] virtual std::function<void()> Prepare(const Texts& texts) = 0;

protected:
    explicit SettingBase(std::string key);
    ~SettingBase();

    template <class T>
    static T Parse(const std::string& text);

private:
    std::string _key;
};

/// One value of the build, such as a host or a key: a text, a number, a boolean, an enumeration with `ENUM_NAMES`, or
/// a vector of one of those. Declare it at namespace or class scope beside its user, and read it when it is needed,
/// not while statics are initialised:
///
///     inline engine::Setting<std::string> storePage{"hosts.store", "https://store.example"};
///
/// It is set at start-up, or by a test; after that any thread may read it.
template <class T>
class Setting final : public SettingBase {
public:
    Setting(std::string key, T initial) : SettingBase(std::move(key)), _value(std::move(initial)) {}

    [[nodiscard]] const T& Get() const { return _value; }
    void Set(T value) { _value = std::move(value); }

private:
    std::function<void()> Prepare(const Texts& texts) override {
        return [this, value = Convert(texts)] { _value = value; };
    }

    static T Convert(const Texts& texts) {
        if constexpr (requires { requires std::is_same_v<T, std::vector<typename T::value_type>>; }) {
            const auto* items = std::get_if<std::vector<std::string>>(&texts);
            if (!items) throw base::FormatError("a list");
            T list;
            for (const auto& item : *items) list.push_back(Parse<typename T::value_type>(item));
            return list;
        } else {
            const auto* text = std::get_if<std::string>(&texts);
            if (!text) throw base::FormatError("a single value");
            return Parse<T>(*text);
        }
    }

    T _value;
};

template <class T>
T SettingBase::Parse(const std::string& text) {
    if constexpr (std::is_same_v<T, std::string>) {
        return text;
    } else if constexpr (std::is_enum_v<T>) {
        if (const auto member = base::ParseEnum<T>(text)) return *member;
        std::string expected;
        for (const auto& member : base::kEnumNames<T>) (expected += expected.empty() ? "one of " : ", ") += member.name;
        throw base::FormatError(expected);
    } else {
        if (const auto value = base::TryParse<T>(text)) return *value;
        if (std::is_same_v<T, bool>) throw base::FormatError("true or false");
        throw base::FormatError(std::is_integral_v<T> ? "a whole number in range" : "a number");
    }
}

}  // namespace engine
