/*
 * Checks video playback from the player component down to the decoder beneath it. The fixture
 * builds a player that draws to a camera and logs its events in order; tests let time pass with
 * Watch and then look at the colour on screen, the log or the console. The test film shows red,
 * green and blue in turn and lasts 0.9 seconds, which the waiting times rely on.
 */
#include "engine/media/video.h"

#include <algorithm>

#include <gmock/gmock.h>

#include "base/files/files.h"
#include "engine/loop/time.h"
#include "engine/media/camera.h"
#include "engine/media/playback.h"
#include "support/engine/engine_test.h"
#include "support/engine/test_server.h"
#include "support/engine/test_video.h"

namespace engine {
namespace {

using support::ColourAt;
using support::Watch;
using testing::ElementsAre;

class VideoTest : public support::EngineTest {
protected:
    VideoTest() {
        // Leaves the start to each test, so that the event log holds nothing a test did not cause.
        player->playOnStart = false;
        player->targetCamera = player->Owner().AddComponent<Camera>();
        player->SetClip(std::make_shared<VideoClip>(file));
        player->onPrepared += [this](VideoPlayer&) { events.emplace_back("prepared"); };
        player->onStarted += [this](VideoPlayer&) { events.emplace_back("started"); };
        player->onLoopPoint += [this](VideoPlayer&) { events.emplace_back("end"); };
    }

    const std::string file = base::ReadFile(support::TestVideoPath());
    Handle<VideoPlayer> player = SceneObject::Create("Film")->AddComponent<VideoPlayer>();
    std::vector<std::string> events;
};

TEST_F(VideoTest, ShowsItsPicturesOnTimeWhateverTheTimeScale) {
    // A scale of zero stops scaled time, so pictures that still change prove the film runs without
    // it.
    Time::SetScale(0);
    player->Prepare();
    EXPECT_FALSE(player->IsPrepared());
    Watch(0.5);
    EXPECT_THAT(events, ElementsAre("prepared"));
    // Being prepared shows nothing yet, and the half second spent waiting does not count as
    // playing time.
    EXPECT_EQ(ColourAt(), "black");

    player->Play();
    Watch(0.15);
    EXPECT_EQ(ColourAt(), "red");
    player->Pause();
    Watch(1);
    EXPECT_EQ(ColourAt(), "red");
    player->Play();
    // The second spent paused is not counted: 0.15 + 0.3 = 0.45, in the green part. The next wait
    // leads to 0.8, just before the end, and the one after it beyond.
    Watch(0.3);
    EXPECT_EQ(ColourAt(), "green");
    Watch(0.35);
    EXPECT_TRUE(player->IsPlaying());
    Watch(1);
    EXPECT_EQ(ColourAt(), "blue");
    EXPECT_FALSE(player->IsPlaying());
    // Resuming after a pause reports a start again, but no new preparation.
    EXPECT_THAT(events, ElementsAre("prepared", "started", "started", "end"));

    player->loop = true;
    player->Play();
    // Two full passes and 0.15 of a third lead back to red. They add two ends to the one logged
    // before.
    Watch(0.9 * 2 + 0.15);
    EXPECT_EQ(ColourAt(), "red");
    EXPECT_EQ(std::ranges::count(events, "end"), 3);

    player->Stop();
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_EQ(ColourAt(), "black");
}

TEST_F(VideoTest, FitsThePictureToTheViewport) {
    player->Play();
    Watch(0.1);
    // Paused on a picture, so the changes of aspect below must take effect without a new one
    // arriving.
    player->Pause();
    // The film is 68 by 34, twice as wide as high. At full height 720 it is 1440 wide; at full
    // width 1280 it is 640 high. FitInside takes the smaller of these and FitOutside the larger.
    const std::pair<VideoAspect, Vector2> cases[] = {
        {VideoAspect::NoScaling, {68, 34}},     {VideoAspect::FitHeight, {1440, 720}},
        {VideoAspect::FitWidth, {1280, 640}},   {VideoAspect::FitInside, {1280, 640}},
        {VideoAspect::FitOutside, {1440, 720}}, {VideoAspect::Stretch, {1280, 720}}};
    for (const auto& [aspect, pixels] : cases) {
        player->aspect = aspect;
        Step();
        // The area is a fraction of the viewport, so it is multiplied by the screen size to get
        // pixels.
        const Vector2 size = player->targetCamera->nearPlanePicture.area.Size() * Vector2{1280, 720};
        EXPECT_LT(Distance(size, pixels), 0.01f) << static_cast<int>(aspect);
    }
}

TEST_F(VideoTest, PlaysFromTheWebAndReportsWhatCannotBePlayed) {
    support::TestServer server;
    server.Serve("/good.mp4", file);
    server.Serve("/cut.mp4", file.substr(0, file.size() / 2));
    // This list must be refused like the others, although the film it names can be played.
    server.Serve("/list", "ffconcat version 1.0\nfile " + server.Url("/good.mp4") + "\n");
    player->source = VideoSource::Url;

    for (const auto& url : {server.Url("/missing.mp4"), server.Url("/cut.mp4"), server.Url("/list"), data / "none"}) {
        // Remembers how much was logged before, so that an earlier failure cannot satisfy the
        // check for this address.
        const size_t reported = ConsoleText(LogType::Error).size();
        player->url = url;
        player->Play();
        Watch(0.1);
        EXPECT_THAT(ConsoleText(LogType::Error).substr(reported), testing::HasSubstr("Film cannot be played")) << url;
    }
    EXPECT_THAT(events, ElementsAre());

    // The same player must still work after the failures.
    player->url = server.Url("/good.mp4");
    player->Play();
    Watch(0.45);
    EXPECT_EQ(ColourAt(), "green");
}

TEST_F(VideoTest, MayGoWhileItDecodesOrFromItsOwnEvent) {
    player->Play();
    // Stops while the film may still be opening. The abandoned start must log no event.
    player->Stop();
    // Runs after the fixture's own handler, so "started" is logged before the player destroys
    // itself in the middle of its event.
    player->onStarted += [](VideoPlayer& started) { DestroyImmediate(&started); };
    player->Play();
    Watch(1);
    EXPECT_FALSE(player);
    EXPECT_THAT(events, ElementsAre("started"));
    EXPECT_EQ(ColourAt(), "black");
}

TEST_F(VideoTest, SoundKeepsJustAheadOfThePictures) {
    Playback playback(player->Clip()->Bytes());
    // The second pass shows that the playback begins again after its end, with sound.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<float> heard;
        for (bool ended = false; !ended;) {
            Settle();
            const Playback::Step step = playback.Advance(0.02);
            for (const auto& sound : step.sounds) heard.insert(heard.end(), sound.stereo.begin(), sound.stereo.end());
            ended = step.reachedEnd;
            // Two channels at 8000 samples a second turn the count into seconds of sound. Its lead
            // over the pictures must lie between -0.01 and 0.31 seconds; at the end the sound runs
            // out, so the check is skipped.
            if (!ended) ASSERT_NEAR(static_cast<double>(heard.size()) / 2 / 8000 - playback.Seconds(), 0.15, 0.16);
        }
        EXPECT_NEAR(std::ranges::max(heard), 0.5, 0.2);
    }
}

}  // namespace
}  // namespace engine
