/*
 * Drives three dialogs through simulated presses and events, then reads the results back from the
 * scene objects, a stored preference and the quit request. The update dialog's callbacks leave
 * their traces in one string. The privacy dialog's scene is built from YAML after its text
 * resources have been written. The store menu needs a game on the DMM platform before its scene
 * opens.
 */
#include "account/ui/hyperlink_text.h"
#include "engine/application.h"
#include "engine/platform/preferences.h"
#include "framework/events/event_center.h"
#include "launcher/dialog_request.h"
#include "launcher/tables/download_event_definition.h"
#include "scenes/dialogs/dmm_menu_item_controller.h"
#include "scenes/dialogs/user_private_controller.h"
#include "support/engine/ui_driver.h"
#include "support/scenes/scenes_test.h"

namespace lumbra {
namespace {

using engine::Vector2;

class UpdateDialog : public support::ScenesTest {
protected:
    UpdateDialog() { Open("Download", kUpdateDialog); }

    // The callbacks run after this method has returned, so they hold their own copy of the text.
    // Each answer names its request, which shows whose callback ran.
    void Ask(const std::string& text) {
        RequestDialog(
            text, "Go", [this, text] { answers += "confirm " + text + ";"; },
            [this, text] { answers += "close " + text + ";"; });
    }

    // Callbacks append here in the order they run, so one comparison at the end shows which
    // actions ran and how often.
    std::string answers;
};

TEST_F(UpdateDialog, RunsOneActionOfTheLastRequestAndHides) {
    for (const char* button : {"Confirm", "Cancel", "Close"}) {
        Ask("old");
        // Replaces the request before it without running either of its callbacks: no "old" turns
        // up in the answers.
        Ask("new");
        EXPECT_EQ(ShownDialog(), "new / Go");
        Press(button);
        // The second press lands after the dialog has hidden and must add nothing. A callback that
        // stayed armed would show up twice in the answers.
        Press(button);
        EXPECT_EQ(ShownDialog(), "");
    }
    // One entry per round: Confirm runs the confirm action, while Cancel and Close both run the
    // close action.
    EXPECT_EQ(answers, "confirm new;close new;close new;");
    EXPECT_EQ(TextOf("Title") + TextOf("CancelLabel"), "UpdateCancel");
}

TEST_F(UpdateDialog, KeepsADialogThatAnActionAsksFor) {
    // The confirm action makes a new request while the press on the first dialog is still being
    // handled. If hiding came after the action, it would take the second dialog away.
    RequestDialog("first", "Go", [this] { Ask("second"); }, nullptr);
    Press("Confirm");
    EXPECT_EQ(ShownDialog(), "second / Go");
}

TEST_F(UpdateDialog, TakesLooselyTypedRequests) {
    // The array holds the text, the button label, the confirm action and the close action. The
    // number 7 gives an empty label, hence "text / " below, and a string in an action's place
    // leaves Confirm with nothing to run but the hiding.
    EventCenter::Dispatch(DownloadEventDefinition::OpenRetryDialog, ObjectArray{"text", 7, "no action", nullptr});
    // Two elements are too few, and the throw must come before anything changes: the dialog from
    // the line above is still shown afterwards.
    EXPECT_THROW(EventCenter::Dispatch(DownloadEventDefinition::OpenRetryDialog, ObjectArray{"too", "short"}),
                 base::OutOfRangeError);
    EXPECT_EQ(ShownDialog(), "text / ");
    Press("Confirm");
    EXPECT_EQ(ShownDialog(), "");

    EventCenter::Dispatch(DownloadEventDefinition::OpenNetworkRetry,
                          ObjectArray{"a", "b", [this] { answers = "lambda"; }, nullptr});
    Press("Confirm");
    EXPECT_EQ(answers, "lambda");
}

TEST_F(UpdateDialog, ButtonDipsAndFlashesUnlessItIsLocked) {
    auto& button = Find<AnimatedButton>("Confirm");
    const auto overlay = button.Owner().FindChild("pressed")->FindComponent<engine::ui::Image>();
    EXPECT_EQ(overlay->Rectangle().Size(), (Vector2{200, 80}));
    EXPECT_EQ(support::CenterOf(*overlay), support::CenterOf(button));
    // The times add up, since each call advances from where the last one stopped.
    const auto expectAfter = [&](double seconds, float scale, float alpha) {
        Advance(seconds);
        EXPECT_NEAR(button.GetTransform().LocalScale().x, scale, 0.001);
        EXPECT_NEAR(overlay->Alpha(), alpha, 0.01);
    };

    button.OnPointerDown({});
    // The press takes 1/6 second to reach scale 0.92 and full overlay alpha. Half of that time
    // gives 1 - 0.08 / 2 = 0.96 and 0.5.
    expectAfter(1.0 / 12, 0.96F, 0.5F);
    button.OnPointerDown({});  // Goes on from where the first press has come to.
    // The second press starts again from 0.96 and 0.5, with the full 1/6 second ahead of it.
    // Halfway lie 0.94 and 0.75; a restart from rest would give 0.96 and 0.5 again.
    expectAfter(1.0 / 12, 0.94F, 0.75F);
    expectAfter(1.0 / 12, 0.92F, 1);
    expectAfter(0.2, 1, 0);

    button.SetInteractable(false);
    // The event is still delivered to the locked button, which must ignore it by itself.
    button.OnPointerDown({});
    expectAfter(1.0 / 6, 1, 0);
}

class PrivacyDialog : public support::ScenesTest {
protected:
    PrivacyDialog() {
        builtin.Write("resources/userCenter.txt", "the agreement");
        builtin.Write("resources/private.txt", "the policy");
        Open("Privacy", R"(
- name: Privacy
  Canvas:
  Raycaster:
  UserPrivateController:
    {titleText: Title, closeAnimatedButton: Close, usercenterCanvasRenderer: Consent, descHyperlinkText: Links,
     agreeAnimatedButton: Agree, refuseAnimatedButton: Refuse, privateContentCanvasRenderer: Full, contentText: Content,
     confirmAnimatedButton: Back}
  children:
    - {name: Title, Text: {raycastTarget: false}}
    - {name: Close, RectangleTransform: {anchoredPosition: [200, 200]}, Image: , AnimatedButton: }
    - name: Consent
      RectangleTransform:
      children:
        - {name: Links, HyperlinkText: {fontSize: 30, alignment: Center}}
        - {name: Agree, RectangleTransform: {anchoredPosition: [200, -200]}, Image: , AnimatedButton: }
        - {name: Refuse, RectangleTransform: {anchoredPosition: [-200, -200]}, Image: , AnimatedButton: }
    - name: Full
      active: false
      RectangleTransform:
      children:
        - {name: Content, Text: }
        - {name: Back, RectangleTransform: {anchoredPosition: [0, -200]}, Image: , AnimatedButton: }
)");
    }

