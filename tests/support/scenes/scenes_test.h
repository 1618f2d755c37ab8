#pragma once

#include <string>

#include "engine/scene/scenes.h"
#include "support/launcher/launcher_test.h"

namespace support {

/// The launcher with the types of its two scenes, which a test writes in YAML.
class ScenesTest : public LauncherTest {
protected:
    /// The update dialog, hidden, as one root of a scene: "Dialog", with the buttons "Confirm", "Cancel" and "Close".
    static const std::string kUpdateDialog;

    ScenesTest();

    /// Makes it the built-in scene of that name, and runs the frame in which it loads and starts.
    void Open(const std::string& name, const std::string& yaml) const;

    /// On the first object of that name, active or not. Throws when there is none.
    template <class T>
    static T& Find(const std::string& name) {
        return *Object(name).FindComponent<T>();
    }
    static engine::SceneObject& Object(const std::string& name);
    static std::string TextOf(const std::string& name);
    /// With the pointer, so it does nothing unless the button is on screen.
    static void Press(const std::string& button);

    /// "text / confirm label" of the update dialog, or nothing while it is hidden.
    static std::string ShownDialog();
    static std::string ActiveScene() { return engine::Scenes::Active()->Name(); }
    /// How often the console has shown `part`.
    [[nodiscard]] int ConsoleCount(std::string_view part) const;
};

}  // namespace support
