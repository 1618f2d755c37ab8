#pragma once

namespace engine {

/// The part of `RegisterTypes` that covers scene objects and transforms.
void RegisterSceneTypes();

}  // namespace engine
