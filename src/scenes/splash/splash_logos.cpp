/*
 * Picks the logo set and first index for the platform, then fades the logos in and out one by one
 * and pads the total to a minimum time. The choice is made either by OnStart or, if the game
 * instance came late, by RunLogos itself. The start-up routine awaits RunLogos and then reads its
 * completion flag.
 */
#include <cmath>

#include "engine/async/waits.h"
#include "engine/loop/time.h"
#include "engine/tween/tween.h"
#include "framework/log/zorv_debug.h"
#include "framework/ui/ui_fit.h"
#include "launcher/game.h"
#include "launcher/tables/global_info.h"
#include "scenes/milestones.h"
#include "scenes/splash/splash.h"

namespace lumbra {

const Splash::Logos& Splash::PlatformLogos() const { return UsesAggregator() ? DmmLogos : LumbraLogos; }

void Splash::ChooseLogos() {
    const ReleasePlatform platform = Game::instance->platform;
    _logos = &PlatformLogos();
    // With a set of three logos, Oskavi and DMM show all three; the others show the second and
    // third.
    _index = platform == ReleasePlatform::Oskavi || platform == ReleasePlatform::DMM ? 0 : 1;
    GlobalInfo::IsReadyToUpdate = true;
}

// The caller must have checked the image. The native size is set before the fit, which it would
// otherwise overwrite, and alpha 0 lets the fade begin from nothing.
void Splash::PutUp(const Handle<engine::Texture>& logo) const {
    _image->SetTexture(logo);
    _image->SetNativeSize();
    if (fit) fit->Apply();
    _image->SetAlpha(0);
}

Task<> Splash::RunLogos() {
    try {
        if (!_logos) {
            ZORVDebug::Log("[Splash] Waiting for Game.instance to configure logo...");
            while (!Game::instance) co_await engine::NextFrame();
            ChooseLogos();
            ZORVDebug::Log(Format("[Splash] Logo configured for platform: {0}", Game::instance->platform));
        }
        ZORVDebug::Log("[Splash] 🖼️ Starting logo animation sequence");
        co_await PlayLogoSequence();
        // An exception skips this line, and the start-up then quits. An empty set still counts as
        // completed.
        _logoSequenceCompleted = true;
        ZORVDebug::Log(Format("[Splash] Logo sequence completed: {0}", _logoSequenceCompleted));
    } catch (const std::exception& error) {
        ZORVDebug::LogError(Format("[Splash] ❌ Immediate logo display failed: {0}", error.what()));
    }
}

Task<> Splash::PlayLogoSequence() {
    const double logoStartTime = engine::Time::Real();
    ZORVDebug::Log("[Splash] 🖼️ Starting logo sequence");
    if (_logos->empty()) {
        ZORVDebug::LogWarning("[Splash] No logos configured, skipping sequence");
        // The minimum duration does not apply to an empty set; this one second replaces it.
        co_await engine::Delay(1);
        co_return;
    }
    for (size_t i = _index; i < _logos->size(); ++i) co_await ShowLogo((*_logos)[i]);

    // One logo taking 2 s against a minimum of 3 leaves 1 s to wait; two such logos leave none.
    // The wait is rounded to whole milliseconds.
    if (const double remaining = logoSequenceMinDuration - (engine::Time::Real() - logoStartTime); remaining > 0) {
        ZORVDebug::Log(Format("[Splash] Waiting additional {0:F1}s to meet minimum duration", remaining));
        co_await engine::Delay(std::nearbyint(remaining * 1000) / 1000);
    }
    ZORVDebug::Log("[Splash] ✅ Logo sequence completed");
}

Task<> Splash::ShowLogo(Handle<engine::Texture> logo) {
    // A missing texture or image takes no time in the sequence.
    if (!logo || !_image) co_return;
    if (_image->GetTexture() != logo) PutUp(logo);
    const auto fade =
        engine::Tween::Play(*_image, {engine::AlphaTo(*_image, 1, fadeInDuration), engine::Hold(stayDuration),
                                      engine::AlphaTo(*_image, 0, fadeOutDuration)});
    co_await fade.Ended();
}

}  // namespace lumbra
