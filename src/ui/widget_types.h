#pragma once

// The parts of RegisterUiTypes that make the widgets known to scene data, one for each folder.
namespace lumbra {

void RegisterChildListTypes();
void RegisterDialogueTypes();
void RegisterEffectTypes();
void RegisterGestureTypes();
void RegisterHudTypes();
void RegisterMeshEffectTypes();
void RegisterScreenTypes();
void RegisterSmallComponentTypes();

}  // namespace lumbra
