#pragma once

#include <span>
#include <vector>

#include "engine/ui/image.h"

namespace lumbra {

/// Redraws the image on its object as a disc, a pie or a ring, and refuses pointer hits outside that shape.
/// It does so even while disabled.
class CircleImage : public engine::ui::MeshEffect, public engine::ui::HitFilter {
public:
    using Outline = std::span<const engine::Vector3>;

    /// Shift the centre of the texture coordinates.
    float centerXOffset = 0;
    float centerYOffset = 0;
    /// The share of the full circle that is drawn.
    float fillPercent = 1;
    /// A disc or pie, as opposed to a ring.
    bool fill = true;
    float thickness = 5;
    /// Of a full circle.
    int segements = 30;
    /// Where a disc begins, in radians. A ring always begins at 0.
    float angle = 0;
    /// Scales the rectangle over which the sprite is spread.
    float rectScale = 1;

    void ModifyMesh(engine::ui::Mesh& mesh) override;
    [[nodiscard]] bool AcceptsHit(engine::Vector2 screenPoint, const base::Handle<engine::Camera>& camera) override;

    /// By the even-odd rule, so the inside of `inner` is outside.
    [[nodiscard]] static bool Contains(engine::Vector2 point, Outline outer, Outline inner);
    /// Adds the number of edges that a ray from `point` to the right crosses.
    static void RayCrossing(engine::Vector2 point, Outline outline, int& crossings);

    static void Reflect(base::TypeBuilder<CircleImage>& type);

protected:
    void OnCreate() override;
    void OnUpdate() override;

    base::Handle<engine::ui::Image> image;

private:
    void AddDisc(engine::ui::Mesh& mesh, int count, float radius);
    void AddRing(engine::ui::Mesh& mesh, int count, float radius);
    void Paint(engine::ui::Mesh& mesh) const;
    [[nodiscard]] float Step() const { return 2 * engine::kPi / static_cast<float>(segements); }

    /// The outlines of the last mesh.
    std::vector<engine::Vector3> _innerVertices;
    std::vector<engine::Vector3> _outterVertices;
};

}  // namespace lumbra
