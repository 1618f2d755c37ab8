#include "engine/engine.h"
#include "engine/loop/console.h"
#include "engine/loop/loop.h"
#include "engine/scene/scenes.h"
#include "framework/events/event_center.h"
#include "launcher/tables/download_event_definition.h"
#include "scenes/register_types.h"
#include "support/base/file_faults.h"
#include "support/engine/ui_driver.h"
#include "support/system/system_test.h"

namespace {

/// Runs the installed sample in this process, where its buttons can be found.
class SampleGame : public support::SystemTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(ReachedGame(Play("confirm"), 2));
        engine::Console::SetSink([this](engine::LogType type, std::string_view text) {
            if (type != engine::LogType::Information && type != engine::LogType::Warning) errors += text;
        });
        _engine.emplace(engine::EngineOptions{.builtinFolder = builtin.Path(), .dataFolder = data.Path()});
        lumbra::RegisterSceneTypes();
        engine::Scenes::Load("Splash");
    }

    void TearDown() override {
        _engine.reset();
        engine::Console::SetSink({});
        EXPECT_EQ(errors, "");
    }

    /// Waits until the object at that path would get a click, and clicks it.
    void Click(const std::string& path) {
        // Frames are counted, not seconds: a loaded machine only makes fewer of them.
        for (int frames = 0; !IsOnTop(engine::Scenes::FindObject(path));
             frames += engine::Loop::IsAwaitingBackgroundWork() ? 0 : 1) {
            ASSERT_LT(frames, 1000) << "Nothing to click at " << path;
            ASSERT_EQ(errors, "") << "while waiting for " << path;
            engine::Loop::WaitForWork(engine::Loop::kTick);
            engine::Loop::RunFrame();
        }
        support::Click(engine::Scenes::FindObject(path)->GetTransform());
    }

    std::string errors;

private:
    static bool IsOnTop(const base::Handle<engine::SceneObject>& object) {
        const auto hit = object ? engine::ui::Raycaster::HitAt(support::CenterOf(object->GetTransform())) : nullptr;
        return hit && hit->GetTransform().IsBelow(object->GetTransform());
    }

    std::optional<engine::Engine> _engine;
};

TEST_F(SampleGame, OpensAScreenADialogAndTheLoginPanel) {
    for (const char* path : {"Home/Atlas", "Atlas/FestivalShore", "Atlas/Back", "Home/News", "Panel/Done",
                             "Home/SignIn", "CodeLogin/Card/Account"}) {
        ASSERT_NO_FATAL_FAILURE(Click(path));
    }
}

/// The launcher in this process, where the disk can be made to fail.
class Disk : public support::SystemTest {
protected:
    Disk() {
        engine::Console::SetSink([this](engine::LogType type, std::string_view text) {
            if (type != engine::LogType::Information && type != engine::LogType::Warning) errors += text;
        });
    }
    ~Disk() override { engine::Console::SetSink({}); }

    std::string errors;
};

TEST_F(Disk, ThatIsFullIsNotBlamedOnTheServer) {
    std::vector<lumbra::ObjectArray> dialogs;
    lumbra::EventCenter::Observe(lumbra::DownloadEventDefinition::ShowDownloadDiolag,
                                 base::Callback<void(const lumbra::ObjectArray&)>(
                                     [&](const lumbra::ObjectArray& request) { dialogs.push_back(request); }));
    support::FileFaults disk(data / "bundles");
    disk.FailWhen(
        [](base::FileOperation operation, const std::string&) { return operation == base::FileOperation::Write; });
    {
        const engine::Engine engine({.builtinFolder = builtin.Path(), .dataFolder = data.Path()});
        lumbra::RegisterSceneTypes();
        engine::Scenes::Load("Splash");
        bool hasConfirmed = false;
        for (int frames = 0; dialogs.size() < 2; frames += engine::Loop::IsAwaitingBackgroundWork() ? 0 : 1) {
            ASSERT_LT(frames, 5000) << "no failure after " << dialogs.size() << " dialogs";
            // The size dialog's confirmation starts the download.
            if (dialogs.size() == 1 && !std::exchange(hasConfirmed, true)) dialogs[0][2].As<base::Callback<void()>>()();
            engine::Loop::WaitForWork(engine::Loop::kTick);
            engine::Loop::RunFrame();
        }
    }
    EXPECT_THAT(errors, testing::HasSubstr("No space left on device"));
    EXPECT_THAT(dialogs[1][0].ToString(), testing::AllOf(testing::HasSubstr("free space"),
                                                         testing::Not(testing::HasSubstr("could not be reached"))));
}

}  // namespace
