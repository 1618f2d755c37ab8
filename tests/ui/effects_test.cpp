/*
 * Takes effects through their timelines in steps of time and checks which images are enabled, how
 * far each kind of animated piece has come, and what a video shows and reports. The fixtures build
 * an effect from YAML, keep a handle to its player and reach the pieces below it by type. A test
 * then alternates calls to the player with time that passes. Since each check starts where the
 * last one ended, inserting a step shifts all the times after it.
 */
#include <gmock/gmock.h>

#include "engine/loop/time.h"
#include "engine/math/scalar.h"
#include "engine/media/audio.h"
#include "engine/platform/device.h"
#include "framework/log/d.h"
#include "framework/log/rd.h"
#include "framework/util/util.h"
#include "support/engine/test_video.h"
#include "support/ui/widget_test.h"
#include "ui/effects/effect_helpers.h"
#include "ui/effects/particle_system_player.h"
#include "ui/effects/video_player.h"

namespace lumbra {
namespace {

using engine::kPi;
using engine::ParticleSystem;
using engine::Time;
using Framework::ParticleSystem::VideoPlayer;
using support::ColourAt;
using testing::ElementsAre;

constexpr auto kOnce = ParticleSystemMode::Once;
constexpr auto kLoop = ParticleSystemMode::Loop;

class EffectTest : public support::WidgetTest {
protected:
    void AddEffect(const std::string& yaml) { player = &Add<ParticleSystemPlayer>(yaml); }

    /// Three images, shown from 0 to 1, from 0.5 to 1.5 and from 1.8 on, in an effect of two seconds.
    void AddImages() {
        AddEffect(R"(
ParticleSystemPlayer:
  duration: 2
  nodes:
    - {duration: 1, iu: {images: [A]}}
    - {delay: 0.5, duration: 1, iu: {images: [B]}}
    - {delay: 1.8, duration: 1, iu: {images: [C]}}
children:
  - {name: A, Image: {enabled: false}}
  - {name: B, Image: {enabled: false}}
  - {name: C, Image: {enabled: false}}
)");
    }

    template <class T>
    T& Piece() {
        // Gives the first match only. Where an effect has several pieces of one type, a test has
        // to reach the others through the player's nodes.
        return *player->Owner().FindComponentBelow<T>();
    }

    std::string ShownAfter(double seconds) {
        Advance(seconds);
        std::string names;
        for (const auto& image : player->Owner().FindComponentsBelow<engine::ui::Image>()) {
            // The names of the enabled images are strung together, so "AB" means that both are
            // shown at this moment.
            if (image->IsEnabled()) names += image->Name();
        }
        return names;
    }

