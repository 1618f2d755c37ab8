/*
 * Keeps the meshes of graphics up to date, but not at once: a change only marks the graphic and
 * queues it, and RebuildDirty later builds each queued mesh and lets the effects alter it. Several
 * changes before that cost one rebuild.
 */
#include "engine/ui/graphic.h"

#include <utility>

#include "engine/loop/console.h"
#include "engine/ui/canvas.h"

namespace engine::ui {
namespace {

std::vector<Handle<Graphic>> dirtyGraphics;

/// Ends the chain of graphics that keep dirtying each other; they go on in the next frame.
constexpr int kMostRebuildRounds = 4;

}  // namespace

void Graphic::SetColor(const Color& color) {
    if (std::exchange(_color, color) != color) SetVerticesDirty();
}

void Graphic::SetAlpha(float alpha) { SetColor(_color.WithAlpha(alpha)); }

Handle<Material> Graphic::GetMaterial() const { return _material ? _material : DefaultMaterial(); }

Handle<Material> Graphic::DefaultMaterial() {
    static Handle<Material> material;
    // Made on first use and shared by all graphics without a material of their own, so a change to
    // it shows in all of them.
    if (!material) {
        material = std::make_shared<Material>();
        material->SetName("Default canvas material");
        material->shader = "Plain";
    }
    return material;
}

Handle<Canvas> Graphic::GetCanvas() const { return Owner().FindComponentAbove<Canvas>(); }

float Graphic::PixelsPerUnit() const {
    const Handle<Canvas> canvas = GetCanvas();
    return canvas ? canvas->ScaleFactor() : 1;
}

void Graphic::SetVerticesDirty() {
    _dirty = true;
    // An inactive graphic is only marked; OnEnable queues it later. `_queued` keeps a graphic from
    // entering the list twice.
    if (IsActiveAndEnabled() && !std::exchange(_queued, true)) dirtyGraphics.emplace_back(this);
}

void Graphic::RebuildDirty() {
    for (int round = 0; round < kMostRebuildRounds && !dirtyGraphics.empty(); ++round) {
        // The list is taken out first, so graphics dirtied during this round wait in a fresh one
        // for the next.
        for (const auto& graphic : std::exchange(dirtyGraphics, {})) {
            if (!graphic) continue;
            // A graphic disabled since it was queued is not rebuilt but still loses its marks, so
            // enabling it can queue it again.
            if (graphic->IsActiveAndEnabled()) Guarded([&] { graphic->Rebuild(); });
            // Cleared last: what a graphic does to itself while it is rebuilt does not call for another rebuild.
            graphic.Peek()->_dirty = graphic.Peek()->_queued = false;
        }
    }
}

void Graphic::Rebuild() {
    _mesh.Clear();
    // A negative size leaves the mesh empty, though the effects still run.
    if (const Vector2 size = Rectangle().Size(); size.x >= 0 && size.y >= 0) OnPopulateMesh(_mesh);
    // Each effect works on what the one before it left.
    for (const auto& effect : Owner().FindComponents<MeshEffect>()) effect->ModifyMesh(_mesh);
}

void Graphic::OnPopulateMesh(Mesh& mesh) { mesh.AddRect(Rectangle().LocalRect(), ToPixel(_color)); }

void Graphic::OnEnable() { SetVerticesDirty(); }

void Graphic::OnDisable() { _mesh.Clear(); }

Handle<Graphic> MeshEffect::GetGraphic() const { return FindComponent<Graphic>(); }

void MeshEffect::OnEnable() {
    if (const Handle<Graphic> graphic = GetGraphic()) graphic->SetVerticesDirty();
}

// The mesh must be rebuilt without the effect. The qualified name keeps a subclass's own OnEnable
// from running here.
void MeshEffect::OnDisable() { MeshEffect::OnEnable(); }

}  // namespace engine::ui
