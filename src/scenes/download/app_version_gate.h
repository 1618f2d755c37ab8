#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/settings.h"

// Keeps an app that the server no longer accepts from going on. Main thread only.

namespace lumbra::AppVersionGate {

// Where a new app is to be had, when the remote settings name no page.
inline engine::Setting<std::string> officialPage{"downloadPages.official", ""};
inline engine::Setting<std::string> oskaviPage{"downloadPages.oskavi", ""};
inline engine::Setting<std::string> qooAppPage{"downloadPages.qooApp", ""};
inline engine::Setting<std::string> dmmPage{"downloadPages.dmm", ""};
inline engine::Setting<std::string> googlePlayPage{"downloadPages.googlePlay", ""};

/// The mirrors of this build: its own for Dev, else those of the remote settings.
[[nodiscard]] std::vector<std::string> ChooseMirrors();

/// Why the remote settings give no mirror list (a missing or misspelled "cdn", or one that is no list), where a patch
/// version is named and updates are on; absent where there is none to find, as for a Dev build. Without it, nothing
/// could be installed, and what failed next would not say why.
[[nodiscard]] std::optional<std::string> FindMirrorMistake(const std::vector<std::string>& mirrors,
                                                           const std::string& patchVersion);

/// Whether the app may go on. If not, the force-update dialog has been asked for.
///
/// Versions are compared as texts, so a newer app is turned away too. A Dev build always passes.
[[nodiscard]] bool Admit();

void GotoDownloadPage();

}  // namespace lumbra::AppVersionGate
