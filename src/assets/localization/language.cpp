#include "assets/localization/language.h"

#include <algorithm>

namespace lumbra::EasyLocalization {
namespace {

struct Builtin {
    SystemLanguage language;
    const char* code;
};

using enum SystemLanguage;
constexpr Builtin kBuiltins[] = {
    {Afrikaans, "af"},
    {Arabic, "ar"},
    {Basque, "eu"},
    {Belarusian, "be"},
    {Bulgarian, "bg"},
    {Catalan, "ca"},
    {Chinese, "zh"},
    {Czech, "cs"},
    {Danish, "da"},
    {Dutch, "nl"},
    {English, "en"},
    {Estonian, "et"},
    {Faroese, "fo"},
    {Finnish, "fi"},
    {French, "fr"},
    {German, "de"},
    {Greek, "el"},
    {Hebrew, "he"},
    {Hungarian, "hu"},
    {Icelandic, "is"},
    {Indonesian, "id"},
    {Italian, "it"},
    {Japanese, "ja"},
    {Korean, "ko"},
    {Latvian, "lv"},
    {Lithuanian, "lt"},
    {Norwegian, "no"},
    {Polish, "pl"},
    {Portuguese, "pt"},
    {Romanian, "ro"},
    {Russian, "ru"},
    {SerboCroatian, "hr"},
    {Slovak, "sk"},
    {Slovenian, "sl"},
    {Spanish, "es"},
    {Swedish, "sv"},
    {Thai, "th"},
    {Turkish, "tr"},
    {Ukrainian, "uk"},
    {Vietnamese, "vi"},
    {ChineseSimplified, "zh-Hans"},
    {ChineseTraditional, "zh-Hant"},
    {Unknown, ""},
};

}  // namespace

Language::Language(SystemLanguage language) : m_Name("Unknown"), m_Custom(false) {
    const auto* builtin = std::ranges::find(kBuiltins, language, &Builtin::language);
    if (builtin == std::end(kBuiltins)) return;
    m_Name = base::NameOf(language);
    m_Code = builtin->code;
}

Language::operator SystemLanguage() const {
    if (m_Custom) return SystemLanguage::Unknown;
    return base::ParseEnum<SystemLanguage>(m_Name).value_or(SystemLanguage::Unknown);
}

std::vector<Language> Language::BuiltinLanguages() {
    std::vector<Language> languages;
    for (const Builtin& builtin : kBuiltins) languages.emplace_back(builtin.language);
    return languages;
}

}  // namespace lumbra::EasyLocalization
