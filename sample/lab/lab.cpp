/*
 * Connects the download code of the patch lab to its scenes. One component gathers console
 * messages in a bounded queue and copies them to a text on display ticks, one hands a scratch
 * folder to the downloader when it is created, and one passes its three methods on to the download
 * manager, which it polls on each update. The components share no state with each other and reach
 * the downloader and the manager through static instances.
 */
#include "lab/lab.h"

#include <deque>

#include "base/files/paths.h"
#include "base/reflection/type_builder.h"
#include "base/text/strings.h"
#include "engine/application.h"
#include "engine/loop/console.h"
#include "engine/loop/loop.h"
#include "engine/ui/text/text.h"
#include "patch/high_speed_background_downloader.h"
#include "patch_lab/harnesses/strategy_harness.h"
#include "patch_lab/managers/async_download_manager.h"
#include "patch_lab/register_types.h"

namespace sample {
namespace {

class ConsoleView : public engine::Component {
protected:
    void OnCreate() override { engine::Console::OnMessage() += base::Bind<&ConsoleView::Append>(this); }

    void OnLateUpdate() override {
        // The tick is tested first, so on other ticks _hasChanged stays set and the change waits
        // for the next display tick. The exchange then clears it, and unchanged lines are not
        // joined again.
        if (!engine::Loop::IsDisplayTick() || !std::exchange(_hasChanged, false)) return;
        FindComponent<engine::ui::Text>()->SetText(base::Join(_lines, "\n"));
    }

private:
    static constexpr size_t kLines = 40;

    void Append(const std::string& message, const std::string& /*stack*/, engine::LogType /*type*/) {
        // The limit counts lines and not messages, so one message of 50 lines that are not empty
        // leaves its last 40 and pushes out all that came before.
        for (std::string& line : base::Split(message, "\n", base::EmptyParts::Skip)) _lines.push_back(std::move(line));
        while (_lines.size() > kLines) _lines.pop_front();
        _hasChanged = true;
    }

    std::deque<std::string> _lines;
    bool _hasChanged = false;
};

class ScratchFolder : public engine::Component {
protected:
    void OnCreate() override {
        using namespace lumbra::PatchDownloader;
        const std::string folder = base::JoinPath(engine::Application::DataFolder(), "scratch");
        // The harness is optional: without one on the object, the downloader still gets the
        // folder.
        if (const auto harness = FindComponent<StrategyHarness>()) harness->outputDir = folder;
        HighSpeedBackgroundDownloader::Instance()->SetDownloadParameters("StandaloneWindows64", 107, folder, 20);
    }
};

class PrototypeDriver : public engine::Component {
public:
    static void Reflect(base::TypeBuilder<PrototypeDriver>& type) {
        type.Base<Component>()
            .Field<&PrototypeDriver::statusText>("statusText")
            .Method<&PrototypeDriver::Start>("Start")
            .Method<&PrototypeDriver::Resume>("Resume")
            .Method<&PrototypeDriver::Cancel>("Cancel");
    }

    base::Handle<engine::ui::Text> statusText;

protected:
    void OnUpdate() override {
        const auto& progress = *Manager::Instance().CurrentProgress();
        statusText->SetText(base::Format("{0}\n{1} of {2} files", Manager::Instance().CurrentStatus(),
                                         progress.currentFiles, progress.totalFiles));
    }

private:
    using Manager = lumbra::PatchDownloader::AsyncDownloadManager;

    void Start() { Manager::Instance().StartDownloadAsync(107, "StandaloneWindows64"); }
    void Resume() { Manager::Instance().ResumeDownloadAsync(); }
    void Cancel() { Manager::Instance().CancelDownload(); }
};

}  // namespace

void RegisterLabTypes() {
    lumbra::RegisterPatchLabTypes();
    const auto asComponent = [](auto& type) { type.template Base<engine::Component>(); };
    base::Register<ConsoleView>("Sample.ConsoleView", asComponent);
    base::Register<ScratchFolder>("Sample.ScratchFolder", asComponent);
    base::Register<PrototypeDriver>("Sample.PrototypeDriver");
}

}  // namespace sample
