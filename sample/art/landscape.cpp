#include "landscape.h"

#include <cmath>
#include <random>

#include <glm/gtc/noise.hpp>

namespace sample::art {
namespace {

using glm::mix;
using glm::smoothstep;

/// Measures are shares of the picture's height.
class Landscape {
public:
    Landscape(const Scenery& scenery, int width, int height)
        : _scenery(scenery), _picture(width, height), _unit(_picture.Size().y), _random(scenery.seed) {}

    Picture Draw() && {
        DrawSky();
        DrawClouds();
        for (int ridge = 0; ridge < kRidges; ++ridge) DrawRidge(ridge);
        DrawFarShore();
        DrawLake();
        for (int lantern = 0; lantern < _scenery.lanterns; ++lantern) DrawLantern();
        DrawBanks();
        return std::move(_picture);
    }

private:
    static constexpr int kRidges = 4;
    static constexpr float kShore = 0.68f;

    float Between(float low, float high) { return mix(low, high, static_cast<float>(_random() % 10000) / 10000); }
    [[nodiscard]] float Width() const { return _picture.Size().x; }
    [[nodiscard]] Point Light() const { return _scenery.lightPlace * _picture.Size(); }
    [[nodiscard]] Color Haze() const { return mix(Rgb(_scenery.sky), Rgb(_scenery.horizon), 0.45f); }

    void DrawSky() {
        _picture.Paint([&](Point point) {
            const float down = point.y / _unit;
            const Color upper = mix(Rgb(_scenery.zenith), Rgb(_scenery.sky), smoothstep(-0.1f, 0.36f, down));
            return mix(upper, Rgb(_scenery.horizon), smoothstep(0.2f, 0.58f, down));
        });
        for (int star = 0; star < _scenery.stars; ++star) {
            const Point place{Between(0, Width()), Between(0, 0.42f) * _unit};
            _picture.Glow(place, Between(0.002f, 0.0055f) * _unit, Rgb(0xFFFFFF, 2.2f - 5 * place.y / _unit));
        }
        _picture.Glow(Light(), 0.75f * _unit, Rgb(_scenery.light, 0.6f));
        _picture.Glow(Light(), 0.16f * _unit, Rgb(_scenery.light));
        const Color disc = mix(Rgb(_scenery.light), Rgb(0xFFFFFF), 0.7f);
        _picture.Paint(
            [&](Point point) { return Faded(disc, Coverage(glm::distance(point, Light()) - 0.052f * _unit)); });
    }

    void DrawClouds() {
        const Point offset{Between(0, 50), Between(0, 50)};
        const Color tint = mix(Rgb(_scenery.horizon), Rgb(_scenery.light), 0.4f);
        _picture.Paint({0, 0}, {Width(), 0.55f * _unit}, [&](Point point) {
            const Point at = point / _unit * Point(1.3f, 11) + offset;
            const float density = glm::perlin(at) + 0.45f * glm::perlin(at * 2.7f) + 0.2f * glm::perlin(at * 7.1f);
            return Faded(tint, 0.42f * smoothstep(0.1f, 0.8f, density) * smoothstep(0.02f, 0.35f, point.y / _unit));
        });
    }

    /// From 0 to about 1, with sharp peaks.
    static float Peaks(float along, float row) {
        float height = 0;
        float weight = 0.56f;
        for (int octave = 0; octave < 7; ++octave, along *= 2.13f, weight *= 0.44f) {
            height += weight * (1 - 2 * std::abs(glm::perlin(Point(along, row))));
        }
        return height;
    }

    void DrawRidge(int index) {
        const float nearness = static_cast<float>(index) / (kRidges - 1);
        const float row = Between(0, 90);
        const Color rock = mix(Haze(), Rgb(_scenery.land), 0.24f + 0.56f * nearness);
        const Color mist = mix(rock, Rgb(_scenery.horizon), 0.55f - 0.3f * nearness);
        const auto crest = [&](float x) {
            // Lower in the middle, to make a valley.
            const float rise = 0.55f + 1.1f * std::abs(x / Width() - 0.55f);
            const float height = Peaks(x / _unit * (1.5f - 0.5f * nearness) + row, row);
            return (0.6f + 0.08f * nearness - height * rise * (0.36f - 0.23f * nearness)) * _unit;
        };
        for (int column = 0; column < static_cast<int>(Width()); ++column) {
            const auto x = static_cast<float>(column);
            const float top = crest(x);
            _picture.Paint({x, top - 1}, {x + 1, kShore * _unit + 1}, [&](Point point) {
                const float depth = smoothstep(0.3f + 0.24f * nearness, 0.6f + 0.1f * nearness, point.y / _unit);
                return Faded(mix(rock, mist, depth), Coverage(top - point.y));
            });
        }
    }

