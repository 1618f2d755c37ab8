/*
 * Drives buttons, toggles, sliders, scroll views and focusable fields with injected input and
 * checks the events, sprites and positions that result. The fixture makes a canvas, then a test
 * hangs controls on it, sends pointer, key or touch changes and compares what was recorded.
 * Controls at the default position lie around `centre`, so raw screen points can hit or miss them.
 * `clicks` is shared by the buttons that AddButton makes, so its expected values are running
 * totals within one test.
 */
#include <cmath>

#include "base/exception.h"
#include "base/reflection/type_builder.h"
#include "engine/data/data_file.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/image.h"
#include "support/engine/engine_test.h"
#include "support/engine/ui_driver.h"

namespace engine::ui {
namespace {

using namespace support;

class ControlsTest : public EngineTest {
protected:
    // The Image goes on first and the control joins it on the same owner, so the control has a
    // graphic that the pointer can hit.
    template <class T>
    T& AddControl(const Component& parent, Vector2 position = {}, Vector2 size = {100, 100}) {
        return *AddElement<Image>(parent, position, size).Owner().AddComponent<T>();
    }

    Button& AddButton(const Component& parent, Vector2 position = {}) {
        Button& button = AddControl<Button>(parent, position);
        button.onClick += [this] { ++clicks; };
        return button;
    }

