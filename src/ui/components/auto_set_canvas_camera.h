#pragma once

#include <string>

#include "engine/scene/component.h"

namespace lumbra {

/// Gives the canvas on its object, if that has no camera at the start, the camera of a tagged object.
class AutoSetCanvasCamera : public engine::Component {
public:
    static void Reflect(base::TypeBuilder<AutoSetCanvasCamera>& type);

protected:
    void OnStart() override;

private:
    /// "UnTagged" leaves the canvas alone.
    std::string _cameraTag = "MainCamera";
};

}  // namespace lumbra
