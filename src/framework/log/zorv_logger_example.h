#pragma once

#include "engine/scene/component.h"

namespace lumbra::ZORVLogger {

/// Shows each of the logger's calls. Put it on any object and read the day's log.
class ZORVLoggerExample : public engine::Component {
protected:
    void OnStart() override;
    void OnPause(bool paused) override;
    void OnDestroy() override;
};

}  // namespace lumbra::ZORVLogger
