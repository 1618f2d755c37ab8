/*
 * Keeps the list of enabled layout controllers and applies them, either the stale ones or those
 * under one root. Both ways end in Apply, which settles the order, and a SizeFitter then gives its
 * rectangle the size its graphic asks for.
 */
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/loop/console.h"
#include "engine/ui/graphic.h"

namespace engine::ui {
namespace {

std::vector<Handle<LayoutController>> enabledControllers;

int DepthOf(const Transform& transform) {
    const Handle<Transform> parent = transform.Parent();
    return parent ? DepthOf(*parent) + 1 : 0;
}

void Apply(std::vector<Handle<LayoutController>> controllers) {
    std::ranges::sort(controllers, {}, [](const auto& controller) {
        // Depth is negated so that the deepest come first: depth 3 sorts as -3, before -1.
        // Instance numbers settle ties.
        return std::pair(-DepthOf(controller->GetTransform()), controller->InstanceNumber());
    });
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        for (const auto& controller : controllers) {
            // Checked anew at each turn, because applying one controller may disable or destroy
            // another.
            if (controller && controller->IsEnabled()) Guarded([&] { controller->ApplyLayout(axis); });
        }
    }
}

}  // namespace

void LayoutController::Rebuild(RectangleTransform& root) {
    Apply(root.Owner().FindComponentsBelow<LayoutController>());
}

void LayoutController::RebuildAll() {
    // A copy, so controllers may come and go while the layout is applied.
    auto stale = enabledControllers;
    std::erase_if(stale, [](const auto& controller) { return !controller->IsStale(); });
    Apply(std::move(stale));
}

void LayoutController::OnEnable() { enabledControllers.emplace_back(this); }

void LayoutController::OnDisable() { std::erase(enabledControllers, Handle(this)); }

void SizeFitter::ApplyLayout(Axis axis) {
    const auto graphic = FindComponent<Graphic>();
    if (!graphic || !(axis == Axis::Horizontal ? horizontal : vertical)) return;
    Rectangle().SetSizeAlong(axis, axis == Axis::Horizontal ? graphic->PreferredWidth() : graphic->PreferredHeight());
}

bool SizeFitter::IsStale() const {
    const auto graphic = FindComponent<Graphic>();
    return graphic && graphic->VerticesDirty();
}

void SizeFitter::OnEnable() {
    LayoutController::OnEnable();
    // IsStale looks only at the graphic, so a clean one is marked to have the newly enabled fitter
    // applied.
    if (const auto graphic = FindComponent<Graphic>()) graphic->SetVerticesDirty();
}

}  // namespace engine::ui
