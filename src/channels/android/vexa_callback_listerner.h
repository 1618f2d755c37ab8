#pragma once

#include <string>

#include "base/json_fwd.h"
#include "engine/scene/component.h"

namespace lumbra {

class CallbackData;
struct ChannelMessage;

/// Receives the messages of the channel SDK and of the aggregator, which the Android side addresses to its object by
/// name, and turns them into launcher events. Main thread only.
///
/// It keeps its object across scene loads. That must be a root, and either be named "DontDestroy" or be without the
/// component of that name: the download scene destroys the others that have it.
class VexaCallbackListerner : public engine::Component {
public:
    static constexpr int StatusCode_Success = 10010;
    static constexpr int StatusCode_Failure = 200;
    static constexpr int StatusCode_Star = 100;

    /// Takes a `ChannelMessage`. A malformed one is dropped.
    void OnVexaSdkCallback(const std::string& jsonstr);
    /// Hands the text to the game as it is.
    void OnU8SdkCallback(const std::string& jsonstr);

    void TrackMessage(int /*code*/, const CallbackData& /*data*/) {}

    static void Reflect(base::TypeBuilder<VexaCallbackListerner>& type);

protected:
    void OnCreate() override;

    virtual void OnInitCallback(int code, const CallbackData& data);
    virtual void OnExitCallback(const CallbackData& data);

private:
    void Route(const ChannelMessage& message, const base::Json& envelope);
};

}  // namespace lumbra
