#include "skins.h"

#include "picture.h"

namespace sample::art {
namespace {

/// A rounded box, `margin` inside the picture, with a colour from `upper` to `lower` and a thin edge.
void PaintBox(Picture& picture, float margin, float radius, Color upper, Color lower, Color edge) {
    const Point center = picture.Size() / 2.0f;
    picture.Paint([&](Point point) {
        const float distance = ToRoundedBox(point, center, center - margin, radius);
        const Color fill = glm::mix(upper, lower, point.y / picture.Size().y);
        return Faded(glm::mix(edge, fill, Coverage(distance + 2)), Coverage(distance));
    });
}

Picture DrawBox(int width, int height, float radius, Color upper, Color lower, Color edge) {
    Picture picture(width, height);
    PaintBox(picture, 1, radius, upper, lower, edge);
    return picture;
}

Picture DrawPanel() {
    Picture picture(192, 192);
    picture.Paint([](Point point) {
        return Rgb(0x000000, 0.5f * glm::smoothstep(34.0f, -16.0f, ToRoundedBox(point, {96, 101}, {56, 56}, 26)));
    });
    PaintBox(picture, 40, 22, Rgb(0x1F2747), Rgb(0x11162C), Rgb(0x6E6450));
    return picture;
}

Picture DrawCross() {
    Picture picture(64, 64);
    picture.Paint(
        [](Point point) { return Rgb(0xFFFFFF, Coverage(ToSegment(glm::abs(point - 32.0f), {0, 0}, {13, 13}) - 2)); });
    return picture;
}

/// White, with an opacity that depends on the place, given from (0, 0) to (1, 1).
template <class Opacity>
Picture DrawVeil(int width, int height, Opacity opacity) {
    Picture picture(width, height);
    picture.Paint([&](Point point) { return Rgb(0xFFFFFF, opacity(point / picture.Size())); });
    return picture;
}

}  // namespace

void SaveSkins(const std::string& folder) {
    const auto save = [&](const char* name, const Picture& picture) { picture.Save(folder + "/" + name + ".png"); };
    const Color white = Rgb(0xFFFFFF);
    save("panel", DrawPanel());
    save("rounded", DrawBox(48, 48, 14, white, white, white));
    save("pressed", DrawBox(48, 48, 14, Faded(white, 0.3f), Faded(white, 0.3f), Faded(white, 0.6f)));
    save("button", DrawBox(48, 88, 14, Rgb(0xFFDF96), Rgb(0xE9A440), Rgb(0xFFEBBB)));
    save("button_quiet", DrawBox(48, 88, 14, Rgb(0x303B66), Rgb(0x222A4D), Rgb(0x5B689E)));
    save("track", DrawBox(32, 18, 8, Rgb(0x05070F, 0.7f), Rgb(0x05070F, 0.7f), Rgb(0x8C93B5, 0.55f)));
    save("bar", DrawBox(32, 18, 8, Rgb(0xFFE9AE), Rgb(0xE9A440), Rgb(0xF8CC78)));
    save("close", DrawCross());
    save("shade", DrawVeil(4, 256, [](Point at) { return glm::smoothstep(0.0f, 1.0f, at.y); }));
    save("rule", DrawVeil(256, 4, [](Point at) { return glm::smoothstep(0.5f, 0.15f, glm::abs(at.x - 0.5f)); }));
    save("halo", DrawVeil(256, 256, [](Point at) { return glm::smoothstep(0.5f, 0.0f, glm::length(at - 0.5f)); }));
}

}  // namespace sample::art
