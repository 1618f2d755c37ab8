/*
 * Runs a consent dialog with two panels, one asking for agreement and one showing a full text.
 * Clicking a link in the first loads the matching document and switches panels; the confirm button
 * switches back. Agreeing stores the consent, runs the callback given to SetDefine and deactivates
 * the object, while closing or refusing stores the refusal and quits.
 */
#include "scenes/dialogs/user_private_controller.h"

#include <string_view>
#include <utility>

#include "account/ui/hyperlink_text.h"
#include "base/reflection/type_builder.h"
#include "engine/application.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "installers/download_utility.h"

namespace lumbra {
namespace {

constexpr const char* kConsentKey = "LumbraAgree";
constexpr engine::Vector3 kContentTop{0, 108, 0};

// Searches the link name for each word in turn, so a name with extra characters around it, such as
// 《隐私协议》, still finds "private". If two words occur, the earlier row wins; if none does, the
// handle is null.
Handle<engine::TextAsset> FullTextFor(std::string_view linkName) {
    constexpr std::pair<std::string_view, std::string_view> kResources[] = {
        {"用户协议", "userCenter"}, {"隐私协议", "private"}, {"实名认证", "immaturity"}};
    for (const auto& [word, resource] : kResources) {
        if (linkName.find(word) != std::string_view::npos) return engine::Resources::Load<engine::TextAsset>(resource);
    }
    return {};
}

}  // namespace

void UserPrivateBase::Reflect(base::TypeBuilder<UserPrivateBase>& type) {
    type.Base<Component>()
        .Field<&UserPrivateBase::titleText>("titleText", base::kSerialized)
        .Field<&UserPrivateBase::closeAnimatedButton>("closeAnimatedButton", base::kSerialized)
        .Field<&UserPrivateBase::usercenterCanvasRenderer>("usercenterCanvasRenderer", base::kSerialized)
        .Field<&UserPrivateBase::descHyperlinkText>("descHyperlinkText", base::kSerialized)
        .Field<&UserPrivateBase::agreeAnimatedButton>("agreeAnimatedButton", base::kSerialized)
        .Field<&UserPrivateBase::refuseAnimatedButton>("refuseAnimatedButton", base::kSerialized)
        .Field<&UserPrivateBase::privateContentCanvasRenderer>("privateContentCanvasRenderer", base::kSerialized)
        .Field<&UserPrivateBase::contentText>("contentText", base::kSerialized)
        .Field<&UserPrivateBase::confirmAnimatedButton>("confirmAnimatedButton", base::kSerialized);
}

void UserPrivateBase::Initialize() {
    _clicks.Add(closeAnimatedButton, Bind<&UserPrivateBase::OnClickClose>(this));
    _clicks.Add(agreeAnimatedButton, Bind<&UserPrivateBase::OnClickAgree>(this));
    _clicks.Add(refuseAnimatedButton, Bind<&UserPrivateBase::OnClickRefuse>(this));
    _clicks.Add(confirmAnimatedButton, Bind<&UserPrivateBase::OnClickConfirm>(this));
}

void UserPrivateController::Initialize() {
    UserPrivateBase::Initialize();
    descHyperlinkText->hyperlickCallback += Bind<&UserPrivateController::hyperlinkClick>(this);
}

void UserPrivateController::CleanUp() {
    UserPrivateBase::CleanUp();
    // During teardown the text may be gone before this controller, so the handle is tested here.
    // Initialize has no such test and needs the text to be set.
    if (descHyperlinkText) descHyperlinkText->hyperlickCallback -= Bind<&UserPrivateController::hyperlinkClick>(this);
}

void UserPrivateController::hyperlinkClick(const std::string& linkName) {
    if (const auto fullText = FullTextFor(linkName)) contentText->SetText(fullText->Text());
    titleText->SetText(linkName);
    ShowFullText(true);
}

void UserPrivateController::OnClickConfirm() {
    titleText->SetText("提示");
    // Puts the content back at its starting position, so that the next document does not open
    // where the last one was left scrolled.
    contentText->GetTransform().SetLocalPosition(kContentTop);
    ShowFullText(false);
}

// One flag drives both panels in opposite directions, so a switch leaves just one of them active.
void UserPrivateController::ShowFullText(bool fullText) const {
    privateContentCanvasRenderer->SetActive(fullText);
    usercenterCanvasRenderer->SetActive(!fullText);
}

void UserPrivateController::OnClickAgree() {
    // Stored before the callback runs, so that whatever it starts already finds the consent set.
    DownloadUtility::SetBoolPlayerSetting(kConsentKey, true);
    _define();
    // Dropping the callback keeps a later click from running it again, and releases what it
    // captured.
    _define = nullptr;
    Owner().SetActive(false);
}

// Close and refuse both end here. The answer is stored first, because Quit begins the shutdown.
void UserPrivateController::Refuse() {
    DownloadUtility::SetBoolPlayerSetting(kConsentKey, false);
    engine::Application::Quit();
}

}  // namespace lumbra
