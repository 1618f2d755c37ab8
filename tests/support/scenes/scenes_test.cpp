/*
 * Lets a test write a scene as YAML, load it, and then work it by object name. Open stores the
 * text among the built-in files and steps a frame, after which Find, TextOf and Press all go
 * through the lookup in Object. ShownDialog relies on the object names in kUpdateDialog, so a
 * scene without that dialog makes it throw.
 */
#include "support/scenes/scenes_test.h"

#include "base/exception.h"
#include "engine/ui/text/text.h"
#include "scenes/register_types.h"
#include "support/engine/ui_driver.h"

namespace support {

// The canvas starts disabled, which is what ShownDialog takes for hidden. The labels are siblings
// of the buttons, each with a name of its own for TextOf to find.
const std::string ScenesTest::kUpdateDialog = R"(
- name: Dialog
  Canvas: {enabled: false, sortingOrder: 10}
  Raycaster: {enabled: false}
  InitUpdateController:
    {popupCanvas: ., popupRaycaster: ., titleText: Title, descText: Desc, confirmLabelText: ConfirmLabel,
     cancelLabelText: CancelLabel, confirmAnimatedButton: Confirm, cancelAnimatedButton: Cancel, closeAnimatedButton: Close}
  children:
    - {name: Title, Text: }
    - {name: Desc, Text: }
    - {name: ConfirmLabel, Text: }
    - {name: CancelLabel, Text: }
    - {name: Confirm, RectangleTransform: {anchoredPosition: [200, 0], sizeDelta: [200, 80]}, Image: , AnimatedButton: }
    - {name: Cancel, RectangleTransform: {anchoredPosition: [-200, 0]}, Image: , AnimatedButton: }
    - {name: Close, RectangleTransform: {anchoredPosition: [200, 200]}, Image: , AnimatedButton: }
)";

ScenesTest::ScenesTest() { lumbra::RegisterSceneTypes(); }

void ScenesTest::Open(const std::string& name, const std::string& yaml) const {
    // The file must be in place before Load is called, since the scene is asked for by name alone.
    builtin.Write("scenes/" + name + ".yaml", yaml);
    engine::Scenes::Load(name);
    Step();
}

engine::SceneObject& ScenesTest::Object(const std::string& name) {
    // Inactive objects are included so that a test can inspect parts of a scene that are switched
    // off. With duplicate names the first one found wins.
    for (const auto& transform : engine::Scenes::FindComponents<engine::Transform>(engine::Inactive::Include)) {
        if (transform->Name() == name) return transform->Owner();
    }
    throw base::KeyNotFoundError("No object is named " + name);
}

std::string ScenesTest::TextOf(const std::string& name) { return Find<engine::ui::Text>(name).GetText(); }

void ScenesTest::Press(const std::string& button) { Click(Object(button).GetTransform()); }

std::string ScenesTest::ShownDialog() {
    if (!Find<engine::ui::Canvas>("Dialog").IsEnabled()) return "";
    return TextOf("Desc") + " / " + TextOf("ConfirmLabel");
}

int ScenesTest::ConsoleCount(std::string_view part) const {
    const std::string text = ConsoleText();
    int count = 0;
    // The search resumes one character further on, so overlapping matches count: "aa" is found
    // twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace support
