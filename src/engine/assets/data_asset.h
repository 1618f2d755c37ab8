#pragma once

#include "engine/scene/object.h"

namespace engine {

/// The base of assets that are nothing but reflected fields, stored as YAML. Shared by its handles.
class DataAsset : public Object {
public:
    static void Reflect(base::TypeBuilder<DataAsset>& type);
};

}  // namespace engine
