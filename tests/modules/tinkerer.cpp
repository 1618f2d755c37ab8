// A module that works on a type of its own through the utility library, as a game's code does.

#include "base/reflection/type_builder.h"
#include "engine/loop/console.h"
#include "engine/platform/modules.h"
#include "utility/hierarchy/component_extensions.h"
#include "utility/motion/transform_motion.h"
#include "utility/reflection/dumper.h"

namespace {

using namespace lumbra::UtilityLibs;

// Works as a pair: a monster with a leader changes and chases that leader, while one without does
// nothing until its Split is called.
class Monster : public engine::Component {
public:
    int level = 1;
    base::Handle<Monster> leader;

    // The names given here are looked up at run time by the path "leader.level" and the delayed
    // call to "Split", so they must change together.
    static void Reflect(base::TypeBuilder<Monster>& type) {
        type.Base<Component>()
            .Field<&Monster::level>("level")
            .Field<&Monster::leader>("leader")
            .Method<&Monster::Split>("Split", base::kPrivate);
    }

protected:
    void OnStart() override {
        if (!leader) return;
        // Goes through the handle by reflection and sets the level on the leader, not on this
        // monster.
        ObjectExtensions::SetValueToMemberAtPath(this, "leader.level", 7);
        leader->CallLater("Split", 1);
    }

    void OnUpdate() override {
        if (!leader) return;
        TransformExtensions::TranslateTowards(GetTransform(), leader->GetTransform().Position(), 1,
                                              InterpolationModes::Linear);
    }

private:
    void Split() {
        const auto twin = SceneObjectExtensions::AddCopiedComponent(*engine::SceneObject::Create("Twin"), *this);
        // The original and its copy go into one log entry, where their fields can be compared.
        engine::Console::Log(Dumper::Dump(this) + Dumper::Dump(twin));
    }
};

}  // namespace

ENGINE_MODULE() { base::Register<Monster>("Tinkerer.Monster"); }
