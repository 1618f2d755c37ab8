#pragma once

#include "engine/scene/component.h"

namespace lumbra {

/// Keeps its object across scene loads. The download scene later destroys the objects that carry it, all but the one
/// named "DontDestroy".
class DontDestroy : public engine::Component {
protected:
    void OnStart() override;
};

/// Publishes itself, and does nothing to its object's lifetime.
class DontDestroyObjectInstance : public engine::Component {
public:
    /// The one that was created last.
    static base::Handle<DontDestroyObjectInstance> instance;

protected:
    void OnCreate() override { instance = this; }
};

}  // namespace lumbra
