/*
 * Enters types into the reflection table under the names given here as text: first those of the
 * asset library, then the game and its asset configuration, and last the scene components. The
 * names are separate from the C++ ones, so renaming a class does not change its entry.
 */
#include "launcher/register_types.h"

#include "assets/register_types.h"
#include "base/reflection/type_builder.h"
#include "launcher/bootstrap/async_flow_test.h"
#include "launcher/game.h"
#include "launcher/modules/aot_generic_references.h"
#include "launcher/modules/ra_rizu_vadazi.h"
#include "launcher/scenes/dont_destroy.h"
#include "launcher/texts/background_text_debugger.h"

namespace lumbra {
namespace {

void RegisterGame() {
    using Assets = Framework::RuntimeConfiguration::AssetConfiguration;
    base::Register<Assets>("Framework.RuntimeConfiguration.AssetConfiguration", [](base::TypeBuilder<Assets>& type) {
        type.Field<&Assets::assetEnv>("assetEnv")
            .Field<&Assets::searchPath>("searchPath")
            .Field<&Assets::decryptKey>("decryptKey")
            .Field<&Assets::assetLength>("assetLength");
    });
    base::Register<Game>("Game");
}

// For components that have no fields to enter, just `engine::Component` as their base. The word
// `template` is needed because the builder's type depends on `T`.
template <class T>
void RegisterPlainComponent(const char* name) {
    base::Register<T>(name, [](base::TypeBuilder<T>& type) { type.template Base<engine::Component>(); });
}

void RegisterComponents() {
    RegisterPlainComponent<DontDestroy>("DontDestroy");
    RegisterPlainComponent<DontDestroyObjectInstance>("DontDestroyObjectInstance");
    RegisterPlainComponent<RaRizuVadazi>("RaRizuVadazi");
    RegisterPlainComponent<AOTGenericReferences>("AOTGenericReferences");
    RegisterPlainComponent<AndroidLinkScript>("AndroidLinkScript");
    RegisterPlainComponent<AsyncFlowTest>("AsyncFlowTest");
    // Registered without a builder function, so unlike the components above it is given no base by
    // this call.
    base::Register<BackgroundTextDebugger>("BackgroundTextDebugger");
}

}  // namespace

void RegisterLauncherTypes() {
    RegisterAssetTypes();
    RegisterGame();
    RegisterComponents();
}

}  // namespace lumbra