    // The default of -1 tells "not answered yet" from 0, which is refused, and 1, which is agreed.
    static int Consent() { return engine::Preferences::GetInt("LumbraAgree", -1); }
};

TEST_F(PrivacyDialog, LinksOpenTheirFullTextAndBackReturns) {
    // Without a match, or without the resource, the text before stays.
    const std::pair<std::string, std::string> cases[] = {{"隐私协议与用户协议", "the agreement"},
                                                         {"《隐私协议》", "the policy"},
                                                         {"实名认证", "the policy"},
                                                         {"other", "the policy"}};
    // The rows depend on their order: the last two expect the policy text that the second row has
    // left behind.
    for (const auto& [link, fullText] : cases) {
        Find<LumbraSDK::HyperlinkText>("Links").SetText("<a href=" + link + ">link</a>");
        Step();
        Press("Links");
        EXPECT_EQ(TextOf("Title"), link);
        EXPECT_EQ(TextOf("Content"), fullText);
        EXPECT_FALSE(Object("Consent").IsActive());

        Press("Back");
        // Back restores the dialog's own title, whichever link had replaced it.
        EXPECT_EQ(TextOf("Title"), "提示");
        EXPECT_FALSE(Object("Full").IsActive());
    }
    EXPECT_EQ(Object("Content").GetTransform().LocalPosition().y, 108);
    // Reading the full texts is not an answer, so nothing has been stored.
    EXPECT_EQ(Consent(), -1);
}

TEST_F(PrivacyDialog, AgreeingRunsTheActionOnce) {
    int runs = 0;
    Find<UserPrivateController>("Privacy").SetDefine([&runs] { ++runs; });
    for (int shown = 0; shown < 2; ++shown) {
        // Agreeing hides the dialog, so the second round has to show it again. That round's press
        // must find the action already used up.
        Object("Privacy").SetActive(true);
        Step();
        Press("Agree");
        EXPECT_FALSE(Object("Privacy").IsActive());
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Consent(), 1);
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

TEST_F(PrivacyDialog, RefusingOrClosingQuits) {
    for (const char* button : {"Refuse", "Close"}) {
        // Without this, the 0 stored by the first button would satisfy the check for the second
        // one too.
        engine::Preferences::Delete("LumbraAgree");
        Press(button);
        EXPECT_EQ(Consent(), 0) << button;
    }
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

using StoreMenu = support::ScenesTest;

TEST_F(StoreMenu, StaysOpenForAnItemAndClosesByItsButton) {
    CreateGame(ReleasePlatform::DMM);
    Open("Menu", R"(
- name: Menu
  Canvas: {enabled: false}
  Raycaster: {enabled: false}
  DmmMenuItemController: {popupCanvas: ., popupRaycaster: ., closeBtn: Close, menuitem3: Item}
  children:
    - {name: Close, RectangleTransform: {anchoredPosition: [200, 200]}, Image: , Button: }
    - {name: Item, Image: , Button: }
)");
    auto& menu = Find<DmmMenuItemController>("Menu");
    // Canvas and raycaster start disabled in the scene, so the menu has to be opened before its
    // buttons are pressed.
    menu.OpenMenuItem();
    Press("Item");
    EXPECT_TRUE(menu.popupCanvas->IsEnabled());
    Press("Close");
    // Both parts must be off; either one still enabled fails the check.
    EXPECT_FALSE(menu.popupCanvas->IsEnabled() || menu.popupRaycaster->IsEnabled());
}

}  // namespace
}  // namespace lumbra
