#pragma once

#include <memory>
#include <string>

#include "account/architecture/architecture.h"
#include "account/enumerations.h"
#include "account/protocol/answers.h"

namespace lumbra::LumbraSDK {

/// The player enters the game. It alone travels on `EventBus::Global`; the others use the architecture's bus.
struct LumbraLoginSuccessEvent {
    std::shared_ptr<UserInfo> userInfo;
    /// The access key.
    OptionalText key;
};

struct LumbraInitEvent {};

struct OnViewInfoChange {
    LoginType type{};
};

/// A payment has gone wrong.
struct ErrorMsg {
    std::string msg;
};

/// The SDK itself never sends it.
struct LumbraPayEvent {};

class LumbraInitCommand : public Command {
    void OnExecute(Architecture& architecture) const override { architecture.events.Send(LumbraInitEvent{}); }
};

class ChangeViewCommand : public Command {
public:
    explicit ChangeViewCommand(LoginType changeType) : changeType(changeType) {}

private:
    void OnExecute(Architecture& architecture) const override {
        architecture.events.Send(OnViewInfoChange{changeType});
    }

    LoginType changeType;
};

}  // namespace lumbra::LumbraSDK
