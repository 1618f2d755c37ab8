#pragma once

#include <span>

#include "base/enum_names.h"
#include "engine/ui/graphic.h"

namespace lumbra::Framework::UI {

/// A marquee for a graphic that is longer than its rectangle: it rests, scrolls to the end, rests and jumps back, in
/// game time, and fades towards the edges.
class GraphicScroller : public engine::ui::MeshEffect {
public:
    enum class Orientation { Vertical = 0, Horizontal = 1 };

    Orientation orientation = Orientation::Vertical;
    /// Units a second.
    float pps = 0;
    /// Seconds of rest at each end.
    float waiting = 0;
    /// Extra travel before and after the content.
    float paddingStart = 0;
    float paddingEnd = 0;
    /// The width of the band in which the graphic fades.
    float alphaBorder = 0;

    /// Has the content measured again, which begins a new cycle.
    void Refresh();
    [[nodiscard]] bool IsHorizontal() const { return orientation == Orientation::Horizontal; }
    /// Where the content ends: the largest x, or the smallest y.
    [[nodiscard]] float GetMin(std::span<const engine::ui::Vertex> vertices) const;
    void ModifyMesh(engine::ui::Mesh& mesh) override;

    static void Reflect(base::TypeBuilder<GraphicScroller>& type);

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    [[nodiscard]] int Axis() const { return IsHorizontal() ? 0 : 1; }
    void Measure(std::span<const engine::ui::Vertex> vertices);
    [[nodiscard]] float Travelled() const;
    [[nodiscard]] float AlphaAt(float position) const;

    base::Handle<engine::ui::Graphic> _graphic;
    float _half = 0;
    float _center = 0;
    /// The whole travel; negative until the content is measured.
    float _offset = -1;
    bool _scrollable = false;
    double _time = 0;
    float _duration = 0;
    float _allDuration = 0;
};

ENUM_NAMES(GraphicScroller::Orientation, Vertical, Horizontal)

}  // namespace lumbra::Framework::UI
