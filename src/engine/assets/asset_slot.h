#pragma once

#include <memory>

#include "base/callback.h"
#include "engine/scene/object.h"

namespace engine {

/// Where a bundle or the resources remember one loaded asset, without counting as its user. Main thread only.
///
/// What a slot has loaded lives on, also beyond the slot, until it is destroyed or `ReleaseUnusedAssets` finds that
/// nothing points to it.
class AssetSlot {
public:
    /// Absent when nothing was loaded, or it is gone.
    [[nodiscard]] Handle<Object> Get() const;
    /// Calls `load` unless the asset is there. Asked again from within `load`, it gives nothing.
    Handle<Object> GetOrLoad(const base::Callback<Handle<Object>()>& load);

private:
    std::weak_ptr<base::Lifetime> _asset;
    bool _loading = false;
};

/// Frees every asset of a bundle or of the resources that neither code nor another asset in use holds a handle to.
void ReleaseUnusedAssets();
/// Destroys them all, used or not.
void DestroyLoadedAssets();

}  // namespace engine
