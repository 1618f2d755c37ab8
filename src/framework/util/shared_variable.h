#pragma once

#include <string>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "framework/reuse/singleton.h"

namespace engine {
class Camera;
}

namespace lumbra {

/// Scratch objects and constants that everybody shares. Main thread only.
class SharedVariable : public Singleton<SharedVariable>, public IResetable {
public:
    static constexpr size_t Capacity = 1024;

    SharedVariable() { sb.reserve(Capacity); }

    base::Handle<engine::Camera> cam;
    engine::Vector3 zero{0, 0, 0};
    engine::Vector3 one{1, 1, 1};
    engine::Vector3 forward{0, 0, 1};
    engine::Vector3 back{0, 0, -1};
    engine::Vector3 left{-1, 0, 0};
    engine::Vector3 right{1, 0, 0};
    engine::Vector3 up{0, 1, 0};
    engine::Vector3 down{0, -1, 0};
    engine::Quaternion zeroQuaternion{0, 0, 0, 1};
    /// A text buffer that any caller may clear and reuse.
    std::string sb;

    [[nodiscard]] base::Handle<engine::Camera> camera() const { return cam; }
    void SetCamera(base::Handle<engine::Camera> camera) { cam = std::move(camera); }
    [[nodiscard]] std::string& stringBuilder() { return sb; }

    void Reset() override {}
};

}  // namespace lumbra
