#pragma once

#include <string>

#include "base/value.h"
#include "engine/async/task.h"
#include "engine/scene/transform.h"

namespace lumbra::UtilityLibs {

/// A base for components whose registered methods are called by name, with arguments, now or after a time.
///
/// Delays are in game time and run as routines of the component, so they end when its object is deactivated.
class BehaviourExtended : public engine::Component {
public:
    [[nodiscard]] engine::SceneObject& sceneObject() const { return Owner(); }
    [[nodiscard]] engine::Transform& transform() const { return GetTransform(); }

    void Invoke(const std::string& methodName, const base::Values& arguments);
    /// The call is made even if the component is disabled by then.
    void Invoke(std::string methodName, float delay, base::Values arguments);

    /// The repetition ends for good when a call falls due while the component is disabled.
    void InvokeRepeating(std::string methodName, float delay, float repeatRate, base::Values arguments);
    void InvokeRepeating(std::string methodName, float repeatRate, base::Values arguments);

private:
    engine::Task<> InvokeLater(std::string methodName, float delay, base::Values arguments);
    engine::Task<> InvokeAgainAndAgain(std::string methodName, float delay, float repeatRate, base::Values arguments);
};

}  // namespace lumbra::UtilityLibs
