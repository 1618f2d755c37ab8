#pragma once

#include "engine/assets/data_asset.h"
#include "engine/async/waits.h"
#include "engine/scene/transform.h"

namespace lumbra::UtilityLibs::BehaviourExtensions {

/// Sets the flag at the end of the frame, so that everybody sees the old one until then.
inline engine::Task<> SetHasChanged(base::Handle<engine::Transform> transform, bool hasChanged) {
    co_await engine::EndOfFrame();
    transform->SetHasChanged(hasChanged);
}

/// Runs that as a routine of `behaviour`.
inline void SetTransformHasChanged(engine::Component& behaviour, engine::Transform& transform, bool hasChanged) {
    behaviour.StartRoutine(SetHasChanged(&transform, hasChanged));
}
inline void SetTransformHasChanged(engine::Component& behaviour, bool hasChanged) {
    SetTransformHasChanged(behaviour, behaviour.GetTransform(), hasChanged);
}

/// Only an editor can change the order of steps, so this does nothing.
inline void SetExecutionOrder(engine::Component& /*behaviour*/, int /*order*/) {}

}  // namespace lumbra::UtilityLibs::BehaviourExtensions

namespace lumbra::UtilityLibs::DataAssetExtensions {

/// Only an editor can clone an asset, so the result is absent.
template <std::derived_from<engine::DataAsset> T>
base::Handle<T> Clone(const base::Handle<T>& /*dataAsset*/) {
    return {};
}

}  // namespace lumbra::UtilityLibs::DataAssetExtensions
