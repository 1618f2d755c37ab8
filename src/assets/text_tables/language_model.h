#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "assets/messages/key_value.h"

namespace lumbra {

/// One table of texts, keyed by number, in the order of their adding. Main thread only.
class LanguageModel {
public:
    /// Takes the table of that name from the bundle "rtml" of the app's current language. Without such an asset it
    /// stays as it is, and so it does when it throws MessageParseError.
    void Load(const std::string& assetName);
    /// For authoring. It always writes among the sources of "zh-CN". Throws IoError.
    void Save(const std::string& assetName) const;

    [[nodiscard]] int Count() const { return static_cast<int>(_kv.Texts.size()); }
    /// Throws ArgumentError for a key that is present or a value that is not.
    void Add(uint32_t key, std::optional<std::string> value);

    [[nodiscard]] std::optional<std::string> GetValue(uint32_t key) const;
    /// That of the first entry with this text, or else 0.
    [[nodiscard]] uint32_t GetKey(const std::string& value) const;
    [[nodiscard]] bool HasKey(uint32_t key) const { return _kv.Texts.contains(key); }
    [[nodiscard]] bool HasValue(const std::string& value) const { return FindKey(value).has_value(); }

    /// The (key, text) pairs, for a loop.
    [[nodiscard]] const auto& GetEnumerator() const { return _kv.Texts; }

private:
    [[nodiscard]] std::optional<uint32_t> FindKey(const std::string& value) const;

    Framework::Locale::KeyValue _kv;
};

}  // namespace lumbra
