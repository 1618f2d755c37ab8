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

    /// False when there was a scene to reach and it has not been drawn.
    [[nodiscard]] bool HasArrived() const { return !_options.until || _hasArrived; }
    /// Call it after the last frame. Throws IoError.
    void SaveScreenshot() const;

private:
    void OnSceneLoaded(const engine::Scene& scene, engine::LoadMode mode);
    void OnDialogRequested() { _isDialogWaiting = true; }
    void OnFrameEnd();
    void AnswerDialog();

    const Options& _options;
    size_t _answersGiven = 0;
    bool _isDialogWaiting = false;
    bool _isGoalLoaded = false;
    bool _hasArrived = false;
    /// The screen as it was when a button was clicked, for as long as that click may be what ends the run.
    base::Handle<engine::Texture> _screenAtClick;
};

}  // namespace player
