#pragma once

#include <string>
#include <utility>

#include "engine/ui/controls/button.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/text/text.h"
#include "framework/vocabulary.h"

// A scene may leave any widget of a panel unbound. These pass over one that is.

namespace lumbra::PatchDownloader {

using engine::ui::Button;
using engine::ui::Slider;
using engine::ui::Text;

inline void Show(const Handle<Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

inline void Show(const Handle<Slider>& bar, float fraction) {
    if (bar) bar->SetValue(fraction);
}

inline void SetInteractable(const Handle<Button>& button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

inline void AddListener(const Handle<Button>& button, Callback<void()> listener) {
    if (button) button->onClick += std::move(listener);
}

inline void ReplaceListeners(const Handle<Button>& button, Callback<void()> listener) {
    if (button) button->onClick.Clear();
    AddListener(button, std::move(listener));
}

}  // namespace lumbra::PatchDownloader
