#pragma once

#include <optional>
#include <string>

/// The three numbered hosts over which the maker's servers can be reached, and which of them is the current one.
/// The line that answered the settings request stays current, and selects from the settings' per-line lists.
/// Main thread only.
namespace lumbra::NetworkLines {

/// Builds the lines for the platform and publish type of `Game::instance`, and goes back to the first line and API.
void Init();

/// Moves on, from the last line to the first, and gives the new index.
int NextLine();

/// The URL of the remote settings on the current line.
[[nodiscard]] std::string GetVersionUrl();

// These are absent where the settings have no entry for the current line.
[[nodiscard]] std::optional<std::string> GetMaintainStatusUrl();
[[nodiscard]] std::optional<std::string> GetIpAndUidStatusUrl();
[[nodiscard]] std::optional<std::string> GetIpPassUrl();

// The settings' API list is walked apart from the lines.

/// The number of APIs; without settings, that of the runtime configuration's URLs.
[[nodiscard]] int Count();
int NextApiLine();
[[nodiscard]] std::optional<std::string> GetApi();

}  // namespace lumbra::NetworkLines

/// The entry point of the local-network test mode, which is off.
namespace lumbra::IntranetSwitch {

inline void Check() {}

}  // namespace lumbra::IntranetSwitch
