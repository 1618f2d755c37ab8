#include "autopilot.h"

#include "base/files/files.h"
#include "engine/application.h"
#include "engine/loop/loop.h"
#include "engine/ui/display/screen.h"
#include "engine/ui/input/input.h"
#include "framework/events/event_center.h"
#include "launcher/tables/download_event_definition.h"
#include "narrator.h"
#include "scenes/dialogs/init_update_controller.h"

namespace player {
namespace {

using base::Bind;
using engine::ui::Screen;

/// Absent while something else would get the click.
std::optional<engine::Vector2> PointToClick(const base::Handle<engine::ui::Button>& button) {
    if (!button) return std::nullopt;
    const engine::ui::RectangleTransform& rectangle = button->Rectangle();
    const auto camera = button->Owner().FindComponentAbove<engine::ui::Canvas>()->ViewCamera();
    const engine::Vector2 point = rectangle.LocalToScreen(rectangle.LocalRect().Center(), camera);
    const auto hit = engine::ui::Raycaster::HitAt(point);
    if (!hit || hit->Owner().FindComponentAbove<engine::ui::Button>() != button) return std::nullopt;
    return point;
}

std::optional<std::string> GoalOf(const Options& options) {
    if (options.until) return options.until;
    // The launcher's road ends in the game's first scene.
    if (options.scene == "Splash") return "Ready";
    return std::nullopt;
}

}  // namespace

Autopilot::Autopilot(const Options& options) : _options(options), _goal(GoalOf(options)) {
    engine::Scenes::Loaded() += Bind<&Autopilot::OnSceneLoaded>(this);
    engine::Loop::On(engine::Phase::EndOfFrame) += Bind<&Autopilot::OnFrameEnd>(this);
    if (!options.answers) return;
    using Events = lumbra::DownloadEventDefinition;
    for (const uint32_t event : {Events::ShowDownloadDiolag, Events::OpenRetryDialog, Events::OpenNetworkRetry}) {
        lumbra::EventCenter::Observe(event, Bind<&Autopilot::OnDialogRequested>(this));
    }
}

void Autopilot::SaveScreenshot() const {
    if (!_options.screenshot) return;
    // The frame in which a dialog's button quits shows nothing that a user would get to see.
    base::ReplaceFile(*_options.screenshot, (_screenAtClick ? _screenAtClick : Screen::Capture())->ToPng());
}

void Autopilot::OnSceneLoaded(const engine::Scene& scene, engine::LoadMode /*mode*/) {
    if (scene.Name() == _goal) _isGoalLoaded = true;
}

void Autopilot::OnFrameEnd() {
    if (engine::Application::IsQuitRequested()) return;
    _screenAtClick = nullptr;
    if (!engine::Loop::IsDisplayTick()) return;
    if (_isGoalLoaded && _options.until) {
        _hasArrived = true;
        engine::Application::Quit();
    } else if (_isDialogWaiting) {
        AnswerDialog();
    }
}

void Autopilot::AnswerDialog() {
    const auto dialog = engine::Scenes::FindComponent<lumbra::InitUpdateController>();
    if (!dialog) return;
    const std::vector<Answer>& answers = *_options.answers;
    const bool confirms = _answersGiven < answers.size() && answers[_answersGiven] == Answer::Confirm;
    const auto point = PointToClick(confirms ? dialog->ConfirmButton() : dialog->CloseButton());
    if (!point) return;

    Say("answer", confirms ? "confirm" : "close");
    if (_options.screenshot) _screenAtClick = Screen::Capture();
    engine::ui::Input::InjectClick(*point);
    ++_answersGiven;
    _isDialogWaiting = false;
}

}  // namespace player
