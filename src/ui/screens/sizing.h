#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace lumbra::Framework::UI {

/// The usable part of the screen in pixels; all of it until the splash has measured that part.
[[nodiscard]] engine::Vector2 UsableScreenSize();

/// At its creation, scales its object so that the reference resolution would cover the screen.
class UIScaler : public engine::Component {
public:
    bool freezeX = false;
    bool freezeY = false;
    bool freezeZ = true;

    static void Reflect(base::TypeBuilder<UIScaler>& type);

protected:
    void OnCreate() override;
};

/// At its creation, gives its rectangle the size of a screen.
class UISizer : public engine::Component {
protected:
    void OnCreate() override;
};

}  // namespace lumbra::Framework::UI
