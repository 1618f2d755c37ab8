#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/reflection/fwd.h"
#include "engine/platform/device.h"

namespace lumbra::EasyLocalization {

using engine::SystemLanguage;

/// A language, built in or the project's own. Two with the same code are equal, whatever their names.
class Language {
public:
    Language() = default;
    Language(std::string name, std::string code, bool custom = true)
        : m_Name(std::move(name)), m_Code(std::move(code)), m_Custom(custom) {}
    /// The built-in language of that name, or else `Unknown`.
    Language(SystemLanguage language);

    /// Unknown for a custom language, and for one whose name the system does not have.
    explicit operator SystemLanguage() const;

    [[nodiscard]] const std::string& Name() const { return m_Name; }
    [[nodiscard]] const std::string& Code() const { return m_Code; }
    [[nodiscard]] bool Custom() const { return m_Custom; }

    bool operator==(const Language& other) const { return m_Code == other.m_Code; }
    [[nodiscard]] bool Equals(const Language& other) const { return *this == other; }
    [[nodiscard]] size_t GetHashCode() const { return std::hash<std::string>()(m_Code); }
    [[nodiscard]] std::string ToString() const { return m_Name; }

    [[nodiscard]] static std::vector<Language> BuiltinLanguages();

    static Language Afrikaans() { return SystemLanguage::Afrikaans; }
    static Language Arabic() { return SystemLanguage::Arabic; }
    static Language Basque() { return SystemLanguage::Basque; }
    static Language Belarusian() { return SystemLanguage::Belarusian; }
    static Language Bulgarian() { return SystemLanguage::Bulgarian; }
    static Language Catalan() { return SystemLanguage::Catalan; }
    static Language Chinese() { return SystemLanguage::Chinese; }
    static Language Czech() { return SystemLanguage::Czech; }
    static Language Danish() { return SystemLanguage::Danish; }
    static Language Dutch() { return SystemLanguage::Dutch; }
    static Language English() { return SystemLanguage::English; }
    static Language Estonian() { return SystemLanguage::Estonian; }
    static Language Faroese() { return SystemLanguage::Faroese; }
    static Language Finnish() { return SystemLanguage::Finnish; }
    static Language French() { return SystemLanguage::French; }
    static Language German() { return SystemLanguage::German; }
    static Language Greek() { return SystemLanguage::Greek; }
    static Language Hebrew() { return SystemLanguage::Hebrew; }
    static Language Hungarian() { return SystemLanguage::Hungarian; }
    static Language Icelandic() { return SystemLanguage::Icelandic; }
    static Language Indonesian() { return SystemLanguage::Indonesian; }
    static Language Italian() { return SystemLanguage::Italian; }
    static Language Japanese() { return SystemLanguage::Japanese; }
    static Language Korean() { return SystemLanguage::Korean; }
    static Language Latvian() { return SystemLanguage::Latvian; }
    static Language Lithuanian() { return SystemLanguage::Lithuanian; }
    static Language Norwegian() { return SystemLanguage::Norwegian; }
    static Language Polish() { return SystemLanguage::Polish; }
    static Language Portuguese() { return SystemLanguage::Portuguese; }
    static Language Romanian() { return SystemLanguage::Romanian; }
    static Language Russian() { return SystemLanguage::Russian; }
    static Language SerboCroatian() { return SystemLanguage::SerboCroatian; }
    static Language Slovak() { return SystemLanguage::Slovak; }
    static Language Slovenian() { return SystemLanguage::Slovenian; }
    static Language Spanish() { return SystemLanguage::Spanish; }
    static Language Swedish() { return SystemLanguage::Swedish; }
    static Language Thai() { return SystemLanguage::Thai; }
    static Language Turkish() { return SystemLanguage::Turkish; }
    static Language Ukrainian() { return SystemLanguage::Ukrainian; }
    static Language Vietnamese() { return SystemLanguage::Vietnamese; }
    static Language ChineseSimplified() { return SystemLanguage::ChineseSimplified; }
    static Language ChineseTraditional() { return SystemLanguage::ChineseTraditional; }
    /// The answer of every look-up that finds nothing. Its code is empty.
    static Language Unknown() { return SystemLanguage::Unknown; }

    static void Reflect(base::TypeBuilder<Language>& type);

private:
    std::string m_Name;
    std::string m_Code;
    bool m_Custom = true;
};

}  // namespace lumbra::EasyLocalization
