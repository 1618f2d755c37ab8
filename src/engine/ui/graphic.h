#pragma once

#include "engine/assets/material.h"
#include "engine/ui/mesh.h"
#include "engine/ui/rectangle_transform.h"

namespace engine::ui {

class Canvas;

/// Something that a canvas draws and the pointer can hit. On its own it is a rectangle of its colour.
///
/// The mesh is kept until it is marked dirty, and is then rebuilt after the frame's late updates. A derived class
/// that overrides OnEnable or OnDisable calls this one's. Main thread only.
class Graphic : public Element {
public:
    /// Whether the pointer can hit the graphic.
    bool raycastTarget = true;

    [[nodiscard]] Color GetColor() const { return _color; }
    void SetColor(const Color& color);
    [[nodiscard]] float Alpha() const { return _color.a; }
    void SetAlpha(float alpha);

    /// Multiplies the mesh's colours when it is drawn. A control shows its state with it.
    [[nodiscard]] Color StateTint() const { return _stateTint; }
    void SetStateTint(const Color& tint) { _stateTint = tint; }

    /// The graphic's own material, or else the default one. Its colour tints the graphic.
    [[nodiscard]] base::Handle<Material> GetMaterial() const;
    void SetMaterial(base::Handle<Material> material) { _material = std::move(material); }
    [[nodiscard]] static base::Handle<Material> DefaultMaterial();

    /// What the mesh's texture coordinates refer to; absent for plain colour.
    [[nodiscard]] virtual base::Handle<Texture> MainTexture() const { return {}; }
    /// Whether the mesh is laid out on whole screen pixels, so that it must be drawn from a whole pixel to be sharp.
    [[nodiscard]] virtual bool SnapsToPixels() const { return false; }

    /// The size that the content asks of a size fitter. The height is asked once the width is settled.
    [[nodiscard]] virtual float PreferredWidth() { return 0; }
    [[nodiscard]] virtual float PreferredHeight() { return 0; }

    /// The nearest canvas on or above the object.
    [[nodiscard]] base::Handle<Canvas> GetCanvas() const;
    /// Screen pixels for each unit of the canvas; 1 without a canvas. The mesh is rebuilt when it changes.
    [[nodiscard]] float PixelsPerUnit() const;

    virtual void SetVerticesDirty();
    [[nodiscard]] bool VerticesDirty() const { return _dirty; }
    /// The mesh as last built, with its effects applied.
    [[nodiscard]] const Mesh& GetMesh() const { return _mesh; }

    /// Rebuilds every enabled graphic that is dirty. One that is dirtied by another's rebuild is rebuilt too.
    static void RebuildDirty();

    static void Reflect(base::TypeBuilder<Graphic>& type);

protected:
    /// Fills the mesh, which arrives empty.
    virtual void OnPopulateMesh(Mesh& mesh);

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override { SetVerticesDirty(); }
    void OnRectChanged() override { SetVerticesDirty(); }

private:
    void Rebuild();

    Color _color{1, 1, 1, 1};
    Color _stateTint{1, 1, 1, 1};
    base::Handle<Material> _material;
    Mesh _mesh;
    bool _dirty = false;
    bool _queued = false;
};

/// Rewrites the mesh of the graphic on its object at every rebuild. Effects run in the order of their components.
class MeshEffect : public Element {
public:
    /// Called for a disabled effect too, which decides for itself what that means.
    virtual void ModifyMesh(Mesh& mesh) = 0;

    [[nodiscard]] base::Handle<Graphic> GetGraphic() const;

    static void Reflect(base::TypeBuilder<MeshEffect>& type);

protected:
    /// Both have the graphic rebuilt.
    void OnEnable() override;
    void OnDisable() override;
};

/// Mixed into a component to refuse pointer hits on the graphics of its object and of the objects below.
class HitFilter {
public:
    [[nodiscard]] virtual bool AcceptsHit(Vector2 screenPoint, const base::Handle<Camera>& camera) = 0;

protected:
    ~HitFilter() = default;
};

}  // namespace engine::ui
