#pragma once

#include <string_view>

#include "engine/data/data_file.h"
#include "engine/scene/instantiate.h"
#include "support/engine/ui_driver.h"
#include "support/framework/framework_test.h"
#include "ui/register_types.h"

namespace support {

/// A canvas for widgets that are written as scene data, as the game's templates have them.
class WidgetTest : public FrameworkTest {
protected:
    WidgetTest() { lumbra::RegisterUiTypes(); }

    static base::Handle<engine::SceneObject> Template(std::string_view yaml) {
        return engine::ReadTemplate({"widget.yaml", yaml});
    }

    /// Puts a copy of the template in the middle of the canvas, and gives its first `T`. No frame is run.
    template <class T>
    T& Add(std::string_view yaml) {
        const auto copy = engine::Instantiate(Template(yaml), &canvas.GetTransform());
        return *copy->FindComponentBelow<T>(engine::Inactive::Include);
    }

    engine::ui::Canvas& canvas = MakeCanvas();
};

}  // namespace support
