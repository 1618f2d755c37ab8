#pragma once

#include <string>

#include "engine/scene/component.h"

namespace sample {

/// Shows a picture of a bundle in the raw image on its object.
class BundlePicture : public engine::Component {
public:
    /// What it shows from its creation on, if anything.
    std::string bundle;
    std::string file;

    /// Throws KeyNotFoundError.
    void Show(const std::string& bundleName, const std::string& fileName);

    static void Reflect(base::TypeBuilder<BundlePicture>& type);

protected:
    void OnCreate() override;
};

}  // namespace sample
