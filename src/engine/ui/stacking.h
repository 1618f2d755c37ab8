#pragma once

#include <vector>

#include "engine/ui/canvas.h"

namespace engine::ui {

/// A graphic as its ancestors place it.
struct Placed {
    Graphic* graphic = nullptr;
    /// The nearest one.
    const Canvas* canvas = nullptr;
    /// From the graphic's own space to screen pixels.
    Matrix4 toScreen;
    Rect clip;
    float alpha = 1;
};

/// The graphics that are sorted as one: those of a root canvas, or of a nested one that overrides the sorting.
struct Sheet {
    /// Null for an overlay.
    const Camera* camera = nullptr;
    int order = 0;
    /// Decides between equal orders.
    size_t arrival = 0;
    std::vector<Placed> graphics;
};

/// All that the enabled canvases show, from the back to the front. Drawing and hit tests both go by it, so they cannot
/// disagree. Valid until the scene changes.
[[nodiscard]] std::vector<Sheet> StackSheets();

}  // namespace engine::ui
