#pragma once

#include <string>

#include "engine/ui/controls/slider.h"
#include "engine/ui/text/text.h"

namespace lumbra {

/// Shows a slider's value on a label, from its first change on.
class SliderText : public engine::Component {
public:
    base::Handle<engine::ui::Slider> slider;
    base::Handle<engine::ui::Text> text;
    /// A pattern with one item, such as "{0:P0}".
    std::string Format;

    void OnSliderValueChanged(float value);

    static void Reflect(base::TypeBuilder<SliderText>& type);

protected:
    void OnStart() override;
};

}  // namespace lumbra
