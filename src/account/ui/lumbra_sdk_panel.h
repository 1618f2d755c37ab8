#pragma once

#include "account/enumerations.h"
#include "account/ui/sdk_component.h"

namespace lumbra::LumbraSDK {

/// The root of the login template. It hosts the SDK's requests, and destroys its object when the player enters the
/// game.
class LumbraSDKPanel : public SDKComponent {
public:
    using LoginType = LumbraSDK::LoginType;

    /// Restores a saved token that has not expired, which sets the login going; or else asks for a code login.
    static void CheckAccessTokenTime();

    static void Reflect(base::TypeBuilder<LumbraSDKPanel>& type);

protected:
    void OnCreate() override;
    /// By now every view has its receivers.
    void OnStart() override { CheckAccessTokenTime(); }
};

}  // namespace lumbra::LumbraSDK
