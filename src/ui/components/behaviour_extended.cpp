/*
 * Calls methods by name through reflection, at once or from routines that wait first. The delayed
 * forms end in the immediate one, so a name is looked up when the call is made, not when it is
 * scheduled.
 */
#include "ui/components/behaviour_extended.h"

#include "engine/async/routine.h"
#include "engine/async/waits.h"
#include "utility/reflection/object_extensions.h"

namespace lumbra::UtilityLibs {

void BehaviourExtended::Invoke(const std::string& methodName, const base::Values& arguments) {
    ObjectExtensions::InvokeMethod(this, methodName, arguments);
}

void BehaviourExtended::Invoke(std::string methodName, float delay, base::Values arguments) {
    StartRoutine(InvokeLater(std::move(methodName), delay, std::move(arguments)));
}

void BehaviourExtended::InvokeRepeating(std::string methodName, float delay, float repeatRate, base::Values arguments) {
    StartRoutine(InvokeAgainAndAgain(std::move(methodName), delay, repeatRate, std::move(arguments)));
}

// A zero delay still passes through the routine's first wait.
void BehaviourExtended::InvokeRepeating(std::string methodName, float repeatRate, base::Values arguments) {
    InvokeRepeating(std::move(methodName), 0, repeatRate, std::move(arguments));
}

// The parameters are taken by value because the routine outlives the caller's arguments.
engine::Task<> BehaviourExtended::InvokeLater(std::string methodName, float delay, base::Values arguments) {
    co_await engine::Delay(delay);
    Invoke(methodName, arguments);
}

engine::Task<> BehaviourExtended::InvokeAgainAndAgain(std::string methodName, float delay, float repeatRate,
                                                      base::Values arguments) {
    co_await engine::Delay(delay);
    // Tested after every wait. A delay of 1 and a rate of 2 give calls at about 1, 3 and 5
    // seconds.
    while (!IsDestroyed() && IsEnabled()) {
        Invoke(methodName, arguments);
        co_await engine::Delay(repeatRate);
    }
}

}  // namespace lumbra::UtilityLibs
