/*
 * Checks screens and dialogs on two levels. ScreenTest drives a single UIBase through Hide and
 * Resume and reads which of its parts are switched on. ManagerTest packs real bundles, makes a
 * UIManager and opens, stacks and closes what they hold; loading can take several frames, so its
 * helpers wait for the result. Both can write to the shared list told: Witness adds the hooks of
 * one screen and Teller the manager's notifications. Told returns the list and empties it, so a
 * test calls it once to drop what its preparations caused and again to compare.
 */
#include <gmock/gmock.h>

#include "base/files/files.h"
#include "base/reflection/type_builder.h"
#include "engine/media/camera.h"
#include "engine/media/renderer.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/display/screen.h"
#include "framework/log/rd.h"
#include "framework/util/device.h"
#include "support/assets/packed_assets_test.h"
#include "support/ui/widget_test.h"
#include "ui/screens/ui_manager.h"

namespace lumbra::Framework::UI {
namespace {

using engine::Vector2;
using testing::ElementsAre;
using Texts = std::vector<std::string>;

Texts told;

// The engine makes this from its registered name inside a template, so it has no access to a
// test's locals and reports through told.
class Witness : public UIScript {
    void OnPreResume() override { told.emplace_back("pre-resume"); }
    void OnPostResume() override { told.emplace_back("post-resume"); }
    void OnPreHide() override { told.emplace_back("pre-hide"); }
    void OnPostHide() override { told.emplace_back("post-hide"); }
    void OnVisible(bool visible) override { told.emplace_back(visible ? "visible" : "invisible"); }
};

/// What has been told since the last call.
Texts Told() { return std::exchange(told, {}); }

Texts Names(const std::vector<Handle<UIBase>>& cache) {
    Texts names;
    for (const auto& ui : cache) names.push_back(ui->name);
    return names;
}

class ScreenTest : public support::WidgetTest {
protected:
    ScreenTest() { base::Register<Witness>("Witness"); }

    UIBase& AddScreen(const std::string& fields = "") {
        // Canvases and raycasters are listed in the order root, Top, Off. Off starts switched off
        // to show that resuming does not switch on what was off before.
        return Add<UIBase>("UIBase: {" + fields + R"(}
Canvas:
Raycaster:
Witness:
children:
  - {name: Top, Canvas: {sortingOrder: 5}, Raycaster: , Image: , MeshRenderer: }
  - {name: Off, active: false, Canvas: {enabled: false}, Raycaster: {enabled: false}}
)");
    }

    /// "1" or "0" for each `T` below, in order.
    template <class T>
    static std::string Enabled(const UIBase& screen) {
        std::string states;
        // Off is inactive, so without Include its digit would be absent from the strings.
        for (const auto& part : screen.Owner().FindComponentsBelow<T>(engine::Inactive::Include)) {
            states += part->IsEnabled() ? '1' : '0';
        }
        return states;
    }

