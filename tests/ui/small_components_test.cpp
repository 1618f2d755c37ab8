/*
 * Checks small UI components by building little scenes from inline scene text and watching their
 * effects on neighbouring objects. Add returns the requested component of the new object, the test
 * changes it or calls it, and Step or Advance lets frames pass before the outcome is read. Where
 * order matters, callbacks append words to one string, so a single comparison covers which calls
 * came, how often and in what sequence. Several scenes contain a null entry or an unwired
 * component on purpose, and these must be passed over quietly.
 */
#include <gmock/gmock.h>

#include "base/reflection/type_builder.h"
#include "engine/loop/time.h"
#include "support/ui/widget_test.h"
#include "ui/components/animator_state_events.h"
#include "ui/components/behaviour_extended.h"
#include "ui/components/change_mesh_renderer_order.h"
#include "ui/components/event_handlers.h"
#include "ui/components/frame_sequence.h"
#include "ui/components/render_camera_to_image.h"
#include "ui/components/slider_text.h"
#include "ui/components/timeline_util.h"

namespace lumbra {
namespace {

using engine::RenderTexture;
using SmallComponents = support::WidgetTest;

// Invoke finds its target by name, so Ring has to be listed in Reflect; the base type is listed as
// well. Each call appends to heard, which keeps both number and order of the calls.
struct Bell : UtilityLibs::BehaviourExtended {
    std::string heard;
    void Ring(const std::string& sound) { heard += sound; }
    static void Reflect(base::TypeBuilder<Bell>& type) { type.Base<BehaviourExtended>().Method<&Bell::Ring>("Ring"); }
};

TEST_F(SmallComponents, DisablingEndsARepeatedCallButNotASingleOne) {
    base::Register<Bell>("Bell");
    auto& bell = Add<Bell>("{Bell: {}}");
    bell.Invoke("Ring", {"now "});
    bell.Invoke("Ring", 2, {"once "});
    // The repeated call is due at 1 and 1.5 seconds, so it rings twice before the component is
    // disabled at 1.7. The single call is due at 2, while the component is disabled, and must
    // still be heard.
    bell.InvokeRepeating("Ring", 1, 0.5f, {"again "});
    Advance(1.7);
    bell.SetEnabled(false);
    Advance(0.5);
    bell.SetEnabled(true);
    // These two seconds would leave room for several more rings if enabling the component brought
    // the repeated call back.
    Advance(2);
    EXPECT_EQ(bell.heard, "now again again once ");
}

// Writes each state callback down in order. Entry and exit also record the state's name, so a
// callback for the wrong state would show.
struct StateDiary : UtilityLibs::AnimatorStateEventListener {
    using Info = engine::AnimatorStateInfo;
    std::string story;
    void OnStateEnter(engine::Animator&, const Info& state, int) override { story += "+" + state.name; }
    void OnStateUpdate(engine::Animator&, const Info&, int) override { story += " update"; }
    void OnStateExit(engine::Animator&, const Info& state, int) override { story += " -" + state.name; }
    void OnStateMove(engine::Animator&, const Info&, int) override { story += " move"; }
    void OnStateIK(engine::Animator&, const Info&, int) override { story += " ik"; }
};

TEST_F(SmallComponents, AnAdaptorServesTheListenerThatWasThereAtEntry) {
    auto& animator = Add<engine::Animator>(R"({Animator: {states: [
        {name: Idle, transitions: [[play, true, Run]], behaviours: [!AnimatorStateEventAdaptor {}]},
        {name: Run, transitions: [[play, false, End]], behaviours: [!AnimatorStateEventAdaptor {}]},
        {name: End}]}})");
    // Idle is entered in this step, before the diary exists. Its adaptor therefore has no
    // listener, and neither its updates nor its exit appear in the story, although the diary is
    // present by then.
    Step();
    const auto diary = animator.Owner().AddComponent<StateDiary>();
    // The first pass stays in Idle, the second moves to Run and the third to End. End has no
    // adaptor, so the story closes with the exit from Run.
    for (const bool play : {false, true, false}) {
        animator.SetBool(engine::Animator::ParameterId("play"), play);
        Step();
    }
    EXPECT_EQ(diary->story, "+Run update move ik -Run");
}

