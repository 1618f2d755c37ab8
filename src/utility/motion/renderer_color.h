#pragma once

#include <concepts>
#include <string_view>

#include "engine/media/camera.h"
#include "engine/media/renderer.h"
#include "utility/math/masked_math.h"

namespace lumbra::UtilityLibs {

/// A renderer's colour is the tint of a sprite renderer that has no material; otherwise the main colour of its shared
/// material when `shared` is true, and of its own copy when not. Nothing is clamped. The fading and oscillating
/// functions are for a call in every frame. Main thread only.
namespace RendererExtensions {

/// Takes only a real bool, so that a number in its place is never mistaken for it.
struct Shared {
    constexpr Shared(std::same_as<bool> auto value) : value(value) {}
    bool value;
};

using Tone = Uniform<engine::Color>;

[[nodiscard]] engine::Color GetColor(engine::Renderer& renderer, Shared shared = false);

void SetColor(engine::Renderer& renderer, Tone color, Shared shared, Channels channels = Channels::RGBA);
void SetColor(engine::Renderer& renderer, Tone color, Channels channels = Channels::RGBA);

/// Adds `fade` in each second.
void Fade(engine::Renderer& renderer, Tone fade, Shared shared, Channels channels = Channels::RGBA);
void Fade(engine::Renderer& renderer, Tone fade, Channels channels = Channels::RGBA);

/// Quadratic, unless told otherwise.
void FadeTowards(engine::Renderer& renderer, Tone targetColor, float speed, InterpolationModes interpolation,
                 Shared shared, Channels channels = Channels::RGBA);
void FadeTowards(engine::Renderer& renderer, Tone targetColor, float speed, InterpolationModes interpolation,
                 Channels channels = Channels::RGBA);
void FadeTowards(engine::Renderer& renderer, Tone targetColor, float speed, Shared shared,
                 Channels channels = Channels::RGBA);
void FadeTowards(engine::Renderer& renderer, Tone targetColor, float speed, Channels channels = Channels::RGBA);

/// About 0.5, unless told otherwise.
void OscillateColor(engine::Renderer& renderer, Tone frequency, Tone amplitude, Tone center, Shared shared,
                    Channels channels = Channels::RGBA);
void OscillateColor(engine::Renderer& renderer, Tone frequency, Tone amplitude, Tone center,
                    Channels channels = Channels::RGBA);
void OscillateColor(engine::Renderer& renderer, Tone frequency, Tone amplitude, Shared shared,
                    Channels channels = Channels::RGBA);
void OscillateColor(engine::Renderer& renderer, Tone frequency, Tone amplitude, Channels channels = Channels::RGBA);

/// Whether any of the renderer's box lies in the camera's view.
[[nodiscard]] bool IsVisibleFrom(const engine::Renderer& renderer, const engine::Camera& camera);

}  // namespace RendererExtensions

namespace MaterialExtensions {
void SetColor(engine::Material& material, Uniform<engine::Color> color, Channels channels);
}

namespace SpriteRendererExtensions {
/// Replaces the channels of the tint whose capital letter is in `channels`.
void SetColor(engine::SpriteRenderer& spriteRenderer, Uniform<engine::Color> color, std::string_view channels);
}  // namespace SpriteRendererExtensions

}  // namespace lumbra::UtilityLibs