    static Texts States(const UIBase& screen) {
        return {Enabled<engine::ui::Canvas>(screen), Enabled<engine::ui::Raycaster>(screen),
                Enabled<engine::ui::Graphic>(screen), Enabled<engine::Renderer>(screen)};
    }
};

TEST_F(ScreenTest, ResumingBringsBackWhatHidingFound) {
    UIBase& screen = AddScreen();
    // A screen starts out hidden, so this first Hide has nothing to do and tells nothing.
    screen.Hide();
    EXPECT_THAT(Told(), ElementsAre());
    screen.Resume();
    EXPECT_THAT(Told(), ElementsAre("pre-resume", "visible", "post-resume"));

    screen.Owner().FindComponentBelow<engine::ui::Graphic>()->SetEnabled(false);
    screen.Hide();
    // The second Hide must not record the parts again: all are off by now, and Resume would then
    // bring back nothing.
    screen.Hide();
    EXPECT_THAT(Told(), ElementsAre("pre-hide", "invisible", "post-hide"));
    EXPECT_THAT(States(screen), ElementsAre("000", "000", "0", "0"));
    screen.Resume();
    EXPECT_THAT(States(screen), ElementsAre("110", "110", "0", "1"));
    EXPECT_TRUE(screen.visible());

    screen.SetSortingOrder(100);
    EXPECT_EQ(screen.minSortingOrder(), 100);
    // Top keeps its offset of 5 above the root, so the highest order is 100 + 5 = 105.
    EXPECT_EQ(screen.maxPlusOneSortingOrder(), 106);
    screen.SetSortingOrder(-100);
    EXPECT_EQ(screen.maxSortingOrder(), 0);

    // A part that was recorded earlier is gone before the next round, and both calls have to cope
    // with that.
    engine::DestroyImmediate(screen.Owner().FindChild("Top"));
    screen.Hide();
    screen.Resume();
    EXPECT_THAT(States(screen), ElementsAre("10", "10", "", ""));
}

TEST_F(ScreenTest, MayLeaveItsPartsAlone) {
    UIBase& screen = AddScreen("saveAndRestore: false, controllBehaviour: false");
    screen.Resume();
    screen.Hide();
    // With controllBehaviour off, graphics and renderers are left alone, but canvases and
    // raycasters are still switched off.
    EXPECT_THAT(States(screen), ElementsAre("000", "000", "1", "1"));
    screen.Resume();
    // Without saveAndRestore the root alone comes back.
    EXPECT_THAT(States(screen), ElementsAre("100", "100", "1", "1"));
    EXPECT_FALSE(screen.visible());

    // Top returns with no Hide in between, so its state was recorded even while the flag was off.
    screen.saveAndRestore = true;
    screen.Resume();
    EXPECT_THAT(States(screen), ElementsAre("110", "110", "1", "1"));
}

/// A gradient all over, and on it a ring, and two green bars of text: one spaced, and one that scrolls.
constexpr const char* kGallery = R"(
Canvas:
Raycaster:
UIBase:
Image:
Gradient: {orientation: Horizontal, gradient: {colorKeys: [[red, 0], [blue, 1]], alphaKeys: [[1, 0], [1, 1]]}}
children:
  - RectangleTransform: {sizeDelta: [400, 400]}
    Image: {sprite: white}
    CircleImage: {fill: false, thickness: 50}
    Button: {transition: None}
  - RectangleTransform: {anchoredPosition: [0, 300], sizeDelta: [400, 150]}
    Text: {text: 一一, fontSize: 100, alignment: Center, color: "#00FF00"}
    LetterSpacing: {spacing: 200}
  - RectangleTransform: {anchoredPosition: [0, -300], sizeDelta: [400, 150]}
    Text: {text: 一一一一一一, fontSize: 100, wrap: false, color: "#00FF00"}
    GraphicScroller: {orientation: Horizontal, pps: 4000, waiting: 0.1}
)";

/// A manager over real bundles. A screen is one button all over, and a dialog a small one in the middle.
class ManagerTest : public support::PackedAssetsTest {
protected:
    ManagerTest() {
        RegisterUiTypes();
        const std::string screen = "Canvas:\nRaycaster:\nImage:\nButton:\n";
        const std::string dialog = "Canvas:\nRaycaster:\nchildren: [{name: Box, Image: , Button: }]\n";
        // Item names Shop both as its parent and as its domain, and Hint belongs to the domain
        // Item, so there is a chain of domains to remove. Bare has no UIBase and Words is no
        // template, for the failures.
        packer.Add(BasePath("FolderGameUI/main"))
            .AddTemplate("Home", screen + "UIBase: {dontDestroy: true}")
            .AddTemplate("Shop", screen + "UIBase:")
            .AddTemplate("Map", screen + "UIBase:")
            .AddTemplate("Item", screen + "UIBase: {parentBundle: main, parentAsset: Shop, domain: Shop}")
            .AddTemplate("A", dialog + "UIDialog:")
            .AddTemplate("B", dialog + "UIDialog:")
            .AddTemplate("Kept", dialog + "UIDialog: {dontDestroy: true}")
            .AddTemplate("Firm", dialog + "UIDialog: {interruptible: false}\nTouchAnywhereToClose:")
            .AddTemplate("Hint", dialog + "UIDialog: {domain: Item}\nTouchAnywhereToClose:")
            .AddTemplate("KeptHint", dialog + "UIDialog: {dontDestroy: true}\nTouchAnywhereToClose:")
            .AddTemplate("Bare", "Canvas:")
            .AddText("Words", "no template");
        // A bundle of its own, because one test deletes its file.
        packer.Add(BasePath("FolderGameUI/lost")).AddTemplate("Lost", dialog + "UIDialog:");
        packer.Add(BasePath("FolderGameUI/art"))
            .AddPicture("white", support::SolidPng())
            .AddTemplate("Gallery", kGallery);
        Install();
        CreateManager();
        UIManager::HomeBundle = "main";
        UIManager::HomeAsset = "Home";

        UIManager::onOpen = Teller<UIBase>("open");
        UIManager::onWillBecomeVisible = Teller<UIBase>("visible");
        UIManager::onClose = Teller<UIBase>("close");
        UIManager::onOpenDialog = Teller<UIDialog>("open");
        UIManager::onDialogWillBecomeVisible = Teller<UIDialog>("visible");
        UIManager::onHideDialog = Teller<UIDialog>("hide");
        UIManager::onCloseDialog = Teller<UIDialog>("close");
    }

