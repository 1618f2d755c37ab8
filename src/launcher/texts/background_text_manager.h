#pragma once

#include <string>
#include <vector>

#include "base/handle.h"

namespace lumbra {

namespace EasyLocalization {
class LocalizedText;
}

/// The captions that go with the download scene's backgrounds. Main thread only.
namespace BackgroundTextManager {

/// Replaces an earlier caption of that key.
void AddBackgroundText(const std::string& key, base::Handle<EasyLocalization::LocalizedText> value);

/// In the current language; empty when there is none.
[[nodiscard]] std::string GetBackgroundText(const std::string& key);

/// In the order of their first adding.
[[nodiscard]] std::vector<std::string> GetAllKeys();
[[nodiscard]] int Count();

}  // namespace BackgroundTextManager
}  // namespace lumbra
