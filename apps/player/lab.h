#pragma once

namespace player {

/// Enters the types of the patch lab into the reflection table, and two components for its scenes:
///
/// - `ConsoleView` shows the console's last lines in the text of its object, since the harnesses only log what they
/// find.
/// - `ScratchFolder` keeps the patch downloader, and a harness on its object, away from the installed game.
void RegisterLabTypes();

}  // namespace player