TEST_F(SmallComponents, MutingReachesARunningTimelineOnlyByARebuild) {
    using enum engine::TrackBinding;
    auto& director = Add<engine::TimelineDirector>("{TimelineDirector: {}}");
    // There is no timeline yet, and the call must cope with that.
    Framework::TimelineUtil::AudioMuted(&director, true, true);
    director.timeline = std::make_shared<engine::Timeline>();
    director.timeline->duration = 1;
    director.timeline->tracks = {{"voice", {Animator, AudioSource}}, {"walk", {Animator}}};
    director.Play();

    // With the last argument false the running graph is left alone and still holds both tracks.
    // The later call with true rebuilds it, and the track bound to an AudioSource drops out.
    Framework::TimelineUtil::AudioMuted(&director, true, false);
    EXPECT_EQ(director.Graph().size(), 2u);
    // The null handle comes first, so the director behind it is reached only if the loop skips the
    // null instead of stopping.
    const base::Handle<engine::TimelineDirector> directors[] = {nullptr, &director};
    Framework::TimelineUtil::AudioMuted(directors, true, true);
    EXPECT_THAT(director.Graph(), testing::ElementsAre(testing::Field(&engine::TimelineTrack::name, "walk")));
    // The duration is 1, so 1.1 seconds show that the rebuilt graph still runs to its end.
    Advance(1.1);
    EXPECT_FALSE(director.IsPlaying());
}

TEST_F(SmallComponents, AFlipBookWrapsAndRestartsWhenEnabled) {
    // With the scale at zero, game time stands still; the pages can turn only on unscaled time.
    engine::Time::SetScale(0);
    auto& book = Add<Framework::FrameSequence>("{Image: {}, FrameSequence: {interval: 1}}");
    const auto image = book.FindComponent<engine::ui::Image>();
    // Half an interval passes with no sprites, which must neither fail nor spoil the sequence that
    // follows.
    Advance(0.5);
    for (int i = 0; i < 3; ++i) book.sprites.emplace_back(std::make_shared<engine::Sprite>());
    // Three sprites and four turns: the last turn wraps from index 2 back to 0.
    for (const int index : {0, 1, 2, 0}) {
        Advance(1);
        EXPECT_EQ(image->GetSprite(), book.sprites[index]);
    }
    EXPECT_FALSE(image->raycastTarget);

    book.SetEnabled(false);
    Advance(1);
    book.SetEnabled(true);
    // Sprite 0 was showing before the pause. Had the time spent disabled counted, 1.9 seconds
    // would have turned the page; counted afresh, 0.9 is still short of the interval of 1.
    Advance(0.9);
    EXPECT_EQ(image->GetSprite(), book.sprites[0]);
}

TEST_F(SmallComponents, ACamerasImageFillsATextureAndOnlyATemporaryOneIsReleased) {
    for (const bool authored : {false, true}) {
        // The component starts disabled so that the replacement texture can be set before enabling
        // makes it choose one.
        auto& copier = Add<UtilityLibs::RenderCameraToImage>(
            "{Camera: {background: blue}, RawImage: {}, RenderCameraToImage: {enabled: false, rawImage: ., rtSize: [8, "
            "4]}}");
        if (authored) copier.replacement = std::make_shared<RenderTexture>(8, 4);
        copier.SetEnabled(true);
        Step();
        // The image is fetched now because it is still needed after the copier that refers to it
        // is destroyed.
        const auto image = copier.rawImage;
        const auto texture = image->GetTexture();
        // In a texture of 8 by 4, pixel (7, 3) is the far corner, so blue there means the camera
        // filled the full size.
        EXPECT_EQ(texture->At(7, 3), (engine::Pixel{0, 0, 255, 255}));

        engine::DestroyImmediate(&copier);
        EXPECT_FALSE(image->GetTexture());
        // Asking the pool for the same size hands back the same texture only if it was released.
        // An authored texture must not turn up there, as its owner may still use it.
        EXPECT_EQ(RenderTexture::TakeTemporary(8, 4) == texture, !authored);
    }
    // Without a RawImage to fill, the component merely has to get through a frame.
    Add<engine::Camera>("{Camera: {}, RenderCameraToImage: {}}");
    Step();
}