    // The base class is built before its derived members, so MakeCanvas runs after the EngineTest
    // constructor.
    Canvas& canvas = MakeCanvas();
    const Vector2 centre{640, 360};
    int clicks = 0;
};

TEST_F(ControlsTest, AClickIsAPressAndAReleaseOnAUsableButton) {
    Button& button = AddButton(canvas);
    Click(AddElement<Image>(button, {200, 0}));
    EXPECT_EQ(clicks, 1) << "a child's graphic counts as the button's";
    // The button reaches 50 units to each side of the centre, so a release 40 to the right is
    // still on it and counts.
    Drag(centre, centre + Vector2{40, 0});
    EXPECT_EQ(clicks, 2);

    // Pressing inside and releasing outside is no click, nor is the reverse. The two disabled
    // clicks below add nothing either, whether the button itself or a CanvasGroup above it is
    // switched off, so the total stays 2.
    Drag(centre, {10, 10});
    Drag({10, 10}, centre);
    button.SetInteractable(false);
    Click(button);
    button.SetInteractable(true);
    canvas.Owner().AddComponent<CanvasGroup>()->interactable = false;
    Click(button);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, AHandlerMayFailOrDestroyItsButton) {
    Button& button = AddButton(canvas);
    // The button is destroyed while its own event is still running, and the handler then throws.
    // The second click finds no button, which leaves one count and one collected exception.
    button.onClick += [&] {
        DestroyImmediate(&button.Owner());
        throw base::IoError("broken");
    };
    Input::InjectClick(centre);
    ClickAt(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(TakeExceptions().size(), 1);
}

TEST_F(ControlsTest, AButtonShowsItsState) {
    Button& button = AddButton(canvas);
    Image& image = *button.TargetImage();
    // Each call makes a new sprite, so the states can be told apart by comparing handles.
    const auto makeSprite = [] { return Handle(std::make_shared<Sprite>(std::make_shared<Texture>(1, 1))); };
    image.SetSprite(makeSprite());
    button.sprites = {.highlighted = makeSprite(), .pressed = makeSprite(), .disabled = makeSprite()};
    button.transition = Transition::SpriteSwap;

    Send(MouseMove{centre});
    EXPECT_EQ(image.ShownSprite(), button.sprites.highlighted);
    Send(KeyChange{Key::MouseLeft, true});
    EXPECT_EQ(image.ShownSprite(), button.sprites.pressed);
    Send(KeyChange{Key::MouseLeft, false});
    Send(MouseMove{{1, 1}});
    EXPECT_EQ(image.ShownSprite(), image.GetSprite());
    button.SetInteractable(false);
    // The state changed without any input, so a frame has to pass before the shown sprite is read.
    Step();
    EXPECT_EQ(image.ShownSprite(), button.sprites.disabled);

    button.transition = Transition::Tint;
    Step();
    EXPECT_EQ(image.StateTint(), button.tints.disabled);
}

TEST_F(ControlsTest, SceneDataBindsEventsToMethods) {
    struct Recorder : Component {
        void Ping() { calls += "ping "; }
        void Take(bool value) { calls += value ? "on " : "off "; }
        void Say(const std::string& word) { calls += word + " "; }
        std::string calls;
    };
    // Scene data names its component and methods as text, so the type must be registered before
    // the template is instantiated. `type` is a generic parameter, hence the `template` keyword
    // before its member templates.
    base::Register<Recorder>("Recorder", [](auto& type) {
        type.template Base<Component>().template Method<&Recorder::Ping>("Ping");
        type.template Method<&Recorder::Take>("Take").template Method<&Recorder::Say>("Say");
    });
    // The bindings cover a method without parameters, a missing one, one that takes the event's
    // own value and one that takes a fixed argument from the data. The missing one is reported on
    // the console and the bindings after it still run.
    const auto box = Instantiate(ReadTemplate({"box.yaml", R"(
        Recorder:
        Image:
        Toggle:
          checkMark: ./Mark
          onValueChanged:
            - {target: ".:Recorder", method: Ping}
            - {target: ".:Recorder", method: Gone}
            - {target: ".:Recorder", method: Take}
            - {target: ".:Recorder", method: Say, argument: hello}
        children: [{name: Mark, Image: {color: red}}])"}),
                                 &canvas.Rectangle());
    Toggle& toggle = *box->FindComponent<Toggle>();
    std::string& calls = box->FindComponent<Recorder>()->calls;
    toggle.onValueChanged += [&](bool) { calls += "code "; };

    Click(toggle);
    // The click has already turned the toggle on, so setting the same value raises no second
    // event.
    toggle.SetIsOn(true);
    EXPECT_EQ(calls, "ping on hello code ");
    EXPECT_TRUE(ConsoleHas("no method 'Gone'"));
    EXPECT_EQ(toggle.checkMark->StateTint().a, 1);

    // Clear drops the listener added in code but keeps those bound by the data: "code" is gone
    // from the second round while "ping off hello" still arrives.
    toggle.onValueChanged.Clear();
    Click(toggle);
    EXPECT_EQ(calls, "ping on hello code ping off hello ");
    EXPECT_EQ(toggle.checkMark->StateTint().a, 0);
}

TEST_F(ControlsTest, ASliderFollowsItsValueAndThePointer) {
    Slider& slider = AddControl<Slider>(canvas, {}, {200, 20});
    slider.fillPart = &AddRectangle(slider, {}, {});
    slider.minValue = 10;
    slider.maxValue = 20;
    std::vector<float> values;
    slider.onValueChanged += [&](float value) { values.push_back(value); };

    // On the range 10 to 20, 12.5 is a quarter of the way, so the fill is 0.25 * 200 = 50 wide.
    // NAN is ignored and raises no event.
    slider.SetValue(12.5f);
    slider.SetValue(NAN);
    EXPECT_EQ(slider.fillPart->Size(), (Vector2{50, 20}));
    // The press at the middle gives 15, and the pointer then leaves past the right end, which
    // gives the maximum of 20. SetValue(99) is clamped to 20 as well, so nothing changes and no
    // event follows.
    Drag(centre, {1200, 100});
    slider.SetValue(99);
    slider.SetInteractable(false);
    ClickAt(centre);
    EXPECT_EQ(values, (std::vector<float>{12.5f, 15, 20}));
}

TEST_F(ControlsTest, AScrollViewMovesFittedContentWithinItsEdges) {
    ScrollView& view = AddControl<ScrollView>(canvas, {}, {200, 100});
    Image& content = AddElement<Image>(view);
    content.SetSprite(std::make_shared<Sprite>(std::make_shared<Texture>(1, 500)));
    // Anchored and pivoted at the top edge, the content has an anchored y equal to the distance
    // scrolled: 0 at the top and 500 - 100 = 400 at the bottom.
    content.Rectangle().SetAnchors({0, 1}, {1, 1});
    content.Rectangle().SetPivot({0.5f, 1});
    content.Owner().AddComponent<SizeFitter>()->vertical = true;
    view.content = &content.Rectangle();
    view.horizontal = false;

    LayoutController::Rebuild(view.Rectangle());
    EXPECT_EQ(view.content->Size().y, 500);
    EXPECT_EQ(view.NormalizedPosition(Axis::Vertical), 1);

    // The release is still over the button, which alone would count as a click, but the scroll
    // view has taken the drag. Only y follows the pointer because horizontal scrolling is off.
    Drag(CenterOf(AddButton(content, {0, 200})), centre + Vector2{30, 40});
    EXPECT_EQ(view.content->AnchoredPosition(), (Vector2{0, 40}));
    EXPECT_EQ(clicks, 0) << "dragging a list by a button does not click it";
    // One notch moves the content from 40 to 100, and 1 - 100 / 400 = 0.75. The turn by 50 the
    // other way would overshoot and stops at the top edge.
    Send(WheelTurn{{0, -1}});
    EXPECT_EQ(view.NormalizedPosition(Axis::Vertical), 0.75f);
    Send(WheelTurn{{0, 50}});
    EXPECT_EQ(view.content->AnchoredPosition().y, 0);

    view.SetNormalizedPosition(Axis::Vertical, 0);
    EXPECT_EQ(view.content->AnchoredPosition().y, 400);
    content.SetSprite(std::make_shared<Sprite>(std::make_shared<Texture>(1, 30)));
    Step();
    EXPECT_EQ(view.content->AnchoredPosition().y, 0) << "short content rests at the top";
}

TEST_F(ControlsTest, KeysAndTextGoToWhatWasPressedLast) {
    struct Field : Selectable {
        void OnFocusGained() override { seen += '['; }
        void OnFocusLost() override { seen += ']'; }
        void OnKey(Key key) override { seen += static_cast<char>(key); }
        void OnText(std::string_view text) override { seen += text; }
        void OnComposition(std::string_view) override { seen += '~'; }
        std::string seen;
    };
    Field& field = AddControl<Field>(canvas);
    // Nothing has the focus yet, so this text is lost, as is "late" after the click on empty
    // space.
    TypeText("early");
    Click(field);
    // A second click on the focused field must not take the focus away and give it back, so only
    // one '[' is recorded.
    Click(field);
    Send(KeyChange{Key::A});
    Send(KeyChange{Key::A});
    // The flag marks unfinished text, which goes to OnComposition and not to OnText.
    Send(TextEntry{"ni", true});
    TypeText("你");
    ClickAt({1, 1});
    TypeText("late");
    EXPECT_EQ(field.seen, "[aa~你]");
}

TEST_F(ControlsTest, EdgesLastOneFrame) {
    const auto fire = [] {
        return std::tuple(Input::ButtonWentDown("Fire1"), Input::ButtonHeld("Fire1"), Input::ButtonWentUp("Fire1"));
    };
    Send(KeyChange{Key::LeftControl, true});
    EXPECT_EQ(fire(), std::tuple(true, true, false));
    Send(KeyChange{Key::LeftControl, true});
    EXPECT_EQ(fire(), std::tuple(false, true, false)) << "a repeat is no edge";
    Send(KeyChange{Key::LeftControl, false});
    EXPECT_EQ(fire(), std::tuple(false, false, true));
    // Press and release fall into one frame: both edges show, yet the button no longer counts as
    // held. Fire1 answers to the left mouse button as well as to left control.
    ClickAt(centre);
    EXPECT_EQ(fire(), std::tuple(true, false, true));
    Send(KeyChange{static_cast<Key>(0x40000039)});
    EXPECT_EQ(fire(), std::tuple(false, false, false));
    EXPECT_THROW((void)Input::ButtonHeld("Fire9"), base::ArgumentError);
}

TEST_F(ControlsTest, EvenTheBriefestTouchShowsBothItsPhasesAndClicksOnce) {
    AddButton(canvas);
    using enum TouchPhase;
    // All five phases arrive before a single frame has run. They are spread over the next frames
    // so that no beginning or end is lost, while the Moved between them gets no frame of its own.
    for (const TouchPhase phase : {Began, Moved, Ended, Began, Cancelled}) Input::Inject(Touch{7, centre, phase});
    for (const TouchPhase phase : {Began, Ended, Began, Cancelled}) {
        Step();
        // This must be an ASSERT, as the next line reads the first element.
        ASSERT_EQ(Input::Touches().size(), 1);
        EXPECT_EQ(Input::Touches()[0].phase, phase);
        EXPECT_FALSE(Input::WentUp(Key::MouseLeft));
    }
    Step();
    EXPECT_TRUE(Input::Touches().empty());
    // The first touch ends and clicks, the second is cancelled and does not.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::ui
