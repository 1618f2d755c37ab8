/*
 * Enters the screen classes into the reflection table under their full names. The fields that
 * UIScaler exposes are listed in its own Reflect, in sizing.cpp.
 */
#include "base/reflection/type_builder.h"
#include "ui/screens/sizing.h"
#include "ui/screens/ui_manager.h"
#include "ui/widget_types.h"

namespace lumbra {

void RegisterScreenTypes() {
    using base::Register;
    using namespace Framework::UI;
    Register<UIBase>("Framework.UI.UIBase");
    Register<UIDialog>("Framework.UI.UIDialog");
    Register<UIScript>("Framework.UI.UIScript");
    Register<UIManager>("Framework.UI.UIManager");
    Register<UIScaler>("Framework.UI.UIScaler");
    Register<UISizer>("Framework.UI.UISizer");
}

}  // namespace lumbra
