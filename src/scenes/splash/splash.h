#pragma once

#include <vector>

#include "engine/ui/image.h"
#include "framework/vocabulary.h"

namespace lumbra {

class UIFit;
class UserPrivateController;

/// The first scene's component. It fades the logos on its object's raw image while the channel SDK and the bootstrap
/// start beside them. When both are through it opens "Download"; if either fails it quits. Main thread only.
class Splash : public engine::Component {
public:
    using Logos = std::vector<Handle<engine::Texture>>;

    /// A preference that is 1 once the first run has been reported.
    static constexpr const char* firstRunning = "firstRunning";

    /// The first logo of a set is the publisher's, shown on the Oskavi and DMM platforms only.
    Logos LumbraLogos;
    /// The set of the platforms that use the aggregator.
    Logos DmmLogos;
    // In seconds, for each logo.
    float fadeInDuration = 0;
    float stayDuration = 0;
    float fadeOutDuration = 0;
    bool notch = false;
    /// Applied to each new logo, if set.
    Handle<UIFit> fit;
    /// An object of the scene, or a template, which is replaced here by a hidden copy.
    Handle<UserPrivateController> userPrivate;
    bool waitForGameBootstrap = true;
    float logoSequenceMinDuration = 3;

    static void Reflect(base::TypeBuilder<Splash>& type);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    [[nodiscard]] const Logos& PlatformLogos() const;
    void ChooseLogos();
    void PutUp(const Handle<engine::Texture>& logo) const;
    Task<> RunLogos();
    Task<> PlayLogoSequence();
    Task<> ShowLogo(Handle<engine::Texture> logo);

    Task<> RunStartUp(engine::Routine logos);
    void StartBasicSystems();
    void PreparePrivacyDialog();
    Task<bool> Bootstrap() const;
    void OnSDKInitComplete();
    void OnPermissionGranted();

    Handle<engine::ui::RawImage> _image;
    /// One of the two sets; null until the platform is known.
    const Logos* _logos = nullptr;
    size_t _index = 0;
    bool _logoSequenceCompleted = false;
};

}  // namespace lumbra
