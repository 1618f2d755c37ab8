/*
 * Gives panels and views their shared error reporting: general messages go straight to the
 * console, and a refused code request is told apart from other failures.
 */
#include "account/ui/sdk_component.h"

#include "account/events.h"
#include "account/requests/network_request_system.h"
#include "engine/loop/console.h"

namespace lumbra::LumbraSDK {

void SDKComponent::LogErrorMessages() const {
    const auto log = [](const ErrorMsg& error) { engine::Console::Error(error.msg); };
    GetArchitecture().events.Register<ErrorMsg>(log).RemoveWith(*this);
}

bool SDKComponent::ReportUnregistered(const ErrorModel::HttpError& error) const {
    // kRefused also stands for a wrong code at the login, so the number alone is not enough: the
    // last request made must be sendCode.
    const auto api = GetArchitecture().Get<NetworkRequestSystem>().LastApi();
    if (api != NetworkRequestSystem::ApiEnum::sendCode || error.sdkCode != kRefused) return false;
    engine::Console::Error("账号未注册，请先注册账号");
    return true;
}

}  // namespace lumbra::LumbraSDK
