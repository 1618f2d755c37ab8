#include "engine/assets/asset_slot.h"

#include <utility>
#include <vector>

#include "base/scope_guard.h"
#include "engine/async/routine.h"
#include "engine/async/waits.h"
#include "engine/scene/component.h"

namespace engine {
namespace {

/// How many references lead to an asset or, for a template, to any part of it.
long CountReferences(Object& asset) {
    auto* root = dynamic_cast<SceneObject*>(&asset);
    if (!root) return asset.weak_from_this().use_count();
    // Handles do not own these, but each holds its object's lifetime.
    long count = 0;
    for (const auto& part : root->FindComponentsBelow<Component>(Inactive::Include)) {
        count += part->GetLifetime().use_count() + part->Owner().GetLifetime().use_count();
    }
    return count;
}

struct KeptAsset {
    Handle<Object> asset;
    /// The references that exist while nobody uses it: this record's, and those within a template.
    long idleReferences = 0;

    [[nodiscard]] bool IsUnused() const { return !asset || CountReferences(*asset) == idleReferences; }
};

std::vector<KeptAsset>& KeptAssets() {
    // Never destroyed: at exit the assets could outlive what their destructors need.
    static auto& kept = *new std::vector<KeptAsset>;
    return kept;
}

Task<> ReleaseAgainLater() {
    co_await EndOfFrame();
    co_await NextFrame();
    ReleaseUnusedAssets();
}

}  // namespace

Handle<Object> AssetSlot::Get() const {
    const auto lifetime = _asset.lock();
    return lifetime && !lifetime->HasEnded() ? static_cast<Object*>(lifetime->Peek()) : nullptr;
}

Handle<Object> AssetSlot::GetOrLoad(const base::Callback<Handle<Object>()>& load) {
    if (Handle<Object> asset = Get(); asset || _loading) return asset;
    _loading = true;
    const base::ScopeGuard done([this] { _loading = false; });

    KeptAsset kept{load()};
    if (!kept.asset) return {};
    kept.idleReferences = kept.asset->IsKeptByHandles() ? 1 : CountReferences(*kept.asset);
    _asset = kept.asset->GetLifetime();
    return KeptAssets().emplace_back(std::move(kept)).asset;
}

void ReleaseUnusedAssets() {
    // Newest first: an asset is recorded after those that it refers to, which may become unused with it.
    std::vector<KeptAsset> candidates = std::exchange(KeptAssets(), {});
    std::vector<KeptAsset> used;
    bool freedTemplate = false;
    for (; !candidates.empty(); candidates.pop_back()) {
        KeptAsset& kept = candidates.back();
        if (kept.IsUnused()) {
            freedTemplate |= kept.asset && !kept.asset->IsKeptByHandles();
            DestroyImmediate(kept.asset);
        } else {
            used.push_back(std::move(kept));
        }
    }
    KeptAssets().insert(KeptAssets().begin(), used.rbegin(), used.rend());
    // A template lets go of its own assets only with its memory, at the end of a frame.
    if (freedTemplate) StartDetached(ReleaseAgainLater());
}

void DestroyLoadedAssets() {
    for (const KeptAsset& kept : std::exchange(KeptAssets(), {})) DestroyImmediate(kept.asset);
}

}  // namespace engine
