#pragma once

#include <string>
#include <vector>

#include "framework/events/event_dispatcher.h"
#include "installers/archive/zip_download_flag.h"
#include "launcher/download_controller.h"
#include "scenes/click_bindings.h"
#include "scenes/download/hand_over.h"
#include "scenes/download/patch_update.h"
#include "scenes/download/progress_panel.h"
#include "scenes/download/safe_ui_component.h"
#include "scenes/download/slide_show.h"
#include "scenes/download/zip_install.h"

namespace lumbra {

namespace EasyLocalization {
class LocalizedText;
}

/// The controller of the scene "Download". It leads from `AppVersionGate` through `PatchUpdate` to `HandOver`, with a
/// `SlideShow` behind them, and then destroys its object.
///
/// It draws no dialog itself: it asks for them through the event center. Main thread only.
class AssetsController : public SafeUIComponent, public DownloadWidgets, public IDownloadController {
public:
    struct BackgroundSlide {
        Handle<engine::Texture> texture;
        /// Not shown: the captions are the launcher's.
        Handle<EasyLocalization::LocalizedText> localizedText;

        static void Reflect(base::TypeBuilder<BackgroundSlide>& type);
    };

    static inline bool& StartZipFile = zipDownloadStarted;

    std::vector<BackgroundSlide> backgroundSlides;
    Handle<engine::ui::Text> backgroundLabelText;

    AssetsController();
    static void Reflect(base::TypeBuilder<AssetsController>& type);

    void InitializeAssetsUpdator(const std::string& patchVersion,
                                 const std::vector<std::string>& downloadUrls) override;
    static void InitializeAssetWapperLoader() { HandOver::InitializeAssetWapperLoader(); }
    static void DestoryReadyObj() { HandOver::DestoryReadyObj(); }

    // A first installation from one archive, which then joins the patch update. The scene itself does not take this
    // way.
    void InitZipUtility() { _zip.InitZipUtility(_cnds); }
    void StartDownloadZipFile() { _zip.StartDownloadZipFile(); }
    void ReStartDownloadZipFile() { _zip.ReStartDownloadZipFile(); }

protected:
    Task<> SafeInitializeAsync() override;
    /// Unless the check has been scheduled, offers to try again or quit.
    void HandleInitializationFailure(const std::exception& error) override;
    void OnDestroy() override;
    virtual void OnClickFullScreen() { _slides.Next(); }

private:
    using Registration = void (*)(const uint32_t&, const EventCallback&);
    void ForEachObserver(Registration registration);
    void StartSlides();

    void CheckAssets();
    void OnExtractComplete() const;
    void CheckApp();
    void UpdateProcess(const std::string& patchVersion, const std::vector<std::string>& mirrors);
    void GotoLogin();
    void InvokeSelfDestruct();

    void RetryInitialization();
    void StartOver();
    Task<> FetchSettingsAgain();

    ClickBindings _clicks;
    SlideShow _slides;
    /// The version that the update of this start brings the files to, once one has begun.
    std::optional<int> _updateTarget;
    ProgressPanel _panel{*this};
    PatchUpdate _update;
    HandOver _handOver{*this, _panel};
    ZipInstall _zip;
    /// The mirrors that the version gate has chosen.
    std::vector<std::string> _cnds;
    uint32_t _selfDestructInvokeID = 0;
    /// From here on the road goes on by itself.
    bool _isCheckScheduled = false;
};

}  // namespace lumbra
