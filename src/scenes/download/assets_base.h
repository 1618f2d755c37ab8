#pragma once

#include "scenes/click_bindings.h"
#include "scenes/download/download_widgets.h"

namespace lumbra {

/// A base for the game's own download screens: the controls, with the full-screen button bound. Main thread only.
class AssetsBase : public engine::Component, public DownloadWidgets {
public:
    static void Reflect(base::TypeBuilder<AssetsBase>& type);

protected:
    virtual void Initialize();
    virtual void CleanUp() { _clicks.Clear(); }
    virtual void OnClickFullScreen() {}
    virtual void OnClickMenuBtn() {}

    void OnStart() override { Initialize(); }
    void OnDestroy() override { CleanUp(); }

private:
    ClickBindings _clicks;
};

}  // namespace lumbra
