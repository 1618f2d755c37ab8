#include "logos.h"

#include <cmath>
#include <map>
#include <string_view>

namespace sample::art {
namespace {

using Stroke = std::vector<Point>;

/// Capitals one unit high, drawn with a round pen.
struct Letter {
    float width;
    std::vector<Stroke> strokes;
};

/// A line from `start` into half a circle and on to `end`. Angles run clockwise from the right.
Stroke Bowl(Point start, Point center, float radius, float fromDegrees, float toDegrees, Point end) {
    Stroke stroke{start};
    for (int step = 0; step <= 24; ++step) {
        const float angle = glm::radians(glm::mix(fromDegrees, toDegrees, static_cast<float>(step) / 24));
        stroke.push_back(center + radius * Point(std::cos(angle), std::sin(angle)));
    }
    stroke.push_back(end);
    return stroke;
}

const Letter& LetterOf(char name) {
    static const Stroke stem{{0, 0}, {0, 1}};
    static const std::map<char, Letter> letters{
        {' ', {0.3f, {}}},
        {'A', {0.86f, {{{0, 1}, {0.43f, 0}, {0.86f, 1}}, {{0.14f, 0.69f}, {0.72f, 0.69f}}}}},
        {'B',
         {0.6f,
          {stem, Bowl({0, 0}, {0.29f, 0.235f}, 0.235f, -90, 90, {0, 0.47f}),
           Bowl({0, 0.47f}, {0.335f, 0.735f}, 0.265f, -90, 90, {0, 1})}}},
        {'E', {0.56f, {{{0.56f, 0}, {0, 0}, {0, 1}, {0.56f, 1}}, {{0, 0.48f}, {0.48f, 0.48f}}}}},
        {'L', {0.48f, {{{0, 0}, {0, 1}, {0.55f, 1}}}}},
        {'M', {0.94f, {{{0, 1}, {0, 0}, {0.47f, 0.74f}, {0.94f, 0}, {0.94f, 1}}}}},
        {'N', {0.74f, {{{0, 1}, {0, 0}, {0.74f, 1}, {0.74f, 0}}}}},
        {'R', {0.6f, {stem, Bowl({0, 0}, {0.3f, 0.27f}, 0.27f, -90, 90, {0, 0.54f}), {{0.28f, 0.54f}, {0.62f, 1}}}}},
        {'T', {0.7f, {{{0, 0}, {0.7f, 0}}, {{0.35f, 0}, {0.35f, 1}}}}},
        {'U', {0.72f, {Bowl({0, 0}, {0.36f, 0.65f}, 0.36f, 180, 0, {0.72f, 0})}}},
        {'V', {0.68f, {{{0, 0}, {0.43f, 1}, {0.86f, 0}}}}},
    };
    return letters.at(name);
}

float ToStrokes(Point point, const std::vector<Stroke>& strokes) {
    float nearest = INFINITY;
    for (const Stroke& stroke : strokes) {
        for (size_t i = 1; i < stroke.size(); ++i) {
            nearest = glm::min(nearest, ToSegment(point, stroke[i - 1], stroke[i]));
        }
    }
    return nearest;
}

/// Centred on the picture's width. The colour runs from `upper` to `lower`.
void Write(Picture& picture, std::string_view text, float top, float height, float gap, Color upper, Color lower) {
    float width = -gap;
    for (const char name : text) width += LetterOf(name).width + gap;
    Point origin{(picture.Size().x - width * height) / 2, top};
    for (const char name : text) {
        const Letter& letter = LetterOf(name);
        picture.Paint(origin - 0.1f * height, origin + 1.1f * height, [&](Point point) {
            const Point local = (point - origin) / height;
            return Faded(glm::mix(upper, lower, local.y),
                         Coverage((ToStrokes(local, letter.strokes) - 0.05f) * height));
        });
        origin.x += (letter.width + gap) * height;
    }
}

/// A star of four points.
void DrawSpark(Picture& picture, Point center, float radius, Color color) {
    picture.Paint(center - radius, center + radius, [&](Point point) {
        // What four circles around it leave free.
        return Faded(color, Coverage(1.32f * radius - glm::distance(glm::abs(point - center), Point(1.26f * radius))));
    });
}

}  // namespace

Picture DrawMakerLogo() {
    Picture picture(1200, 640);
    const Point center{600, 230};
    picture.Glow(center, 230, Rgb(0x6F8CFF, 0.55f));
    picture.Paint([&](Point point) {
        const float crescent =
            glm::max(glm::distance(point, center) - 120, 104 - glm::distance(point, center + Point(34, -22)));
        return Faded(glm::mix(Rgb(0xFFFFFF), Rgb(0xA9BCFF), (point.y - 110) / 240), Coverage(crescent));
    });
    DrawSpark(picture, center + Point(36, -24), 58, Rgb(0xFFD98A));
    Write(picture, "LUMBRA", 430, 84, 0.56f, Rgb(0xFFFFFF), Rgb(0xD5DEFF));
    return picture;
}

Picture DrawTitleLogo() {
    Picture picture(1200, 480);
    const Point lantern{600, 140};
    picture.Glow(lantern, 140, Rgb(0xFFA640, 0.9f));
    picture.Paint([&](Point point) {
        const float down = (point.y - lantern.y) / 56;
        const Point half{40 - 8 * down, 56};
        const Color paper = glm::mix(Rgb(0xF2803A), Rgb(0xFFE9AE), glm::smoothstep(-1.0f, 0.9f, down));
        return Faded(paper, Coverage(ToRoundedBox(point, lantern, half, down < 0 ? 36 : 10)));
    });
    DrawSpark(picture, lantern + Point(0, 14), 28, Rgb(0xFFFFFF));
    Write(picture, "LANTERN VALE", 256, 92, 0.32f, Rgb(0xFFF8E6), Rgb(0xF5C56B));

    const Point rule{600, 404};
    picture.Paint([&](Point point) {
        const Point away = glm::abs(point - rule);
        return Rgb(0xF5C56B, away.x > 36 ? Coverage(away.y - 1.5f) * (1 - away.x / 520) : 0);
    });
    DrawSpark(picture, rule, 22, Rgb(0xF5C56B));
    return picture;
}

}  // namespace sample::art
