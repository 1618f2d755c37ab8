#pragma once

#include <utility>
#include <vector>

#include "engine/ui/controls/button.h"
#include "framework/vocabulary.h"

namespace lumbra {

/// The click handlers that a component has put on its buttons, so that it can take them all off again.
class ClickBindings {
public:
    /// A scene may leave a button out, so an absent one is passed over.
    void Add(const Handle<engine::ui::Button>& button, const Callback<void()>& handler) {
        if (!button) return;
        button->onClick += handler;
        _bindings.emplace_back(button, handler);
    }

    void Clear() {
        for (const auto& [button, handler] : std::exchange(_bindings, {})) {
            if (button) button->onClick -= handler;
        }
    }

private:
    std::vector<std::pair<Handle<engine::ui::Button>, Callback<void()>>> _bindings;
};

}  // namespace lumbra
