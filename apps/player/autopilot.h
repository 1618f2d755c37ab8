#pragma once

#include "base/handle.h"
#include "engine/assets/texture.h"
#include "engine/scene/scenes.h"
#include "options.h"

namespace player {

/// Stands in for a user, as far as the options ask: answers the dialogs, ends the run at a scene and takes the
/// screenshot. Main thread only.
class Autopilot : public base::Object {
public:
    /// The options must outlive it.
    explicit Autopilot(const Options& options);

    /// The scene that the run is for: that of `--until`, or else the game's, when the launcher starts from "Splash".
    [[nodiscard]] const std::optional<std::string>& Goal() const { return _goal; }
    /// False when there is a goal that has not been reached: drawn, for `--until`, or else opened.
    [[nodiscard]] bool HasArrived() const { return !_goal || (_options.until ? _hasArrived : _isGoalLoaded); }
    /// Call it after the last frame. Throws IoError.
    void SaveScreenshot() const;

private:
    void OnSceneLoaded(const engine::Scene& scene, engine::LoadMode mode);
    void OnDialogRequested() { _isDialogWaiting = true; }
    void OnFrameEnd();
    void AnswerDialog();

    const Options& _options;
    std::optional<std::string> _goal;
    size_t _answersGiven = 0;
    bool _isDialogWaiting = false;
    bool _isGoalLoaded = false;
    bool _hasArrived = false;
    /// The screen as it was when a button was clicked, for as long as that click may be what ends the run.
    base::Handle<engine::Texture> _screenAtClick;
};

}  // namespace player
