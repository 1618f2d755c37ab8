/*
 * Registers one component from a loadable module and logs both on entry and on the component's
 * creation, so a host can tell the two moments apart.
 */
#include "base/reflection/type_builder.h"
#include "engine/loop/console.h"
#include "engine/platform/modules.h"
#include "engine/scene/component.h"

namespace {

class Greeter : public engine::Component {
public:
    static void Reflect(base::TypeBuilder<Greeter>& type) { type.Base<Component>(); }

private:
    void OnCreate() override { engine::Console::Log("Greetings from a module"); }
};

}  // namespace

ENGINE_MODULE() {
    engine::Console::Log("entered");
    base::Register<Greeter>("Test.Greeter");
}
