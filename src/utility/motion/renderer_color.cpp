/*
 * Reads and changes the colour of renderers, materials and sprites, and tests whether a camera
 * sees a renderer. The renderer colour functions all reach `ColorOf`, which picks the one colour
 * to work on and returns a reference to it. The short overloads only fill in defaults and end at
 * the full one. No state is kept here: a fade goes on from the colour that the last call left in
 * place, while an oscillation is worked out afresh and overwrites it.
 */
#include "utility/motion/renderer_color.h"

#include "engine/loop/time.h"
#include "utility/motion/quantity.h"

namespace lumbra::UtilityLibs {

using engine::Color;
using engine::Renderer;

namespace RendererExtensions {
namespace {

constexpr float kDefaultCenter = 0.5f;

// The reference leads into the sprite or the material itself, so assigning to it is the whole of a
// write.
Color& ColorOf(Renderer& renderer, Shared shared) {
    auto* sprite = dynamic_cast<engine::SpriteRenderer*>(&renderer);
    // Comes before any call for the renderer's own material; for a sprite without one, `shared`
    // makes no difference. A sprite that has a material falls through and is treated like other
    // renderers.
    if (sprite && !renderer.SharedMaterial()) return sprite->color;
    return (shared.value ? renderer.SharedMaterial() : renderer.OwnMaterial())->color;
}

}  // namespace

Color GetColor(Renderer& renderer, Shared shared) { return ColorOf(renderer, shared); }

void SetColor(Renderer& renderer, Tone color, Shared shared, Channels channels) {
    Color& place = ColorOf(renderer, shared);
    place = ColorExtensions::SetValues(place, color.value, channels);
}

void SetColor(Renderer& renderer, Tone color, Channels channels) { SetColor(renderer, color, false, channels); }

void Fade(Renderer& renderer, Tone fade, Shared shared, Channels channels) {
    // With a fade of 0.5 and a frame of 0.02 seconds, each call adds 0.01 to the chosen channels.
    SetColor(renderer, GetColor(renderer, shared) + fade.value * engine::Time::Delta(), shared, channels);
}

void Fade(Renderer& renderer, Tone fade, Channels channels) { Fade(renderer, fade, false, channels); }

void FadeTowards(Renderer& renderer, Tone targetColor, float speed, InterpolationModes interpolation, Shared shared,
                 Channels channels) {
    const bool linear = interpolation == InterpolationModes::Linear;
    // An unknown mode leaves before `ColorOf`, so the renderer is not even asked for its own
    // material.
    if (!linear && interpolation != InterpolationModes::Quadratic) return;
    const auto lerp = linear ? ColorExtensions::LerpLinear : ColorExtensions::Lerp;
    Color& place = ColorOf(renderer, shared);
    place = lerp(place, targetColor.value, engine::Time::Delta() * speed, channels);
}

void FadeTowards(Renderer& renderer, Tone targetColor, float speed, InterpolationModes interpolation,
                 Channels channels) {
    FadeTowards(renderer, targetColor, speed, interpolation, false, channels);
}

void FadeTowards(Renderer& renderer, Tone targetColor, float speed, Shared shared, Channels channels) {
    FadeTowards(renderer, targetColor, speed, InterpolationModes::Quadratic, shared, channels);
}

void FadeTowards(Renderer& renderer, Tone targetColor, float speed, Channels channels) {
    // A bool converts to `Shared` but not to an enumeration, so `false` selects the overload
    // above, which adds the quadratic mode.
    FadeTowards(renderer, targetColor, speed, false, channels);
}

void OscillateColor(Renderer& renderer, Tone frequency, Tone amplitude, Tone center, Shared shared, Channels channels) {
    // The old colour is not read: asking for the renderer's own would part it from the shared material.
    const Color color =
        ColorExtensions::Oscillate({}, frequency.value, amplitude.value, center.value, Motion::PhaseOf(renderer));
    // The oscillation yields a full colour; the mask is applied only here, where the channels left
    // out keep their old values.
    SetColor(renderer, color, shared, channels);
}

void OscillateColor(Renderer& renderer, Tone frequency, Tone amplitude, Tone center, Channels channels) {
    OscillateColor(renderer, frequency, amplitude, center, false, channels);
}

void OscillateColor(Renderer& renderer, Tone frequency, Tone amplitude, Shared shared, Channels channels) {
    OscillateColor(renderer, frequency, amplitude, kDefaultCenter, shared, channels);
}

void OscillateColor(Renderer& renderer, Tone frequency, Tone amplitude, Channels channels) {
    OscillateColor(renderer, frequency, amplitude, false, channels);
}

bool IsVisibleFrom(const Renderer& renderer, const engine::Camera& camera) {
    return camera.CanSee(renderer.WorldBounds());
}

}  // namespace RendererExtensions

// Changes the very material that is passed, without making a copy, so every renderer that shares
// it shows the new colour.
void MaterialExtensions::SetColor(engine::Material& material, Uniform<Color> color, Channels channels) {
    material.color = ColorExtensions::SetValues(material.color, color.value, channels);
}

void SpriteRendererExtensions::SetColor(engine::SpriteRenderer& spriteRenderer, Uniform<Color> color,
                                        std::string_view channels) {
    // Relies on the tint being indexed in the order R, G, B, A. For "RB" the letters at 0 and 2
    // are found, so only red and blue are replaced; an empty text changes nothing.
    for (int i = 0; i < Color::kSize; ++i) {
        if (channels.find("RGBA"[i]) != channels.npos) spriteRenderer.color[i] = color.value[i];
    }
}

}  // namespace lumbra::UtilityLibs
