/*
 * Turns the stored lists of settings into maps for lookup by key, and describes the fields to the
 * reflection system. The getters read only the maps, so Init must run after the lists are filled,
 * and again after they change; until then each getter answers with the caller's default.
 */
#include "framework/runtime_configuration.h"

#include "base/reflection/type_builder.h"

namespace lumbra::Framework {
namespace {

template <class T>
std::unordered_map<std::string, T> Index(const std::vector<RuntimeConfiguration::Entry<T>>& entries) {
    std::unordered_map<std::string, T> values(entries.size());
    // Assignment, unlike insert, overwrites: the entries a = 1 and a = 2 leave 2.
    for (const auto& [key, val] : entries) values[key] = val;
    return values;
}

template <class T>
T Find(const std::unordered_map<std::string, T>& values, const std::string& key, const T& defaultVal) {
    const auto found = values.find(key);
    // An empty key gives the default even if the list held an entry without a key, since Init
    // indexes such entries too.
    return key.empty() || found == values.end() ? defaultVal : found->second;
}

}  // namespace

void RuntimeConfiguration::Init() {
    _boolDict = Index(bools);
    _intDict = Index(ints);
    _stringDict = Index(strings);
}

bool RuntimeConfiguration::GetBool(const std::string& key, bool defaultVal) const {
    return Find(_boolDict, key, defaultVal);
}

int32_t RuntimeConfiguration::GetInt(const std::string& key, int32_t defaultVal) const {
    return Find(_intDict, key, defaultVal);
}

std::string RuntimeConfiguration::GetString(const std::string& key, const std::string& defaultVal) const {
    return Find(_stringDict, key, defaultVal);
}

void RuntimeConfiguration::Trim() {
    // The lists of a destroyed asset are left alone.
    if (IsDestroyed()) return;
    const auto hasNoKey = [](const auto& entry) { return entry.key.empty(); };
    std::erase(urls, "");
    std::erase_if(bools, hasNoKey);
    std::erase_if(ints, hasNoKey);
    std::erase_if(strings, hasNoKey);
}

template <class T>
void RuntimeConfiguration::Entry<T>::Reflect(base::TypeBuilder<Entry>& type) {
    type.template Field<&Entry::key>("key").template Field<&Entry::val>("val");
}

// The body of Reflect is visible only in this source file, so each value type in use is
// instantiated here. A new kind of entry needs its own line, or linking fails.
template struct RuntimeConfiguration::Entry<bool>;
template struct RuntimeConfiguration::Entry<int32_t>;
template struct RuntimeConfiguration::Entry<std::string>;

void RuntimeConfiguration::Reflect(base::TypeBuilder<RuntimeConfiguration>& type) {
    using Self = RuntimeConfiguration;
    // The three maps are left out, because Init rebuilds them from the lists.
    type.Base<DataAsset>()
        .Field<&Self::platform>("platform")
        .Field<&Self::assetEnv>("assetEnv")
        .Field<&Self::updateMethod>("updateMethod")
        .Field<&Self::gate>("gate")
        .Field<&Self::publisher>("publisher")
        .Field<&Self::quality>("quality")
        .Field<&Self::configFormat>("configFormat")
        .Field<&Self::spineEventFormat>("spineEventFormat")
        .Field<&Self::dramaFormat>("dramaFormat")
        .Field<&Self::debugable>("debugable")
        .Field<&Self::skipExtract>("skipExtract")
        .Field<&Self::patchable>("patchable")
        .Field<&Self::patchFromFile>("patchFromFile")
        .Field<&Self::assetLength>("assetLength")
        .Field<&Self::decryptKey>("decryptKey")
        .Field<&Self::dbFile>("dbFile")
        .Field<&Self::versionUrl>("versionUrl")
        .Field<&Self::urls>("urls")
        .Field<&Self::bools>("bools")
        .Field<&Self::ints>("ints")
        .Field<&Self::strings>("strings");
}

}  // namespace lumbra::Framework
