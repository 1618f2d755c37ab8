#include "engine/platform/settings.h"

#include <set>

#include <yaml-cpp/yaml.h>

#include "base/files/files.h"

namespace engine {
namespace {

std::vector<SettingBase*>& Declared() {
    static std::vector<SettingBase*> settings;
    return settings;
}

/// Checks a whole document before anything is set.
class Reader {
public:
    explicit Reader(std::string source) : _source(std::move(source)) {}

    void ReadMap(const YAML::Node& map, const std::string& prefix) {
        for (const auto& entry : map) Read(prefix + entry.first.as<std::string>(), entry.second);
    }

    void Commit() const {
        for (const auto& change : _changes) change();
    }

private:
    void Read(const std::string& key, const YAML::Node& node) {
        if (node.IsMap() && IsGroup(key)) return ReadMap(node, key + ".");
        if (!_seen.insert(key).second) Fail(key, "is set twice");

        const size_t before = _changes.size();
        for (auto* setting : Declared()) {
            if (setting->Key() != key) continue;
            try {
                _changes.push_back(setting->Prepare(TextsOf(node)));
            } catch (const base::FormatError& expected) {
                Fail(key, std::string("must be ") + expected.what());
            }
        }
        if (_changes.size() == before) Fail(key, "is not a setting");
    }

    static bool IsGroup(const std::string& key) {
        for (const auto* setting : Declared()) {
            if (setting->Key().starts_with(key + ".")) return true;
        }
        return false;
    }

    static SettingBase::Texts TextsOf(const YAML::Node& node) {
        if (!node.IsSequence()) return TextOf(node);
        std::vector<std::string> items;
        for (const auto& item : node) items.push_back(TextOf(item));
        return items;
    }

    static std::string TextOf(const YAML::Node& node) {
        if (!node.IsScalar()) throw base::FormatError("a value or a list of values");
        return node.Scalar();
    }

    /// The value stays out of the message: it may be a key.
    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const {
        throw SettingsError(_source + ": '" + key + "' " + problem);
    }

    std::string _source;
    std::set<std::string> _seen;
    std::vector<std::function<void()>> _changes;
};

}  // namespace

SettingBase::SettingBase(std::string key) : _key(std::move(key)) { Declared().push_back(this); }

SettingBase::~SettingBase() { std::erase(Declared(), this); }

void Settings::Apply(const std::string& yaml, const std::string& source) {
    Reader reader(source);
    try {
        const auto document = YAML::Load(yaml);
        if (document.IsNull()) return;
        if (!document.IsMap()) throw SettingsError(source + ": expected a map of settings");
        reader.ReadMap(document, "");
    } catch (const YAML::Exception& error) {
        throw SettingsError(source + ": line " + std::to_string(error.mark.line + 1) + ": " + error.msg);
    }
    reader.Commit();
}

void Settings::Load(const std::string& path) {
    if (base::FileExists(path)) Apply(base::ReadTextFile(path), path);
}

}  // namespace engine
