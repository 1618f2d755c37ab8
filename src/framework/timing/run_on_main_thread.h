#pragma once

#include "base/callback.h"
#include "engine/scene/component.h"
#include "framework/shared_array.h"

namespace lumbra {

/// Carries work from any thread to the main thread, which runs all of it, in order, in its next frame.
///
/// Scheduling throws InvalidOperationError until the first component has been created. Work whose target is destroyed
/// by then is skipped.
class RunOnMainThread : public engine::Component {
public:
    /// The initial capacity of each pool of wrappers.
    static constexpr size_t Capacity = 8;

    static void Schedule(base::Callback<void()> action);
    static void Schedule(base::Callback<void(int)> action, int arg);
    static void Schedule(base::Callback<void(const ObjectArray&)> action, ObjectArray args);

    static void Reflect(base::TypeBuilder<RunOnMainThread>& type);

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace lumbra
