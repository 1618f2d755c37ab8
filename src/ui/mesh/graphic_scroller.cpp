/*
 * Moves a graphic's vertices along one axis by a distance derived from game time. Refresh marks
 * the content as unmeasured, the next ModifyMesh measures it, and while it overflows OnUpdate
 * keeps asking for a new mesh so that the motion goes on.
 */
#include "ui/mesh/graphic_scroller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/loop/time.h"

namespace lumbra::Framework::UI {

using engine::ui::Vertex;

void GraphicScroller::OnStart() {
    _graphic = GetGraphic();
    Refresh();
}

void GraphicScroller::OnEnable() {
    MeshEffect::OnEnable();
    Refresh();
}

void GraphicScroller::OnUpdate() {
    if (_scrollable && _graphic) _graphic->SetVerticesDirty();
}

void GraphicScroller::Refresh() {
    const float extent = Rectangle().Size()[Axis()];
    _half = extent / 2;
    _center = extent * (0.5f - Rectangle().AnchorMin()[Axis()]);
    _offset = -1;
    // Assumed until measured: OnUpdate would otherwise not request the mesh in which Measure runs.
    _scrollable = true;
}

float GraphicScroller::GetMin(std::span<const Vertex> vertices) const {
    float end = IsHorizontal() ? std::numeric_limits<float>::lowest() : std::numeric_limits<float>::max();
    for (const Vertex& vertex : vertices) {
        end = IsHorizontal() ? std::max(end, vertex.position.x) : std::min(end, vertex.position.y);
    }
    return end;
}

void GraphicScroller::ModifyMesh(engine::ui::Mesh& mesh) {
    if (!IsActiveAndEnabled() || mesh.vertices.empty()) return;
    if (_offset < 0) Measure(mesh.vertices);
    if (!_scrollable) return;

    const float shift = Travelled() - paddingStart;
    for (Vertex& vertex : mesh.vertices) {
        float& position = vertex.position[Axis()];
        position += IsHorizontal() ? -shift : shift;
        if (alphaBorder > 0) vertex.color.a = engine::ChannelToByte(AlphaAt(position));
    }
}

void GraphicScroller::Measure(std::span<const Vertex> vertices) {
    const float end = GetMin(vertices);
    _offset = _center + (IsHorizontal() ? end : -end) - _half;
    // When the content fits, _offset stays negative, so each later mesh is measured again.
    _scrollable = _offset >= 0;
    if (!_scrollable) return;

    _offset += paddingStart + paddingEnd;
    _time = engine::Time::Scaled();
    _duration = pps > 0 ? _offset / pps : 0;
    // A vertical rectangle 100 high about 0, with content down to -80, overflows by 30. Paddings
    // of 10 make the travel 50; at 25 units a second that takes 2 seconds, and waits of 1 second
    // make a cycle of 4.
    _allDuration = _duration + 2 * waiting;
}

float GraphicScroller::Travelled() const {
    if (_duration <= 0 || _allDuration <= 0) return 0;
    const auto inCycle = static_cast<float>(std::fmod(engine::Time::Scaled() - _time, _allDuration));
    return engine::Clamp(inCycle - waiting, 0.0f, _duration) / _duration * _offset;
}

float GraphicScroller::AlphaAt(float position) const {
    // With a half extent of 50 and a border of 10, a vertex 45 from the centre gets 1 - 5 / 10 =
    // 0.5, and one at the edge gets 0. The border must be above zero.
    return 1 - engine::Clamp(std::abs(position - _center) + alphaBorder - _half, 0.0f, alphaBorder) / alphaBorder;
}

}  // namespace lumbra::Framework::UI
