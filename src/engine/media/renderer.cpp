/*
 * Manages the materials of renderers, works out their bounds in the world and builds primitive
 * objects. Materials start out shared, and the first request for own ones replaces them in place
 * by copies. One flag records this for the whole list, and setting any shared material clears it.
 * World bounds are derived from the local bounds that a kind of renderer supplies.
 */
#include "engine/media/renderer.h"

#include "base/reflection/type_builder.h"
#include "base/text/format.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// The plane lies flat, without height, while the quad stands upright, without depth.
Vector3 SizeOf(PrimitiveKind kind) {
    switch (kind) {
        case PrimitiveKind::Capsule:
        case PrimitiveKind::Cylinder: return {1, 2, 1};
        case PrimitiveKind::Plane: return {10, 0, 10};
        case PrimitiveKind::Quad: return {1, 1, 0};
        default: return Vector3::All(1);
    }
}

}  // namespace

void Mesh::Reflect(base::TypeBuilder<Mesh>& type) { type.Base<Object>().Field<&Mesh::bounds>("bounds"); }

// The material properties all work on one list, and those marked as derived are other views of it.
// Reading "materials" or "material" is not neutral: it gives the renderer its own copies. The
// bounds have no setter.
void Renderer::Reflect(base::TypeBuilder<Renderer>& type) {
    type.Base<Component>()
        .Field<&Renderer::sortingOrder>("sortingOrder")
        .Property<&Renderer::SharedMaterials, &Renderer::SetSharedMaterials>("sharedMaterials")
        .Property<&Renderer::SharedMaterial, &Renderer::SetSharedMaterial>("sharedMaterial", base::kDerived)
        .Property<&Renderer::OwnMaterials, &Renderer::SetSharedMaterials>("materials", base::kDerived)
        .Property<&Renderer::OwnMaterial, &Renderer::SetSharedMaterial>("material", base::kDerived)
        .Property<&Renderer::WorldBounds>("bounds");
}

void Renderer::SetSharedMaterials(std::vector<Handle<Material>> materials) {
    _materials = std::move(materials);
    // The new materials may be in use elsewhere, so the next request for own ones must copy again.
    _ownsMaterials = false;
}

Handle<Material> Renderer::SharedMaterial() const { return _materials.empty() ? nullptr : _materials.front(); }

void Renderer::SetSharedMaterial(Handle<Material> material) {
    // An empty list gets its first slot only for a real material. Otherwise just the first slot
    // changes, yet the cleared flag makes OwnMaterials copy the other slots again too.
    if (_materials.empty()) {
        if (!material) return;
        _materials.emplace_back();
    }
    _materials.front() = std::move(material);
    _ownsMaterials = false;
}

const std::vector<Handle<Material>>& Renderer::OwnMaterials() {
    // Sets the flag and tests its former value in one step, so repeated calls return the same
    // copies.
    if (std::exchange(_ownsMaterials, true)) return _materials;
    for (Handle<Material>& material : _materials) {
        // An empty slot gets a new material, so that the caller has something to change.
        material = material ? material->Copy() : Handle(std::make_shared<Material>());
    }
    return _materials;
}

Handle<Material> Renderer::OwnMaterial() {
    // Adds one empty slot, which OwnMaterials then fills, so that there is a front to return.
    if (_materials.empty()) SetSharedMaterials({nullptr});
    return OwnMaterials().front();
}

Bounds Renderer::WorldBounds() const {
    const Bounds local = LocalBounds();
    const Transform& transform = GetTransform();
    // Starts from a point inside the box, since starting at the origin would stretch the result to
    // there. All eight corners are needed because of rotation: a unit cube turned 45 degrees about
    // y spans about 1.41 in x and z.
    Bounds world{.center = transform.PointToWorld(local.center)};
    for (const float x : {local.Min().x, local.Max().x}) {
        for (const float y : {local.Min().y, local.Max().y}) {
            for (const float z : {local.Min().z, local.Max().z}) world.Include(transform.PointToWorld({x, y, z}));
        }
    }
    return world;
}

void MeshRenderer::Reflect(base::TypeBuilder<MeshRenderer>& type) {
    type.Base<Renderer>().Field<&MeshRenderer::mesh>("mesh");
}

void SpriteRenderer::Reflect(base::TypeBuilder<SpriteRenderer>& type) {
    type.Base<Renderer>().Field<&SpriteRenderer::sprite>("sprite").Field<&SpriteRenderer::color>("color");
}

Bounds SpriteRenderer::LocalBounds() const {
    constexpr float kPixelsPerUnit = 100;
    if (!sprite) return {};
    // A sprite of 256 by 128 pixels measures 2.56 by 1.28 units.
    const Vector2 size = sprite->NativeSize() / kPixelsPerUnit;
    return {.size = {size.x, size.y, 0}};
}

Handle<SceneObject> CreatePrimitive(PrimitiveKind kind) {
    const auto object = SceneObject::Create(base::ToText(kind));
    const auto renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = std::make_shared<Mesh>(object->Name());
    // The mesh receives a name and a size here, but no geometry. Its material is new as well, so
    // changing it does not affect other primitives.
    renderer->mesh->bounds.size = SizeOf(kind);
    renderer->SetSharedMaterial(std::make_shared<Material>());
    return object;
}

}  // namespace engine