TEST_F(SmallComponents, ASlidersLabelFollowsItsChanges) {
    // The second SliderText has neither slider nor text and must not disturb the first.
    auto& label =
        Add<SliderText>("{Slider: {}, Text: {text: unset}, SliderText: [{slider: ., text: ., Format: '{0:F1}x'}, {}]}");
    Step();
    EXPECT_EQ(label.text->GetText(), "unset");
    label.slider->SetValue(0.25f);
    // 0.25 is exact in binary, so this is a true tie: F1 rounds it away from zero to 0.3, where
    // rounding to even would give 0.2.
    EXPECT_EQ(label.text->GetText(), "0.3x");
}

TEST_F(SmallComponents, ACanvasWithoutACameraGetsTheTaggedOne) {
    Add<engine::Camera>("{name: Main, tag: MainCamera, Camera: {}}");
    Add<engine::Camera>("{tag: UnTagged, Camera: {}}");
    auto& bare = Add<engine::ui::Canvas>("{Canvas: {}, AutoSetCanvasCamera: {}}");
    // A camera with the tag UnTagged does exist, yet naming that tag leaves the canvas without
    // one.
    auto& optedOut = Add<engine::ui::Canvas>("{Canvas: {}, AutoSetCanvasCamera: {cameraTag: UnTagged}}");
    auto& served = Add<engine::ui::Canvas>("{name: Own, Camera: {}, Canvas: {camera: .}, AutoSetCanvasCamera: {}}");
    Step();
    EXPECT_EQ(bare.WorldCamera()->Name(), "Main");
    EXPECT_FALSE(optedOut.WorldCamera());
    EXPECT_EQ(served.WorldCamera()->Name(), "Own");
}

TEST_F(SmallComponents, RenderersGetTheirOrderAtCreation) {
    // No Step is taken: the order must be set as soon as the object is created, and the null entry
    // before the renderer must be skipped.
    EXPECT_EQ(
        Add<engine::Renderer>("{MeshRenderer: {}, ChangeMeshRendererOrder: {bgRender: [null, .], sortingOrder: 7}}")
            .sortingOrder,
        7);
}

TEST_F(SmallComponents, HandlersChainFromLifeStepsThroughAToggleToCode) {
    // The object starts inactive so that the code listeners below are attached before the first
    // enabling. The anchor flip gives OnEnableEvent and OnDisableEvent the same call to OnToggle,
    // so enabling switches the toggle on and disabling switches it off.
    auto& toggle = Add<ToggleEventHandler>(R"({active: false, InvokeToCodeEventHandler: {},
        ToggleEventHandler: {OnToggleOffEvent: [{target: '.:InvokeToCodeEventHandler', method: Invoke}]},
        BehaviourEventHandler: {OnEnableEvent: &flip [{target: '.:ToggleEventHandler', method: OnToggle}], OnDisableEvent: *flip}})");
    std::string story;
    toggle.OnToggleOnEvent += [&] { story += "on "; };
    toggle.FindComponent<InvokeToCodeEventHandler>()->OnInvoke = [&] { story += "off "; };
    const auto life = toggle.FindComponent<BehaviourEventHandler>();
    life->OnStartEvent += [&] { story += "start "; };
    life->OnDestroyEvent += [&] { story += "destroy"; };

    toggle.Owner().SetActive(true);
    Step();
    // Destroying the component disables it first, which toggles to off and runs Invoke on the code
    // handler; the destroy event comes after that.
    engine::DestroyImmediate(life);
    EXPECT_EQ(story, "on start off destroy");
}

}  // namespace
}  // namespace lumbra