    template <class T>
    static UIManager::Notification<T> Teller(std::string what) {
        // The handle can be empty: a screen that is still to be loaded is announced as "open -",
        // while one taken from the cache is announced by name. The word is captured by value
        // because the notification outlives this call.
        return [what](const Handle<T>& ui) { told.push_back(what + " " + (ui ? ui->name : "-")); };
    }

    void CreateManager(const std::string& fields = "") {
        // DestroyImmediate removes the old root now, not at the end of the frame, so the new
        // manager does not share the scene with it.
        engine::DestroyImmediate(root);
        root = engine::Instantiate(engine::ReadTemplate({"root.yaml", R"(
name: Root
Camera: {fieldOfView: 40}
Canvas: {camera: ., sortingOrder: 7}
CanvasScaler: {referenceResolution: [1920, 1080]}
UIManager: {rootCanvasScaler: ., )" + fields + "}"}));
    }

    static Handle<UIBase> Open(const std::string& name, const Handle<UIBase>& parent = {}) {
        UIManager::Open("main", name, parent);
        RunUntil([&] { return UIManager::currentUI() && UIManager::currentUI()->name == name; });
        return UIManager::currentUI();
    }

    static Handle<UIBase> OpenDialog(const std::string& name, const Handle<UIBase>& parent = {},
                                     decltype(&UIManager::OpenDialog) open = &UIManager::OpenDialog) {
        // A call through a pointer cannot use default arguments, so all six are given. The pointer
        // lets one helper serve both OpenDialog and OpenDialogAdditive.
        open("main", name, parent, {}, {}, {});
        RunUntil([&] { return UIManager::currentDialog() && UIManager::currentDialog()->name == name; });
        return UIManager::currentDialog();
    }

    static bool TakesClicks(const Handle<UIBase>& ui) {
        // The listener stays on the button after this returns and later clicks still run it, so
        // the flag is shared instead of a local captured by reference.
        const auto clicked = std::make_shared<bool>();
        ui->Owner().FindComponentBelow<engine::ui::Button>()->onClick += [clicked] { *clicked = true; };
        Step();
        // A dialog's Box sits in the middle. A screen is clicked near a corner, which Box does not
        // cover, so a false result means that the screen is blocked and not just hidden behind
        // Box.
        support::ClickAt(ui.As<UIDialog>() ? Vector2{640, 360} : Vector2{100, 100});
        return *clicked;
    }

    static bool DiaryHas(std::string_view text) { return RD::GetLog().value_or("").find(text) != std::string::npos; }

    Handle<engine::SceneObject> root;
};

TEST_F(ManagerTest, LoadsPlacesAndSwitchesScreens) {
    const auto home = UIManager::OpenHome();
    ASSERT_TRUE(home);
    EXPECT_THAT(Told(), ElementsAre("open -", "visible Home"));
    EXPECT_EQ(home->FindComponent<engine::ui::RectangleTransform>()->Size(), (Vector2{1920, 1080}));
    EXPECT_EQ(home->minSortingOrder(), 7);

    const auto step = [](std::string what) {
        return
            [what](const Handle<UIBase>&, const base::Values& args) { told.push_back(what + args.at(0).ToString()); };
    };
    EXPECT_FALSE(UIManager::Open("main", "Shop", {}, step("pre"), step("post"), {1}));
    RunUntil([&] { return UIManager::currentUI() != home; });
    EXPECT_THAT(Told(), ElementsAre("open -", "pre1", "close Home", "visible Shop", "post1"));
    // Shop is already the current screen: it is returned at once and the two callbacks run, but
    // nothing is opened, closed or announced.
    const auto shop = UIManager::Open("main", "Shop", {}, step("pre"), step("post"), {2});
    EXPECT_THAT(Told(), ElementsAre("pre2", "post2"));

    // One returns to the shop by its link and the other by its template, so the shop stays.
    for (const auto& [name, parent] : {std::pair{"Map", shop}, {"Item", nullptr}}) {
        Open(name, parent);
        EXPECT_FALSE(TakesClicks(shop));
        Told();
        UIManager::CloseUI();
        EXPECT_THAT(Told(), ElementsAre(Format("close {0}", name), "open Shop", "visible Shop"));
        EXPECT_TRUE(TakesClicks(shop));
    }

    // Given Map as parent, Item no longer leads back to Shop, and the shop is destroyed; the
    // handle then tests false.
    Open("Item", Open("Map"));
    EXPECT_FALSE(shop);
    Told();
    UIManager::ReturnToHome();
    EXPECT_THAT(Told(), ElementsAre("close Item", "open Home", "visible Home"));
    EXPECT_THAT(Names(UIManager::uiCaches()), ElementsAre("Home"));

    Open("Map");
    UIManager::CloseUI();
    EXPECT_EQ(UIManager::currentUI(), home);
    UIManager::CloseUI(false);
    EXPECT_FALSE(UIManager::currentUI());
    EXPECT_EQ(UIManager::root(), home);
}

TEST_F(ManagerTest, EmptiesItsCaches) {
    const auto map = Open("Map", Open("Item", Open("Shop")));
    OpenDialog("Hint");
    // Item is in the domain Shop and Hint in the domain Item, so both go. Shop has no domain in
    // its own template, and Map has none either, although it was opened on Item.
    UIManager::RemoveDomain("Shop");
    EXPECT_THAT(Names(UIManager::uiCaches()), ElementsAre("Shop", "Map"));
    EXPECT_THAT(Names(UIManager::dialogCaches()), ElementsAre());
    EXPECT_TRUE(TakesClicks(map));

    OpenDialog("Kept");
    // Forget keeps just the current screen and drops even a dialog marked dontDestroy.
    UIManager::Forget();
    EXPECT_THAT(Names(UIManager::uiCaches()), ElementsAre("Map"));
    EXPECT_THAT(Names(UIManager::dialogCaches()), ElementsAre());

    map->ForceClose();
    // OpenInternal loads within the call. After ForceClose it makes a new object, and the next
    // call finds that one in the cache.
    const auto second = UIManager::OpenInternal("main", "Map");
    EXPECT_NE(second, map);
    EXPECT_EQ(UIManager::OpenInternal("main", "Map"), second);
    EXPECT_FALSE(UIManager::RemoveFromCache("Shop"));

    UIManager::instance->destroyMode = UIManager::DestroyMode::NotDestroy;
    Open("Shop");
    UIManager::OpenHome();
    EXPECT_THAT(Names(UIManager::uiCaches()), ElementsAre("Shop", "Home"));
    UIManager::Reset();
    Step();
    EXPECT_EQ(UIManager::depth(), 0);
    EXPECT_TRUE(root->GetTransform().Children().empty());
}

TEST_F(ManagerTest, ClosesDialogsBackAlongTheirChain) {
    const auto home = UIManager::OpenHome();
    const auto a = OpenDialog("A", home);
    Told();
    // Opened on A in the plain way, Kept hides A, and closing it brings A back through open and
    // visible.
    OpenDialog("Kept", a);
    EXPECT_THAT(Told(), ElementsAre("open -", "hide A", "visible Kept"));
    UIManager::CloseDialog();
    EXPECT_THAT(Told(), ElementsAre("close Kept", "hide Kept", "open A", "visible A"));

    // Opened additively, Kept leaves A in view but out of reach, so A gets no hide or open of its
    // own.
    UIManager::OpenDialogAdditive("main", "Kept", a);
    EXPECT_TRUE(a->visible());
    EXPECT_FALSE(a->interactable());
    UIManager::CloseDialog();
    EXPECT_THAT(Told(), ElementsAre("open Kept", "visible Kept", "close Kept", "hide Kept"));
    EXPECT_TRUE(TakesClicks(a));
    EXPECT_FALSE(TakesClicks(home));

    const auto firm = OpenDialog("Firm", a);
    Told();
    UIManager::OpenDialog("main", "Kept");
    UIManager::CloseDialog();
    EXPECT_THAT(Told(), ElementsAre());
    // CloseAllDialogs takes A from beneath Firm but leaves Firm, which is not interruptible and
    // yields to CloseDialog(true).
    UIManager::CloseAllDialogs();
    EXPECT_THAT(Told(), ElementsAre("close A"));
    EXPECT_EQ(UIManager::currentDialog(), firm);
    UIManager::CloseDialog(true);
    EXPECT_FALSE(UIManager::currentDialog());

    const auto kept = OpenDialog("Kept");
    // Kept is opened on B, which was opened on Kept, so the parents form a circle. Closing them
    // all must end, with each told once.
    OpenDialog("Kept", OpenDialog("B", kept));
    Told();
    UIManager::CloseAllDialogs();
    EXPECT_THAT(Told(), ElementsAre("close Kept", "close B"));
}

TEST_F(ManagerTest, TheScreenTakesClicksAgainHoweverTheLastDialogGoes) {
    const std::pair<const char*, void (*)()> endings[] = {
        {"CloseDialog", [] { UIManager::CloseDialog(); }},
        {"CloseAllDialogs", [] { UIManager::CloseAllDialogs(); }},
        {"ReturnToHome", [] { UIManager::ReturnToHome(); }},
        {"Forget", [] { UIManager::Forget(); }},
        {"RemoveFromCache", [] { UIManager::RemoveFromCache(UIManager::currentDialog()); }},
        {"ForceClose", [] { UIManager::currentDialog()->ForceClose(); }},
        {"hidden meanwhile",
         [] {
             // Map covers home while the dialog is still up. Closing the dialog and then Map must
             // leave home free, not still blocked from the time it was hidden.
             UIManager::OpenInternal("main", "Map");
             EXPECT_FALSE(TakesClicks(UIManager::currentUI()));
             UIManager::CloseDialog();
             UIManager::CloseUI();
         }},
    };
    const auto home = UIManager::OpenHome();
    for (const auto& [name, end] : endings) {
        OpenDialog("A", home);
        EXPECT_FALSE(TakesClicks(home)) << name;
        end();
        EXPECT_TRUE(TakesClicks(home)) << name;
    }

    const auto kept = OpenDialog("Kept");
    // A on top makes Kept unreachable; after both have gone, Kept comes from the cache and has to
    // take clicks again.
    OpenDialog("A", kept, &UIManager::OpenDialogAdditive);
    UIManager::ReturnToHome();
    EXPECT_FALSE(kept->visible());
    EXPECT_TRUE(TakesClicks(OpenDialog("Kept")));
}

TEST_F(ManagerTest, AFailedLoadGoesToTheDiaryAndLeavesTheScreenWorking) {
    // Deleting the file makes lost fail although it was packed, unlike unknown, which has no
    // bundle at all.
    base::DeleteFile(BuiltinFileOf(BasePath("FolderGameUI/lost")));
    const auto home = UIManager::OpenHome();
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"lost", "Lost", "加载失败 lost/Lost"},
        {"unknown", "X", "加载失败 unknown/X"},
        {"main", "Words", "资源不是SceneObject类型 main/Words"},
        {"main", "Map", "获取Dialog组件失败 main/Map"}};
    for (const auto& [bundle, asset, text] : cases) {
        UIManager::OpenDialog(bundle, asset, home);
        RunUntil([&] { return DiaryHas(text); });
        // home was passed as the parent of a dialog that did not come, so it must not stay
        // blocked.
        EXPECT_TRUE(home->interactable()) << text;
    }

