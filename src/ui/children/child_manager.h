#pragma once

#include <vector>

#include "base/callback.h"
#include "engine/scene/component.h"

namespace lumbra::UtilityLibs {

/// A pool of child objects: it hands them out, hides those it gets back, and reuses them before it makes new ones.
class ChildManager : public engine::Component {
public:
    using Child = base::Handle<engine::SceneObject>;

    base::Handle<engine::SceneObject> template_;
    /// The parent of new children; absent for the manager's own object.
    base::Handle<engine::SceneObject> childrenRoot;
    /// All that the pool owns, in the order of their making.
    std::vector<Child> children;
    /// The hidden ones among them, longest hidden first.
    std::vector<Child> frees;
    int poolSize = 0;
    /// Whether `poolSize` children are made ready, and hidden, at the start.
    bool initPoolWhenStart = false;

    Child New() { return New(template_); }
    /// Absent without a template. A free child is taken whatever template it came from.
    Child New(const base::Handle<engine::SceneObject>& original);
    /// Ignores what is free already or not the pool's.
    void Free(Child child);
    /// `onFree` gets each child that was in use.
    void FreeAll(base::Callback<void(Child)> onFree = {});
    void DestroyAll();

    void Open() { Owner().SetActive(true); }
    void Close() { Owner().SetActive(false); }

    static void Reflect(base::TypeBuilder<ChildManager>& type);

protected:
    void OnStart() override;

private:
    Child Make(const base::Handle<engine::SceneObject>& original);
    [[nodiscard]] bool IsInUse(const Child& child) const;
    void DropDestroyed();

    /// What was handed out before the start step, which must not take it back.
    std::vector<Child> _handedOutEarly;
    bool _started = false;
};

}  // namespace lumbra::UtilityLibs
