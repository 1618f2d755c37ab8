#include "framework/log/log_properties.h"

#include <algorithm>

namespace lumbra::ZORVLogger {
namespace {

LogProperty* FindPair(std::vector<LogProperty>& pairs, std::string_view key) {
    const auto found = std::ranges::find(pairs, key, &LogProperty::key);
    return found == pairs.end() ? nullptr : &*found;
}

}  // namespace

LogValue::LogValue() = default;
LogValue::LogValue(Kind kind, std::string text) : kind(kind), text(std::move(text)) {}
LogValue::LogValue(const LogValue&) = default;
LogValue::LogValue(LogValue&&) noexcept = default;
LogValue::~LogValue() = default;

LogValue& LogValue::operator=(const LogValue&) = default;
LogValue& LogValue::operator=(LogValue&&) noexcept = default;

void LogValue::AddItem(LogValue item) { children.push_back({{}, std::move(item)}); }

std::string LogValue::ToString() const {
    if (kind != Kind::List && kind != Kind::Map) return text;
    std::vector<std::string> parts;
    for (const auto& [key, value] : children) parts.push_back((kind == Kind::Map ? key + "=" : "") + value.ToString());
    return base::Format(kind == Kind::Map ? "{{{0}}}" : "[{0}]", base::Join(parts, ", "));
}

LogProperties::LogProperties() = default;
LogProperties::LogProperties(std::initializer_list<LogField> fields) : LogProperties(LogFields(fields).Copy()) {}
LogProperties::LogProperties(const LogProperties&) = default;
LogProperties::LogProperties(LogProperties&&) noexcept = default;
LogProperties::~LogProperties() = default;

LogProperties& LogProperties::operator=(LogProperties other) noexcept {
    _pairs.swap(other._pairs);
    return *this;
}

void LogProperties::Set(std::string_view key, LogValue value) {
    if (LogProperty* pair = FindPair(_pairs, key)) {
        pair->value = std::move(value);
    } else {
        _pairs.push_back({std::string(key), std::move(value)});
    }
}

void LogProperties::Set(const LogField& field) {
    if (LogProperty* pair = FindPair(_pairs, field.Key())) {
        pair->value = field.Copy();
    } else {
        _pairs.emplace_back(std::string(field.Key()), field.Copy());
    }
}

void LogProperties::Merge(LogProperties others) {
    for (auto& [key, value] : others._pairs) Set(key, std::move(value));
}

void LogProperties::Reserve(size_t count) { _pairs.reserve(count); }

const LogValue* LogProperties::Find(std::string_view key) const {
    const auto found = std::find_if(_pairs.begin(), _pairs.end(), [&](const auto& pair) { return pair.key == key; });
    return found == _pairs.end() ? nullptr : &found->value;
}

LogValue LogProperties::ToValue() const {
    LogValue map(LogValue::Kind::Map, {});
    map.children = _pairs;
    return map;
}

LogProperties LogFields::Copy() const {
    if (_properties) return *_properties;
    LogProperties properties;
    properties.Reserve(_fields.size());
    for (const LogField& field : _fields) properties.Set(field);
    return properties;
}

}  // namespace lumbra::ZORVLogger
