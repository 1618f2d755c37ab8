#pragma once

#include "engine/scene/component.h"

namespace lumbra {

/// The component of the scene of that name: a start-up without an update, which loads the modules and opens "Ready".
/// It knows no patch version to check a downloaded module against, so only built-in ones load.
class RaRizuVadazi : public engine::Component {
protected:
    void OnStart() override;
};

/// Has no behaviour; scenes may carry it.
class AndroidLinkScript : public engine::Component {};

}  // namespace lumbra
