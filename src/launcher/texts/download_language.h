#pragma once

#include <string>

#include "base/handle.h"

namespace lumbra {

namespace EasyLocalization {
class LocalizedText;
}

/// The texts of the launcher's dialogs and labels, which are there before the game's own tables. Main thread only.
namespace DownloadLanguage {

/// The download scene's size line: megabytes done, and in all.
inline constexpr const char* DownloadSizeInfo = "{0:0.##}MB/{1:0.##}MB";

/// Replaces an earlier text of that key.
void AddLanugageData(const std::string& key, base::Handle<EasyLocalization::LocalizedText> value);

/// In the current language. For an unknown key it warns and gives the key itself.
[[nodiscard]] std::string GetLanguageDes(const std::string& key);

}  // namespace DownloadLanguage
}  // namespace lumbra
