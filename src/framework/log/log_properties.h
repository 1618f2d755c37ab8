#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/text/format.h"

namespace lumbra::ZORVLogger {

class LogProperties;
struct LogProperty;

/// A copy of a logged value, which refers to nothing and so can travel to the writer's thread.
struct LogValue {
    enum class Kind : uint8_t { Null, Boolean, Number, Text, List, Map };

    Kind kind = Kind::Null;
    /// What the console shows of a boolean, a number or a text.
    std::string text;
    /// The pairs of a map, or the items of a list without keys.
    std::vector<LogProperty> children;

    LogValue();
    LogValue(Kind kind, std::string text);
    LogValue(const LogValue&);
    LogValue(LogValue&&) noexcept;
    LogValue& operator=(const LogValue&);
    LogValue& operator=(LogValue&&) noexcept;
    ~LogValue();

    /// Whatever is absent becomes null, a range a list, and a type without a kind of its own its text.
    template <class T>
    [[nodiscard]] static LogValue Of(const T& value);

    void AddItem(LogValue item);
    /// As the console shows it: nothing for null.
    [[nodiscard]] std::string ToString() const;
};

struct LogProperty {
    std::string key;
    LogValue value;
};

/// A key and a reference to its value, as written in a call. Nothing is copied unless the entry is really logged, so
/// it must not outlive that call.
class LogField {
public:
    template <class T>
    LogField(std::string_view key, const T& value) : _key(key), _value(&value), _copy(&CopyOf<Stored<T>>) {}

    [[nodiscard]] std::string_view Key() const { return _key; }
    [[nodiscard]] LogValue Copy() const { return _copy(_value); }

private:
    // Literals of all lengths share one function.
    template <class T>
    using Stored = std::conditional_t<std::is_same_v<std::remove_extent_t<T>, char> && std::is_array_v<T>, char[], T>;

    template <class T>
    static LogValue CopyOf(const void* value) {
        if constexpr (std::is_same_v<T, char[]>) {
            return LogValue::Of(static_cast<const char*>(value));
        } else {
            return LogValue::Of(*static_cast<const T*>(value));
        }
    }

    std::string_view _key;
    const void* _value;
    LogValue (*_copy)(const void*);
};

/// Values by key, in the order in which the keys were first set.
class LogProperties {
public:
    LogProperties();
    LogProperties(std::initializer_list<LogField> fields);
    LogProperties(const LogProperties&);
    LogProperties(LogProperties&&) noexcept;
    LogProperties& operator=(LogProperties) noexcept;
    ~LogProperties();

    /// A key that is present keeps its place.
    void Set(std::string_view key, LogValue value);
    /// The same with a copy of the field's value, made in its place.
    void Set(const LogField& field);
    template <class T>
    void Set(std::string_view key, const T& value) {
        Set(key, LogValue::Of(value));
    }
    /// Sets each pair of `others`, in their order.
    void Merge(LogProperties others);
    void Reserve(size_t count);

    /// Null when the key is not present.
    [[nodiscard]] const LogValue* Find(std::string_view key) const;
    [[nodiscard]] const std::vector<LogProperty>& Pairs() const { return _pairs; }
    [[nodiscard]] LogValue ToValue() const;

private:
    std::vector<LogProperty> _pairs;
};

/// The properties of a log call, by reference: `{{"name", name}, {"size", size}}` or a `LogProperties`.
class LogFields {
public:
    LogFields() = default;
    LogFields(std::initializer_list<LogField> fields) : _fields(fields.begin(), fields.size()) {}
    LogFields(const LogProperties& properties) : _properties(&properties) {}

    [[nodiscard]] LogProperties Copy() const;

private:
    std::span<const LogField> _fields;
    const LogProperties* _properties = nullptr;
};

template <class T>
LogValue LogValue::Of(const T& value) {
    if constexpr (std::is_same_v<T, LogValue>) {
        return value;
    } else if constexpr (std::is_same_v<T, LogProperties>) {
        return value.ToValue();
    } else if constexpr (std::is_null_pointer_v<T> || std::is_same_v<T, std::nullopt_t>) {
        return {};
    } else if constexpr (std::is_same_v<T, bool>) {
        return {Kind::Boolean, base::ToText(value)};
    } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, char>) {
        return {Kind::Number, base::ToText(value)};
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        if constexpr (std::is_pointer_v<T>) {
            if (!value) return {};
        }
        return {Kind::Text, std::string(std::string_view(value))};
    } else if constexpr (requires { typename T::error_handler_t; }) {
        // JSON is a range too, but one whose plain values contain themselves without end.
        return {Kind::Text, value.dump(-1, ' ', false, T::error_handler_t::replace)};
    } else if constexpr (requires { static_cast<bool>(value), *value; }) {
        return value ? Of(*value) : LogValue();
    } else if constexpr (requires { value.begin() != value.end(); }) {
        LogValue list(Kind::List, {});
        for (const auto& item : value) list.AddItem(Of(item));
        return list;
    } else {
        if constexpr (requires { value.IsAbsent(); }) {
            if (value.IsAbsent()) return {};
        }
        return {Kind::Text, base::ToText(value)};
    }
}

}  // namespace lumbra::ZORVLogger
