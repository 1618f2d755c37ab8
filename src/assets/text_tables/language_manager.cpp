/*
 * Holds the two language settings and the two text tables as state shared by the whole program.
 * The tables are empty until `Apply` loads them, and a change of the setting does not reload them.
 */
#include "assets/text_tables/language_manager.h"

#include "assets/text_tables/language_model.h"

namespace lumbra {
namespace {

using Language = LanguageManager::Language;

// Indexed by the value of `Language`, so the order must match the enum and a new member needs an
// entry. `NONE` (0) and `ZH_CN` (1) share a code; `EN_US` (3) gives "en_us".
constexpr const char* kLanguages[] = {"zh_cn", "zh_cn", "ja_jp", "en_us"};

Language defaultLanguage = Language::NONE;
Language currentLanguage = Language::NONE;
LanguageModel autoTable;
LanguageModel manualTable;

Language Checked(Language language) {
    // Keeps a value without a name out of the settings, which later serve as an index into
    // `kLanguages`.
    if (base::NameOf(language).empty()) throw base::OutOfRangeError("There is no such language.");
    return language;
}

void Reload(LanguageModel& table, const char* assetName) {
    // `Load` leaves a table alone when its asset is missing, so without this the former texts
    // would remain.
    table = {};
    table.Load(assetName);
}

}  // namespace

Language LanguageManager::DefaultLanguage() { return defaultLanguage; }

void LanguageManager::SetDefaultLanguage(Language language) { defaultLanguage = Checked(language); }

Language LanguageManager::CurrentLanguage() { return currentLanguage; }

void LanguageManager::SetCurrentLanguage(Language language) {
    // Stored before the event, so that handlers read the new language. A rejected value raises
    // nothing.
    currentLanguage = Checked(language);
    OnLanguageChanged.Raise();
}

std::string LanguageManager::DefaultLanguageString() { return kLanguages[static_cast<size_t>(defaultLanguage)]; }

std::string LanguageManager::CurrentLanguageString() { return kLanguages[static_cast<size_t>(currentLanguage)]; }

void LanguageManager::Apply() {
    // If this throws, the manual table is not touched and keeps its former texts.
    Reload(autoTable, AutoConfigName);
    Reload(manualTable, ManualConfigName);
}

std::optional<std::string> LanguageManager::GetAutoValue(uint32_t key) { return autoTable.GetValue(key); }

std::optional<std::string> LanguageManager::GetManualValue(uint32_t key) { return manualTable.GetValue(key); }

}  // namespace lumbra
