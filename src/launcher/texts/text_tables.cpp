/*
 * Keeps two separate tables from key to text asset and reads both through one lookup. They differ
 * in what a key without an asset gives: the launcher's own texts warn and return the key, the
 * background texts return an empty string in silence.
 */
#include "assets/localization/localized_assets.h"
#include "base/ordered_map.h"
#include "framework/log/zorv_debug.h"
#include "launcher/texts/background_text_manager.h"
#include "launcher/texts/download_language.h"

namespace lumbra {
namespace {

using TextAsset = base::Handle<EasyLocalization::LocalizedText>;
using TextTable = base::OrderedMap<std::string, TextAsset>;

TextTable language;
TextTable backgroundTexts;

/// Absent without an asset for the key.
std::optional<std::string> LookUp(const TextTable& table, const std::string& key) {
    const auto found = table.find(key);
    // Both adders store the handle unchecked, so a key can be present with an empty handle.
    if (found == table.end() || !found->second) return std::nullopt;
    // An asset without a value still counts as found, so GetLanguageDes then gives an empty text
    // and no warning.
    return found->second->Value().value_or("");
}

}  // namespace

void DownloadLanguage::AddLanugageData(const std::string& key, TextAsset value) { language[key] = std::move(value); }

std::string DownloadLanguage::GetLanguageDes(const std::string& key) {
    const auto text = LookUp(language, key);
    if (!text) ZORVDebug::LogWarning("[DownloadLanguage] No text is registered for " + key);
    return text.value_or(key);
}

void BackgroundTextManager::AddBackgroundText(const std::string& key, TextAsset value) {
    backgroundTexts[key] = std::move(value);
}

std::string BackgroundTextManager::GetBackgroundText(const std::string& key) {
    return LookUp(backgroundTexts, key).value_or("");
}

std::vector<std::string> BackgroundTextManager::GetAllKeys() {
    std::vector<std::string> keys;
    // Keys with an empty handle are listed too.
    for (const auto& [key, text] : backgroundTexts) keys.push_back(key);
    return keys;
}

int BackgroundTextManager::Count() { return static_cast<int>(backgroundTexts.size()); }

}  // namespace lumbra
