#pragma once

/// Collects every `Singleton<T>` that is made after `Initialize`, for the game's code to reset them all at once.
/// Main thread only.
namespace lumbra::SingletonManager {

/// Calling it again keeps what has been collected.
void Initialize();

/// In the order of their creation, those that are created meanwhile included.
void Reset();

}  // namespace lumbra::SingletonManager