    void DrawPine(Point foot, float height, Color color) {
        const float tiers = Between(7, 11);
        _picture.Paint(foot - Point(0.25f * height, height), foot + Point(0.25f * height, 0), [&](Point point) {
            const float down = 1 - (foot.y - point.y) / height;
            const float aside = std::abs(point.x - foot.x);
            const float tier = glm::fract(down * tiers - 9 * aside / height + (point.x < foot.x ? 0.35f : 0));
            const float boughs = down < 0.92f ? height * down * (0.09f + 0.12f * tier) : 0;
            return Faded(color, down > 0 ? Coverage(aside - glm::max(boughs, 0.014f * height * down)) : 0);
        });
    }

    void DrawFarShore() {
        const Color color = mix(Haze(), Rgb(_scenery.land), 0.86f);
        for (int pine = 0; pine < 900; ++pine) {
            const float x = Between(0, Width());
            const float grove = 0.55f + glm::perlin(Point(x / _unit * 3, static_cast<float>(_scenery.seed) + 0.5f));
            DrawPine({x, (kShore + 0.005f) * _unit}, Between(0.02f, 0.05f) * glm::max(grove, 0.3f) * _unit, color);
        }
    }

    void DrawLake() {
        const float shore = kShore * _unit;
        _picture.Paint({0, shore}, _picture.Size(), [&](Point point) {
            const float out = (point.y - shore) / (_unit - shore);
            const float ripple = glm::perlin(Point(point.x / _unit * 7 / (0.5f + out), 70 * std::sqrt(out + 0.02f)));
            const Point mirrored{point.x + ripple * out * 0.03f * _unit,
                                 shore - 1 - (point.y - shore) * (1.25f + 0.1f * ripple)};
            const Color image = _picture.ColorAt(mirrored) * mix(Color(1), Rgb(_scenery.light), 0.7f);
            const Color water = mix(image, Rgb(_scenery.land), 0.15f + 0.5f * out);
            const float path = smoothstep(0.05f + 0.14f * out, 0.0f, std::abs(point.x - Light().x) / _unit);
            return mix(water, Rgb(_scenery.light), 0.55f * path * smoothstep(0.0f, 0.6f, ripple) * (1 - out));
        });
    }

    void DrawLantern() {
        const float along = Between(0, 1);
        const Point place{(0.56f + 0.36f * along + Between(-0.1f, 0.1f)) * Width(),
                          (0.3f - 0.12f * along + Between(-0.16f, 0.1f + 0.2f * along)) * _unit};
        const float size = (0.0035f + 0.016f * std::pow(Between(0, 1), 4.0f)) * _unit;
        _picture.Glow(place, 6 * size, Rgb(0xFFA640, 0.7f));
        _picture.Paint(place - 2 * size, place + 2 * size, [&](Point point) {
            const float down = (point.y - place.y) / size;
            const Point half{size * (0.7f - 0.13f * down), size};
            const Color paper = mix(Rgb(0xF2803A), Rgb(0xFFF3C4), smoothstep(-1.0f, 0.9f, down));
            return Faded(paper, Coverage(ToRoundedBox(point, place, half, size * (down < 0 ? 0.6f : 0.2f))));
        });
    }

    void DrawBanks() {
        const Color color = mix(Rgb(_scenery.land), Rgb(0x000000), 0.5f);
        const auto ground = [&](float x) {
            const float outward = std::abs(2 * x / Width() - 1);
            const float bumps = 0.012f * glm::perlin(Point(x / _unit * 9, 0.5f));
            return (1.04f - 0.22f * smoothstep(0.4f, 1.05f, outward) + bumps) * _unit;
        };
        _picture.Paint({0, 0.78f * _unit}, _picture.Size(),
                       [&](Point point) { return Faded(color, Coverage(ground(point.x) - point.y)); });
        for (int pine = 0; pine < 26; ++pine) {
            const float inward = Between(0, 0.17f);
            const float x = (pine % 2 == 0 ? inward : 1 - inward) * Width();
            const float height = Between(0.55f, 1) * (0.5f - 2 * inward) * _unit;
            DrawPine({x, ground(x) + 0.15f * height}, height, color);
        }
    }

    const Scenery& _scenery;
    Picture _picture;
    float _unit;
    std::mt19937 _random;
};

}  // namespace

Picture DrawLandscape(const Scenery& scenery, int width, int height) {
    return Landscape(scenery, width, height).Draw();
}

}  // namespace sample::art
