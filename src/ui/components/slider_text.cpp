/*
 * Writes a slider's value through a format pattern onto a label whenever the slider reports a
 * change.
 */
#include "ui/components/slider_text.h"

#include "base/text/format.h"

namespace lumbra {

void SliderText::OnStart() {
    if (slider) slider->onValueChanged += base::Bind<&SliderText::OnSliderValueChanged>(this);
}

void SliderText::OnSliderValueChanged(float value) {
    if (text) text->SetText(base::Format(Format, value));
}

}  // namespace lumbra
