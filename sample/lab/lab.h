#pragma once

namespace sample {

/// Enters the types of the patch lab into the reflection table, and three components for its scenes:
///
/// - `ConsoleView` shows the console's last lines in its object's text, since the harnesses only log what they find.
/// - `ScratchFolder` keeps the patch downloader, and a harness on its object, away from the installed game.
/// - `PrototypeDriver` gives the prototype manager, which has no panel, three buttons and a status text.
void RegisterLabTypes();

}  // namespace sample
