// Draws every picture of the sample game into a folder that is laid out like sample/, for the packer to lay over it.

#include <iostream>

#include "landscape.h"
#include "logos.h"
#include "skins.h"

namespace sample::art {
namespace {

constexpr Scenery kDusk{0x1B1F52, 0x7A4486, 0xFFA56B, 0x1A1436, 0xFFD59A, {0.6f, 0.36f}, 120, 46, 11};
constexpr Scenery kNight{0x050A24, 0x14336B, 0x4C8FB5, 0x071228, 0xCFE6FF, {0.42f, 0.2f}, 700, 60, 23};
constexpr Scenery kDawn{0x27598C, 0x6FA9BD, 0xFFE0AE, 0x0F2F3C, 0xFFF1C9, {0.52f, 0.35f}, 0, 0, 5};
constexpr Scenery kAutumn{0x3A2147, 0xB4524F, 0xFFC46E, 0x2A1220, 0xFFE6A8, {0.3f, 0.22f}, 0, 14, 42};
constexpr Scenery kFestival{0x0D0B30, 0x3A2A78, 0xD9698A, 0x0E0B26, 0xFFE2D0, {0.3f, 0.17f}, 420, 120, 8};

void DrawAll(const std::string& folder) {
    const std::string resources = folder + "/builtin/resources/";
    SaveSkins(resources + "ui");
    DrawMakerLogo().Save(resources + "logos/maker.png");
    DrawTitleLogo().Save(resources + "logos/title.png");

    // As wide as the widest shape that the download scene takes.
    const auto backdrop = [](const Scenery& scenery) { return DrawLandscape(scenery, 2080, 960); };
    backdrop(kDusk).Save(resources + "slides/dusk.png");
    backdrop(kNight).Save(resources + "slides/night.png");
    backdrop(kDawn).Save(resources + "slides/dawn.png");

    const std::string first = folder + "/patch/1/Assets/AssetPack/Base/";
    const std::string second = folder + "/patch/2/Assets/AssetPack/Base/";
    backdrop(kAutumn).Save(first + "Season/backdrop.png");
    backdrop(kFestival).Save(second + "Season/backdrop.png");

    const auto view = [](const Scenery& scenery) { return DrawLandscape(scenery, 800, 600); };
    view(kDawn).Save(first + "Regions/Mirrormere/view.png");
    view(kDusk).Save(first + "Regions/EmberPass/view.png");
    view(kNight).Save(first + "Regions/Stillwater/view.png");
    view(kFestival).Save(second + "Regions/FestivalShore/view.png");
}

}  // namespace
}  // namespace sample::art

int main(int argc, char** argv) try {
    if (argc != 2) throw std::invalid_argument("name the folder to draw into");
    sample::art::DrawAll(argv[1]);
} catch (const std::exception& error) {
    std::cerr << "draw-sample: " << error.what() << '\n';
    return 1;
}
