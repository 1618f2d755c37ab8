#pragma once

#include "engine/scene/component.h"
#include "framework/vocabulary.h"

namespace lumbra {

/// For developers: put into a scene, it runs the bootstrap's two steps by hand, without its events and flags, and
/// reports to the console.
class AsyncFlowTest : public engine::Component {
public:
    static Task<> TestAsyncFlow();

protected:
    void OnStart() override { StartRoutine(TestAsyncFlow()); }
};

}  // namespace lumbra
