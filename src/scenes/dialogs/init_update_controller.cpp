/*
 * Fills the launcher's update dialog and routes the player's answer back to whoever asked. Any of
 * three launcher events leads to SetDefineDialog, which stores two actions from the payload, sets
 * the texts and shows the popup. Confirm then runs one action, and close or cancel the other, both
 * by way of Answer. The base class handles the buttons and the derived class adds the event
 * observers, so each override of Initialize and CleanUp has to call its base.
 */
#include "scenes/dialogs/init_update_controller.h"

#include <array>

#include "base/reflection/type_builder.h"
#include "framework/events/event_center.h"
#include "launcher/tables/download_event_definition.h"
#include "launcher/texts/download_language.h"

namespace lumbra {
namespace {

// Initialize and CleanUp both loop over this list, so an event added here is observed and ignored
// alike. Its payload must have the layout that SetDefineDialog reads.
constexpr std::array kRequests = {DownloadEventDefinition::ShowDownloadDiolag, DownloadEventDefinition::OpenRetryDialog,
                                  DownloadEventDefinition::OpenNetworkRetry};

// Falls back to a default-constructed T when the element holds another type: a number where a text
// is expected gives an empty string.
template <class T>
T OrEmpty(const Value& element) {
    const T* content = element.TryGet<T>();
    return content ? *content : T();
}

}  // namespace

void InitUpdateBase::Reflect(base::TypeBuilder<InitUpdateBase>& type) {
    type.Base<Component>()
        .Field<&InitUpdateBase::titleText>("titleText", base::kSerialized)
        .Field<&InitUpdateBase::closeAnimatedButton>("closeAnimatedButton", base::kSerialized)
        .Field<&InitUpdateBase::descText>("descText", base::kSerialized)
        .Field<&InitUpdateBase::confirmAnimatedButton>("confirmAnimatedButton", base::kSerialized)
        .Field<&InitUpdateBase::confirmLabelText>("confirmLabelText", base::kSerialized)
        .Field<&InitUpdateBase::cancelAnimatedButton>("cancelAnimatedButton", base::kSerialized)
        .Field<&InitUpdateBase::cancelLabelText>("cancelLabelText", base::kSerialized);
}

void InitUpdateBase::Initialize() {
    // These name the base's virtual methods, so a click reaches the override of the derived class.
    _clicks.Add(closeAnimatedButton, Bind<&InitUpdateBase::OnClickClose>(this));
    _clicks.Add(confirmAnimatedButton, Bind<&InitUpdateBase::OnClickConfirm>(this));
    _clicks.Add(cancelAnimatedButton, Bind<&InitUpdateBase::OnClickCancel>(this));
}

void InitUpdateController::Reflect(base::TypeBuilder<InitUpdateController>& type) {
    type.Base<InitUpdateBase>()
        .Field<&Popup::popupCanvas>("popupCanvas")
        .Field<&Popup::popupRaycaster>("popupRaycaster");
}

void InitUpdateController::Initialize() {
    InitUpdateBase::Initialize();
    for (const uint32_t id : kRequests) EventCenter::Observe(id, Bind<&InitUpdateController::SetDefineDialog>(this));
}

void InitUpdateController::CleanUp() {
    InitUpdateBase::CleanUp();
    // The handler is built anew here, so removal rests on two bindings of the same method and
    // object comparing equal.
    for (const uint32_t id : kRequests) EventCenter::Ignore(id, Bind<&InitUpdateController::SetDefineDialog>(this));
}

void InitUpdateController::SetDefineDialog(const ObjectArray& payload) {
    // The last element comes first, so that a short payload leaves the dialog on screen as it is.
    _closeDialog = OrEmpty<Callback<void()>>(payload[3]);
    _defineDialog = OrEmpty<Callback<void()>>(payload[2]);
    titleText->SetText(DownloadLanguage::GetLanguageDes("Update"));
    cancelLabelText->SetText(DownloadLanguage::GetLanguageDes("Cancel"));
    descText->SetText(OrEmpty<std::string>(payload[0]));
    confirmLabelText->SetText(OrEmpty<std::string>(payload[1]));
    SetPopupVisible(true);
}

// The action may ask for the next dialog, which has to stay on screen. A callback may be replaced while it runs.
void InitUpdateController::Answer(const Callback<void()>& action) {
    SetPopupVisible(false);
    action();
}

}  // namespace lumbra
