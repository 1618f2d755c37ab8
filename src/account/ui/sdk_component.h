#pragma once

#include "account/lumbra_sdk_architecture.h"
#include "account/models/error_model.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/text/text_input.h"

namespace lumbra::LumbraSDK {

/// What the SDK's panels and views share: the way to its architecture. Main thread only.
class SDKComponent : public engine::Component {
public:
    [[nodiscard]] virtual Architecture& GetArchitecture() const { return LumbraSDKArchitecture::Instance(); }

    static void Reflect(base::TypeBuilder<SDKComponent>& type);

protected:
    using Button = Handle<engine::ui::Button>;
    using Input = Handle<engine::ui::TextInput>;
    using Label = Handle<engine::ui::Text>;
    using HttpError = std::shared_ptr<ErrorModel::HttpError>;

    /// The service's code for an unknown account when a code is asked for, and for a wrong code at the login.
    static constexpr int kRefused = 100001;

    void SendCommand(const Command& command) const { GetArchitecture().SendCommand(command); }

    /// Both last as long as the component.
    template <class T>
    void Watch(BindableProperty<T>& property, typename Receivers<T>::Receiver receiver) const {
        property.Register(std::move(receiver)).RemoveWith(*this);
    }
    void LogErrorMessages() const;

    /// Whether a request for a code has failed because the account does not exist. It logs that too.
    bool ReportUnregistered(const ErrorModel::HttpError& error) const;
};

}  // namespace lumbra::LumbraSDK
