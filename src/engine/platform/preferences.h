#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Small values kept in the data folder from run to run. Any thread.
///
/// Every change is written at once and safely, so a kill loses nothing. One that cannot be written is reported to the
/// console and still holds for this run. A damaged file is set aside and counts as empty.
namespace Preferences {

/// A key that is missing, or holds the other type, gives the fall-back.
[[nodiscard]] int GetInt(std::string_view key, int fallback = 0);
[[nodiscard]] std::string GetText(std::string_view key, std::string_view fallback = "");

void SetInt(std::string_view key, int value);
void SetText(std::string_view key, std::string_view value);

[[nodiscard]] bool Has(std::string_view key);
void Delete(std::string_view key);

/// Tries again to write what could not be written, and says whether everything is on disk.
bool Save();

}  // namespace Preferences

/// Credentials, kept like preferences but encrypted under a random key of this install, in files that only the user
/// can read. Any thread.
namespace ProtectedStorage {

[[nodiscard]] std::optional<std::string> Get(std::string_view key);
/// Says whether it reached the disk.
bool Set(std::string_view key, std::string_view value);
void Delete(std::string_view key);

}  // namespace ProtectedStorage

/// For the engine's shut-down: saves both stores, and has their next use read them afresh.
void CloseStoredValues();

}  // namespace engine
