#pragma once

#include <optional>
#include <vector>

#include "base/enum_names.h"
#include "engine/math/gradient.h"
#include "engine/ui/graphic.h"
#include "ui/mesh/extents.h"

namespace lumbra::Framework::UI {

/// Recolours a graphic by redrawing it as a strip of quads, with one row of vertices for each alpha key.
class Gradient : public engine::ui::MeshEffect {
public:
    enum class Orientation { Vertical = 0, Horizontal = 1 };

    Orientation orientation = Orientation::Vertical;
    /// Without one of at least two alpha keys, the mesh is left alone.
    std::optional<engine::Gradient> gradient;

    /// Reads the rectangle afresh and forgets the bounds of the last mesh.
    void Rebuild();
    void ModifyMesh(engine::ui::Mesh& mesh) override;

    static void Reflect(base::TypeBuilder<Gradient>& type);

private:
    [[nodiscard]] int GetCount() const { return static_cast<int>(gradient->alphaKeys.size()); }
    [[nodiscard]] engine::Color GetColor(int index) const;
    [[nodiscard]] engine::Color GetColor(float time) const { return gradient->Evaluate(time); }
    [[nodiscard]] float GetAlpha(int index) const { return gradient->alphaKeys[index].alpha; }
    [[nodiscard]] float GetTime(int index) const { return gradient->alphaKeys[index].time; }

    [[nodiscard]] float TranslateU(float u) const { return _uv.left + (_uv.right - _uv.left) * u; }
    [[nodiscard]] float TranslateV(float v) const { return _uv.bottom + (_uv.top - _uv.bottom) * v; }
    void TranslateUV(engine::Vector2& uv) const { uv = {TranslateU(uv.x), TranslateV(uv.y)}; }
    [[nodiscard]] float X2U(float x) const { return (x - _bounds.left) / (_bounds.right - _bounds.left); }
    [[nodiscard]] float Y2V(float y) const { return (y - _bounds.bottom) / (_bounds.top - _bounds.bottom); }

    /// The row's left and right vertex, or its top and bottom one. Both are `model` in all but place and colour.
    [[nodiscard]] std::array<engine::ui::Vertex, 2> Row(int index, const engine::ui::Vertex& model) const;
    static void BuildIndices(std::vector<int>& indices, int steps);

    Extents _rectangle;
    /// Of the incoming vertices and of their texture coordinates.
    Extents _bounds;
    Extents _uv;
};

ENUM_NAMES(Gradient::Orientation, Vertical, Horizontal)

}  // namespace lumbra::Framework::UI
