#include "account/ui/authentication_view.h"

#include "account/requests/account_commands.h"
#include "account/requests/network_request_system.h"
#include "account/utility/common_utility.h"
#include "base/text/strings.h"

namespace lumbra::LumbraSDK {

void AuthenticationView::Initialization() {
    Watch(GetArchitecture().Get<ErrorModel>().httpError, Bind<&AuthenticationView::OnHttpRequestError>(this));
    for (const Input& input : {nameInput, idNumInput}) {
        input->onEndEdit += Bind(this, [this](const std::string&) { OnInputEditorEnd(); });
    }
    checkButton->onClick += Bind<&AuthenticationView::CheckInputState>(this);
    authorityButton->onClick += &CommonUtility::GotoAuthoPolicy;
}

void AuthenticationView::OnResume() {
    nameInput->SetText("");
    idNumInput->SetText("");
    OnInputEditorEnd();
}

void AuthenticationView::OnInputEditorEnd() {
    for (const Label& label : {checkErrorTxt, idNumErrorTxt, nameErrorTxt}) Hide(label);
    const bool filledIn = !base::IsBlank(nameInput->GetText()) && !base::IsBlank(idNumInput->GetText());
    checkButton->SetInteractable(filledIn);
    checkObj->SetActive(filledIn);
}

void AuthenticationView::CheckInputState() {
    Hide(checkErrorTxt);
    const std::string name = nameInput->GetText();
    const std::string idNum = idNumInput->GetText();
    if (base::IsBlank(name)) return Show(nameErrorTxt);
    if (base::IsBlank(idNum)) return Show(idNumErrorTxt);
    if (!CommonUtility::CheckName(name)) return Show(nameErrorTxt);
    if (!CommonUtility::CheckIdentifire(idNum)) return Show(idNumErrorTxt);

    // Left set by an earlier account, the flag would tell nobody of this success.
    Account().checkRealNameFinish.SetSilently(false);
    SendCommand(LumbraCheckRealNameCommand(name, idNum));
}

void AuthenticationView::OnHttpRequestError(const HttpError& error) {
    const auto api = GetArchitecture().Get<NetworkRequestSystem>().LastApi();
    if (error && api == NetworkRequestSystem::ApiEnum::realNameCheck) Show(checkErrorTxt, error->sdkmessage);
}

}  // namespace lumbra::LumbraSDK
