/*
 * Pulls a graphic's vertices towards the origin and surrounds them with four invisible bands.
 * OnEnable works out the paddings that ModifyMesh uses, so a later change of size waits for the
 * next enabling.
 */
#include "ui/mesh/visible_area.h"

namespace lumbra::Framework::UI {
namespace {

using engine::ui::Vertex;

float Sign(float value) { return static_cast<float>((value > 0) - (value < 0)); }

void AddBand(engine::ui::Mesh& mesh, const Vertex& model, const Extents& band) {
    const auto at = [&model](float x, float y) { return Vertex{{x, y, model.position.z}, model.color, model.uv}; };
    mesh.AddQuad(
        {at(band.left, band.bottom), at(band.left, band.top), at(band.right, band.top), at(band.right, band.bottom)});
}

}  // namespace

void VisibleArea::OnEnable() {
    MeshEffect::OnEnable();
    _rectangle = Extents::Of(Rectangle());
    _paddingHorizontal = (Rectangle().Size().x - width) * 0.5f;
    _paddingVertical = (Rectangle().Size().y - height) * 0.5f;
}

void VisibleArea::ModifyMesh(engine::ui::Mesh& mesh) {
    if (!IsActiveAndEnabled() || mesh.vertices.empty()) return;
    for (Vertex& vertex : mesh.vertices) {
        // A rectangle 100 wide with a width of 60 has a padding of 20, so vertices at -50 and 50
        // move to -30 and 30. One at 0 stays.
        vertex.position.x -= _paddingHorizontal * Sign(vertex.position.x);
        vertex.position.y -= _paddingVertical * Sign(vertex.position.y);
    }

    Vertex clear = mesh.vertices.back();
    clear.color.a = 0;
    const auto [left, right, bottom, top] = _rectangle;
    const float innerLeft = left + _paddingHorizontal;
    const float innerRight = right - _paddingHorizontal;
    AddBand(mesh, clear, {innerLeft, innerRight, bottom, bottom + _paddingVertical});
    AddBand(mesh, clear, {innerLeft, innerRight, top - _paddingVertical, top});
    // The side bands run the full height and the other two just the inner width, so the corners
    // are not covered twice.
    AddBand(mesh, clear, {left, innerLeft, bottom, top});
    AddBand(mesh, clear, {innerRight, right, bottom, top});
}

}  // namespace lumbra::Framework::UI
