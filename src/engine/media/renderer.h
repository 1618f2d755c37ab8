#pragma once

#include <vector>

#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/math/bounds.h"
#include "engine/scene/component.h"

namespace engine {

/// The shape of a thing in the world, of which the engine keeps only the box. Shared by its handles.
class Mesh : public Object {
public:
    using Object::Object;
    static void Reflect(base::TypeBuilder<Mesh>& type);

    Bounds bounds;
};

/// How an object of the world would be shown. It holds that state; only the UI and video are really drawn.
class Renderer : public Component {
public:
    static void Reflect(base::TypeBuilder<Renderer>& type);

    int sortingOrder = 0;

    /// The materials as they are, which other renderers may use too. The singular forms concern the first.
    [[nodiscard]] const std::vector<Handle<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<Handle<Material>> materials);
    [[nodiscard]] Handle<Material> SharedMaterial() const;
    void SetSharedMaterial(Handle<Material> material);

    /// Replaces the materials, on first use, by copies that only this renderer has.
    const std::vector<Handle<Material>>& OwnMaterials();
    /// A renderer without a material is given a plain one.
    Handle<Material> OwnMaterial();

    /// The box around the shape, in the world.
    [[nodiscard]] Bounds WorldBounds() const;

protected:
    [[nodiscard]] virtual Bounds LocalBounds() const { return {}; }

private:
    std::vector<Handle<Material>> _materials;
    bool _ownsMaterials = false;
};

class MeshRenderer : public Renderer {
public:
    static void Reflect(base::TypeBuilder<MeshRenderer>& type);

    Handle<Mesh> mesh;

protected:
    [[nodiscard]] Bounds LocalBounds() const override { return mesh ? mesh->bounds : Bounds{}; }
};

class SpriteRenderer : public Renderer {
public:
    static void Reflect(base::TypeBuilder<SpriteRenderer>& type);

    Handle<Sprite> sprite;
    /// The tint.
    Color color{1, 1, 1, 1};

protected:
    [[nodiscard]] Bounds LocalBounds() const override;
};

enum class PrimitiveKind { Sphere, Capsule, Cylinder, Cube, Plane, Quad };
ENUM_NAMES(PrimitiveKind, Sphere, Capsule, Cylinder, Cube, Plane, Quad)

/// A new root of the active scene, named after its kind, with a mesh renderer and a plain material.
Handle<SceneObject> CreatePrimitive(PrimitiveKind kind);

}  // namespace engine