    EXPECT_FALSE(UIManager::OpenInternal("main", "Bare"));
    EXPECT_TRUE(DiaryHas("获取UI组件失败 main/Bare"));
    UIManager::HomeAsset.clear();
    EXPECT_FALSE(UIManager::OpenHome());
    EXPECT_EQ(UIManager::currentUI(), home);

    engine::DestroyImmediate(root);
    UIManager::OpenDialog("main", "A", UIManager::currentUI());
    EXPECT_TRUE(DiaryHas("OpenDialog: there is no UIManager"));
}

TEST_F(ManagerTest, CallbacksMayCloseWhatIsOpening) {
    const auto home = UIManager::OpenHome();
    bool closed = false;
    // Removing the screen in the callback before opening must stop the rest: the later callback
    // does not run, and home, not yet closed at that point, stays current.
    const auto close = [&](const Handle<UIBase>& ui, const base::Values&) { closed = UIManager::RemoveFromCache(ui); };
    const auto never = [](const Handle<UIBase>&, const base::Values&) { ADD_FAILURE(); };
    UIManager::Open("main", "Shop", {}, close, never);
    // The exchange resets closed, so that the wait for the dialog does not end on the screen's
    // result.
    RunUntil([&] { return std::exchange(closed, false); });
    UIManager::OpenDialog("main", "A", {}, close, never);
    RunUntil([&] { return closed; });
    EXPECT_EQ(UIManager::currentUI(), home);
    EXPECT_TRUE(TakesClicks(home));
}

TEST_F(ManagerTest, ATouchAnywhereClosesADialogThatCanBeInterrupted) {
    for (const auto& [name, stays] : {std::pair{"Hint", false}, {"Firm", true}}) {
        const auto dialog = OpenDialog(name);
        Step();
        support::ClickAt({5, 5});
        Step();
        EXPECT_EQ(static_cast<bool>(dialog), stays) << name;
    }
}

TEST_F(ManagerTest, ACachedDialogIsNotClosedByTheTouchesThatClosedAndOpenedIt) {
    using enum engine::ui::TouchPhase;
    const auto home = UIManager::OpenHome();
    const auto hint = OpenDialog("KeptHint");
    home->FindComponent<engine::ui::Button>()->onClick += [] { UIManager::OpenDialog("main", "KeptHint"); };
    hint->Owner().FindComponentBelow<engine::ui::Button>()->onClick += [] { UIManager::CloseDialog(); };
    Step();
    for (const auto phase : {Began, Ended}) support::Send(engine::ui::Touch{0, {640, 360}, phase});
    Step();
    ASSERT_FALSE(UIManager::currentDialog());

    // The first click lands on home's button and opens the dialog, and must not count as a touch
    // that closes it. The second closes it and must not open it again.
    for (const bool open : {true, false}) {
        support::ClickAt({100, 100});
        Step(2);
        EXPECT_EQ(hint->visible(), open);
    }
}

TEST_F(ManagerTest, FitsTheCanvasToTheScreen) {
    const struct {
        std::string fields;
        Vector2 screen;
        // Taken off both sides: 2400 - 2 * 200 = 2000. On 1440, an inset of 72 leaves 1296 pixels,
        // which at a scale of 0.75 are 1728 units.
        float inset;
        Vector2 size;
        // At 1 the height sets the scale and at 0 the width: a screen 1440 wide gives 1440 / 1920
        // = 0.75, so its 1080 pixels of height are 1440 units.
        float match;
        float fieldOfView;
    } cases[] = {
        {"fit: Fill", {2400, 1080}, 0, {2400, 1080}, 1, 40},
        {"fit: Fill", {1440, 1080}, 0, {1920, 1440}, 0, 40},
        {"", {2400, 1080}, 0, {1920, 1080}, 1, 40},
        {"", {1836, 1080}, 0, {1920, 1080}, 1, 40},
        {"", {1440, 1080}, 0, {1920, 1440}, 0, 50},
        {"fit: HorizontalConstraint, param1: 2", {2400, 1080}, 0, {2160, 1080}, 1, 40},
        {"fit: HorizontalConstraint, param1: 2", {2400, 1080}, 200, {2000, 1080}, 1, 40},
        {"fit: HorizontalConstraint, param1: 2", {1440, 1080}, 0, {1920, 1440}, 0, 50},
        {"fit: HorizontalConstraint, param1: 2", {1440, 1080}, 72, {1728, 1440}, 0, 50},
        {"fit: MinMaxAspectRatio, param1: 1.5, param2: 2", {2400, 1080}, 0, {2160, 1080}, 1, 40},
        {"fit: MinMaxAspectRatio, param1: 1.5, param2: 2", {1440, 1080}, 72, {1728, 972}, 0, 40},
        {"fit: MinMaxAspectRatio, param1: 2, param2: 3", {2160, 1080}, 0, {1920, 1080}, 0, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("{0} on {1} less {2}", c.fields, c.screen, c.inset));
        engine::ui::Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        // Without an inset, the usable area is left unmeasured.
        DeviceInfo::minPosition = {c.inset, 0};
        DeviceInfo::maxPosition = c.inset > 0 ? c.screen - DeviceInfo::minPosition : Vector2{};
        DeviceInfo::screenSize = DeviceInfo::maxPosition - DeviceInfo::minPosition;
        // The manager fits itself while it is being made, so the screen and the usable area are
        // set beforehand.
        CreateManager(c.fields);
        if (UIManager::instance->fit == UIManager::Fit::HorizontalConstraint)
            UIManager::instance->HorizontalConstraint();

        EXPECT_LT(Distance(UIManager::size, c.size), 0.01f) << base::ToText(UIManager::size);
        EXPECT_EQ(UIManager::canvasScaler()->match, c.match);
        EXPECT_NEAR(UIManager::mainCamera()->fieldOfView, c.fieldOfView, 0.001);
    }

    const auto sized =
        engine::Instantiate(engine::ReadTemplate({"sized.yaml", "{RectangleTransform: , UIScaler: , UISizer: }"}));
    // The last case is still in force: 2160 / 1920 = 1.125.
    EXPECT_EQ(sized->GetTransform().LocalScale(), (engine::Vector3{1.125f, 1.125f, 1}));
    EXPECT_EQ(sized->FindComponent<engine::ui::RectangleTransform>()->Size(), UIManager::size);
}

TEST_F(ManagerTest, AFittedScreenIsDrawnAndHitWhereItShouldBe) {
    // The scale is in pixels to a unit, and the width is that of the picture.
    const std::tuple<std::string, int, float, float> cases[] = {
        {"Fill", 1440, 0.75f, 1440},
        {"Fill", 2400, 1, 2400},
        {"VerticalFree", 1440, 0.75f, 1440},
        {"VerticalFree", 2400, 1, 1920},
        {"HorizontalConstraint, param1: 2", 1440, 0.75f, 1440},
        {"HorizontalConstraint, param1: 2", 2400, 1, 2160},
        {"MinMaxAspectRatio, param1: 1.5, param2: 2", 1440, 0.75f, 1440},
        {"MinMaxAspectRatio, param1: 1.5, param2: 2", 2400, 1, 2160}};
    for (const auto& [fit, screenWidth, scale, width] : cases) {
        SCOPED_TRACE(Format("{0} on {1}", fit, screenWidth));
        engine::ui::Screen::SetSize(screenWidth, 1080);
        CreateManager("fit: " + fit);
        const auto gallery = UIManager::OpenInternal("art", "Gallery");
        // The long text overflows by 600 - 400 = 200 units, which at 4000 per second takes 0.05 s
        // after the wait of 0.1 s, so at 0.2 s it rests at its end.
        Advance(0.2);

        const Vector2 center = engine::ui::Screen::Size() / 2;
        const auto picture = engine::ui::Screen::Capture();
        const auto at = [&](float x, float y) {
            // Canvas units become pixels here; y is subtracted because the picture's rows run
            // downwards.
            return picture->At(static_cast<int>(center.x + x * scale), static_cast<int>(center.y - y * scale));
        };
        const auto hasBar = [&](float x, float y) {
            // The glyph is one flat stroke that fills little of its line's height, so a strip of
            // 150 units is searched for it.
            for (int offset = -75; offset < 75; ++offset) {
                if (at(x, y + static_cast<float>(offset)).g > 200) return true;
            }
            return false;
        };
        const float edge = width / 2 / scale - 4;
        EXPECT_GT(at(-edge, 0).r, 250);
        EXPECT_GT(at(edge, 0).b, 250);
        // Spacing 200 at size 100 pushes the glyph centres from 50 out to 150 on either side,
        // leaving the middle bare.
        EXPECT_TRUE(hasBar(-150, 300) && !hasBar(-50, 300) && hasBar(150, 300));
        // Scrolled by 200, the text covers -400 to 200 instead of -200 to 400.
        EXPECT_TRUE(hasBar(-350, -300) && !hasBar(250, -300));

        int clicks = 0;
        gallery->Owner().FindComponentBelow<engine::ui::Button>()->onClick += [&clicks] { ++clicks; };
        // The ring is 200 in radius and 50 thick, so its band runs from 150 to 200. Its white has
        // green 255, and the gradient from red to blue behind it has none.
        for (const auto& [x, onBand] : {std::pair{140.0f, false}, {175.0f, true}}) {
            support::ClickAt(center + Vector2{x * scale, 5});
            EXPECT_EQ(clicks, onBand);
            EXPECT_EQ(at(x, 5).g, onBand ? 255 : 0);
        }
    }
}

}  // namespace
}  // namespace lumbra::Framework::UI
