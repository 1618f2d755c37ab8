#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/enum_names.h"
#include "base/event.h"

namespace lumbra {

/// The framework's two text tables, and its own language setting. Main thread only.
///
/// The two are independent: the tables are those of the app's current language, and the setting only supplies a code.
class LanguageManager {
public:
    enum class Language : int32_t { NONE = 0, ZH_CN = 1, JA_JP = 2, EN_US = 3 };

    static constexpr const char* AutoConfigName = "aml";
    static constexpr const char* ManualConfigName = "mml";

    /// Raised by every `SetCurrentLanguage`, changed or not.
    static inline base::Event<> OnLanguageChanged;

    // The setters throw OutOfRangeError for a value that is no member.
    [[nodiscard]] static Language DefaultLanguage();
    static void SetDefaultLanguage(Language language);
    [[nodiscard]] static Language CurrentLanguage();
    static void SetCurrentLanguage(Language language);

    /// Codes such as "zh_cn".
    [[nodiscard]] static std::string DefaultLanguageString();
    [[nodiscard]] static std::string CurrentLanguageString();

    /// Loads the auto table and then the manual one. A damaged table throws MessageParseError and is left empty.
    static void Apply();

    [[nodiscard]] static std::optional<std::string> GetAutoValue(uint32_t key);
    [[nodiscard]] static std::optional<std::string> GetManualValue(uint32_t key);
};

ENUM_NAMES(LanguageManager::Language, NONE, ZH_CN, JA_JP, EN_US)

}  // namespace lumbra