    Handle<ParticleSystemPlayer> player;
};

TEST_F(EffectTest, NodesStartAndStopOnTime) {
    AddImages();
    player->Play(kOnce);
    EXPECT_EQ(ShownAfter(0), "A");
    EXPECT_EQ(ShownAfter(0.6), "AB");
    EXPECT_EQ(ShownAfter(0.5), "B");
    EXPECT_EQ(ShownAfter(0.5), "");
    EXPECT_EQ(ShownAfter(0.3), "C");
    // At 2.1 s the image C is gone, although its own second would last until 2.8 s: the effect's
    // duration of two seconds ends a single play.
    EXPECT_EQ(ShownAfter(0.2), "");
    EXPECT_FALSE(player->isPlaying());

    player->Play(kLoop);
    // In a loop the nodes are not stopped at the end of their durations, so all three images stay.
    EXPECT_EQ(ShownAfter(5), "ABC");

    // The gap before a replay is real time, and the delays are not until that is asked for.
    Time::SetScale(0);
    player->Play(kLoop);
    EXPECT_EQ(ShownAfter(0.04), "");
    EXPECT_TRUE(player->isPlaying());
    // A has no delay and comes once the gap is over. B and C wait for scaled time, which stands
    // still.
    EXPECT_EQ(ShownAfter(1), "A");
    player->SetUnscaled(true);
    player->Play(kLoop);
    // In unscaled time one second is enough for B, at 0.5 s, but not for C, at 1.8 s.
    EXPECT_EQ(ShownAfter(1), "AB");

    const auto image = Handle(&Piece<engine::ui::Image>());
    // Only the player goes, while the image stays in the scene and has to be left hidden.
    engine::DestroyImmediate(player);
    EXPECT_FALSE(image->IsEnabled());
}

TEST_F(EffectTest, APauseDropsThePendingStartsAndStops) {
    AddImages();
    player->Play(kOnce);
    Advance(0.6);
    player->Pause();
    player->Resume();
    // At 0.6 s A and B were shown. Their stops at 1 and 1.5 s, the start of C and the end of the
    // effect are all dropped, and resuming does not set them again.
    EXPECT_EQ(ShownAfter(5), "AB");
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(EffectTest, EditingToolsMayChangeTheNodesWhileTimersAreSet) {
    AddImages();
    player->Play(kLoop);
    player->nodes[1]->duration = 0;
    player->Optimize();
    // The start of B was pending when its node changed, and it must no longer show the image.
    EXPECT_EQ(ShownAfter(2), "AC");
    player->Commit();
    // The duration becomes the latest end of a node, here 1.8 + 1, in place of the 2 in the YAML.
    // Doing it again after Init must not add to it.
    EXPECT_FLOAT_EQ(player->duration, 2.8f);
    player->Init();
    player->Commit();
    EXPECT_FLOAT_EQ(player->duration, 2.8f);
}

TEST_F(EffectTest, EveryKindOfPieceFollowsItsNode) {
    AddEffect(R"(
ParticleSystemPlayer:
  nodes:
    - delay: 0.5
      psu: {pss: [Run]}
      au: {animations: [Run]}
      atu: {animators: [Run]}
      sau: {sas: [Run], smrs: [Run]}
      tu: {trails: [Run]}
      tlu: {timelineDirectors: [Run]}
children:
  - name: Run
    ParticleSystem: {playOnStart: false}
    Animation: {states: [{name: Run, length: 2}]}
    Animator:
    SkeletalAnimation: {loop: true}
    MeshRenderer: {enabled: false}
    TrailRenderer:
    TimelineDirector:
)");
    auto& figure = Piece<engine::SkeletalAnimation>();
    figure.skeleton = std::make_shared<engine::Skeleton>();
    figure.skeleton->animations = {{"Run", 0.2f}};
    auto& director = Piece<engine::TimelineDirector>();
    director.timeline = std::make_shared<engine::Timeline>();
    director.timeline->duration = 10;
    const auto times = [&] {
        return std::vector<double>{Piece<ParticleSystem>().time, Piece<engine::Animation>().states[0].time,
                                   director.time};
    };
    const auto near = [](double seconds) { return testing::Each(testing::DoubleNear(seconds, 0.04)); };
    const int play = engine::Animator::ParameterId("play");

    player->Play(kLoop);
    Step();
    // Moved while the node's delay still runs, so the trail must begin with a single point and no
    // line from the old place.
    figure.GetTransform().SetLocalPosition({1, 0, 0});
    Advance(1);
    EXPECT_THAT(times(), near(0.51));
    // The skeleton's animation lasts 0.2 s and loops: 0.51 s is two rounds and 0.11 s.
    EXPECT_NEAR(figure.Track(0)->time, 0.11, 0.04);
    EXPECT_TRUE(Piece<engine::Animator>().GetBool(play));
    EXPECT_TRUE(Piece<engine::MeshRenderer>().IsEnabled());
    EXPECT_EQ(Piece<engine::TrailRenderer>().Points().size(), 1);

    player->Pause();
    player->Seek(1.5f);
    player->Seek(0.2f);
    Advance(1);
    // The first seek put the pieces at 1.5 - 0.5 = 1 s. The second goes to before the node's
    // start, which hides the figure but leaves the times alone, and the second that passes in the
    // pause adds nothing.
    EXPECT_THAT(times(), near(1));
    EXPECT_FALSE(figure.IsEnabled());
    player->Resume();
    Advance(0.5);
    EXPECT_THAT(times(), near(1.5));
    player->Seek(3.5f);
    // 3.5 - 0.5 is 3 s, but the animation stops at its length of 2.
    EXPECT_THAT(times(), ElementsAre(3, 2, 3));

    player->Pause();
    player->Stop();
    EXPECT_EQ(Piece<ParticleSystem>().GetState(), ParticleSystem::State::Stopped);
    // Stopping during a pause must undo the pause as well, or the animator would stand still in
    // its next use.
    EXPECT_EQ(Piece<engine::Animator>().speed, 1);
    EXPECT_FALSE(Piece<engine::Animator>().GetBool(play));
    EXPECT_FALSE(Piece<engine::MeshRenderer>().IsEnabled() || Piece<engine::TrailRenderer>().IsEnabled() ||
                 director.IsPlaying());

    D::SetEnable(true);
    // The Animation has no state of the new name, and the seek is expected to log that.
    figure.SetName("Walk");
    player->Seek(1);
    EXPECT_TRUE(ConsoleHas("特效animation异常"));
    // The node still lists the pieces of the destroyed object, and the stop must report each kind
    // and carry on to the next.
    engine::DestroyImmediate(&figure.Owner());
    player->Stop();
    for (const char* text : {"粒子组件", "animator", "SkeletonAnimation", "MeshRenderer", "TrailRenderer"}) {
        EXPECT_TRUE(ConsoleHas(Format("特效{0}异常", text))) << text;
    }
}

TEST_F(EffectTest, MirrorsAndReordersItsPieces) {
    AddEffect(R"(
ParticleSystemPlayer: {nodes: [{psu: {pss: [Long, Flat, Solid, Local]}, ru: {rs: ["Long:MeshRenderer"]}}]}
children:
  - {name: Long, ParticleSystem: , ParticleRenderer: {shape: Stretch, sortingOrder: 1}, MeshRenderer: {sortingOrder: 1}}
  - {name: Flat, ParticleSystem: }
  - name: Solid
    ParticleSystem:
      separateRotationAxes: true
      startRotationX: &range {mode: TwoConstants, min: 1, max: 2}
      startRotationY: *range
      startRotationZ: *range
  - {name: Local, ParticleSystem: , ParticleRenderer: {alignment: Local}}
)");
    const auto& systems = player->nodes[0]->psu->pss;
    const auto state = [&] {
        return std::vector{Piece<engine::ParticleRenderer>().lengthScale,
                           systems[1]->startRotationZ.constant,
                           systems[2]->startRotationX.max,
                           systems[2]->startRotationY.min,
                           systems[2]->startRotationZ.max,
                           systems[3]->startRotationZ.constant};
    };
    player->SetFacing(1);
    EXPECT_THAT(state(), ElementsAre(2, 0, 2, 1, 2, 0));

    player->Owner().AddComponent<InspectParticle>()->psps = {player};
    support::PressKey(engine::ui::Key::MouseRight);
    // Mirrored, the stretch changes its sign and the flat particle turns by half a circle. With
    // separate axes, x goes from 2 to -2, y from 1 to pi - 1 and z from 2 to 2 + pi. The particle
    // with local alignment stays as it is.
    EXPECT_THAT(state(), ElementsAre(-2, kPi, -2, kPi - 1, 2 + kPi, 0));
    player->SetFacing(1);
    // Facing forward again brings back the first values, so the turns do not add up.
    EXPECT_EQ(state()[0], 2);
    EXPECT_EQ(state()[1], 0);

    player->SetSortingOrder(5);
    player->SetSortingOrder(7);
    // The particle renderer counts from its authored order, 1 + 7, while the mesh renderer, listed
    // in the node, adds each call to the last: 1 + 5 + 7.
    EXPECT_EQ(Piece<engine::ParticleRenderer>().sortingOrder, 8);
    EXPECT_EQ(Piece<engine::MeshRenderer>().sortingOrder, 13);
}

TEST_F(EffectTest, DelayAndDurationShowAnObjectForAWhile) {
    auto& outer = Add<Delay>(R"(
name: Outer
Delay: {delayTime: 1}
children: [{name: Inner, Delay: {delayTime: 0.5}, Duration: {duration: 1}}]
)");
    EXPECT_TRUE(ConsoleHas("节点 Outer 未挂载Duration脚本"));
    const auto inner = outer.Owner().FindChild("Inner");
    // The inner delay starts when the outer object appears, so the inner one is shown from 1 + 0.5
    // = 1.5 s to 2.5 s. The checks fall at 1.4, 1.6, 2.4 and 2.6 s.
    for (const auto& [seconds, shown] : {std::pair{1.4, false}, {0.2, true}, {0.8, true}, {0.2, false}}) {
        Advance(seconds);
        EXPECT_EQ(inner->IsActiveInScene(), shown) << Time::Scaled();
    }
}

/// An effect of a plain part, a video and an image that comes later.
class VideoEffectTest : public EffectTest {
protected:
    VideoEffectTest() {
        AddEffect(R"(
ParticleSystemPlayer:
  duration: 5
  nodes:
    - {duration: 5, pscu: {pscs: [Plain]}}
    - {duration: 5, pscu: {pscs: [Film]}}
    - {delay: 1, duration: 1, iu: {images: [Dot]}}
children:
  - {name: Plain, ParticleSystemComponent: }
  - {name: Dot, RectangleTransform: {anchoredPosition: [300, 0]}, Image: {enabled: false}}
  - name: Film
    Framework.ParticleSystem.VideoPlayer: {playOnCreate: false, loop: true, source: Url, url: ")" +
                  support::TestVideoPath() + "\"}");
        part = &Piece<VideoPlayer>();
        player->onPrepared = [this](ParticleSystemPlayer&) { told.emplace_back("prepared"); };
        part->onNormalPlayed = [this](VideoPlayer&) { told.emplace_back("normal"); };
        part->onPlayed = [this](VideoPlayer&) { told.emplace_back("played"); };
    }

    Handle<VideoPlayer> part;
    std::vector<std::string> told;
};

TEST_F(VideoEffectTest, PrerollsPlaysOnceAndThenLoops) {
    Time::SetScale(0);
    player->Prepare();
    EXPECT_TRUE(player->isPreparing());
    support::Watch(0.5);
    player->Prepare();
    // Preparing works while scaled time stands still, and a second call once it is done reports
    // nothing new.
    EXPECT_THAT(told, ElementsAre("prepared"));
    EXPECT_LT(part->vp->Seconds(), 0.1);
    EXPECT_EQ(ColourAt(), "black");
    EXPECT_THAT(*RD::GetLog(), testing::HasSubstr("vp.OnStarted False"));

    Time::SetScale(1);
    player->Play(kOnce);
    EXPECT_EQ(ColourAt(), "red");
    support::Watch(0.45);
    // The film is red, green and blue for 0.3 s each, so 0.45 s is in the middle of the green.
    EXPECT_EQ(ColourAt(), "green");
    EXPECT_EQ(ShownAfter(0), "");
    support::Watch(0.7);
    EXPECT_EQ(ColourAt(), "black");
    EXPECT_EQ(ShownAfter(0), "Dot");
    player->Stop();
    EXPECT_THAT(told, ElementsAre("prepared", "normal", "played"));

    // A single play that was cut short must not end the loop that follows.
    player->Play(kOnce);
    player->SetFacing(-1);
    player->Play(kLoop);
    told.clear();
    // The gap before a replay, one whole pass of 0.9 s, and 0.48 s of the next, which is in the
    // green again.
    support::Watch(0.05 + 0.9 + 0.48);
    EXPECT_EQ(ColourAt(), "green");
    engine::DestroyImmediate(&part->Owner());
    EXPECT_THAT(told, ElementsAre("played"));
}

TEST_F(VideoEffectTest, OnWindowsThePrerollBeginsWithThePlay) {
    engine::Device::SetPlatform(engine::PlatformKind::Windows);
    // On Windows this call alone leaves the video unprepared. After Prepare, the same call below
    // makes it play.
    Util::PlayWhilePrepared(part->vp);
    support::Watch(0.2);
    EXPECT_FALSE(part->vp->IsPrepared());

    player->Prepare();
    EXPECT_THAT(*RD::GetLog(), testing::HasSubstr("vp.OnPrepared(engine)"));
    support::Watch(0.2);
    EXPECT_THAT(told, ElementsAre("prepared"));
    Util::PlayWhilePrepared(part->vp);
    EXPECT_TRUE(part->vp->IsPlaying());

    part->SetMuted(true);
    EXPECT_FALSE(part->vp->targetAudioSource->IsEnabled());
}

}  // namespace
}  // namespace lumbra
