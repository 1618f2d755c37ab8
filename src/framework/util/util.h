#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/runtime_configuration.h"

namespace engine {
class VideoClip;
class VideoPlayer;
}  // namespace engine

namespace lumbra::Util {

/// The tolerance of the comparisons.
inline constexpr float ThresHold = 0.0001F;

constexpr bool Equal(float a, float b) { return a - b < ThresHold && b - a < ThresHold; }
constexpr bool GreatThan(float a, float b) { return a - b > ThresHold; }
constexpr bool LessThan(float a, float b) { return b - a > ThresHold; }
constexpr bool GreatEqual(float a, float b) { return GreatThan(a, b) || Equal(a, b); }
constexpr bool LessEqual(float a, float b) { return LessThan(a, b) || Equal(a, b); }

/// Joins like `UnixPath::Combine`, but keeps backslashes. Absent for an empty list.
[[nodiscard]] std::optional<std::string> Combine(const std::vector<std::string>& args);

/// The built-in folder; on Android, its address inside the app's package.
[[nodiscard]] std::string GetBuiltInPath(Framework::RuntimeConfiguration::Platform platform);
[[nodiscard]] std::string ToBuiltInPath(std::string_view name, Framework::RuntimeConfiguration::Platform platform);

/// The name of the built-in bundle folder, and that of its manifest bundle.
[[nodiscard]] std::string GetPlatformName();
[[nodiscard]] std::string GetManifestFileName();

/// 32 lower-case hex digits; absent for empty input.
[[nodiscard]] std::optional<std::string> GetMd5Hash(std::string_view bytes);

/// These weigh each UTF-16 unit below 256 as `asciiCounting` and every other as `nonAsciiCounting`.
[[nodiscard]] bool IsLenthLegal(std::string_view text, int maxLen, int nonAsciiCounting, int asciiCounting);
/// The longest start of the text that is legal. It never splits a character.
[[nodiscard]] std::string Trim(std::string_view text, int maxLen, int nonAsciiCounting, int asciiCounting);

/// Whether a word, taken as a regular expression that ignores case, matches a non-empty part of the text. Throws
/// ArgumentError for a word that is no expression.
[[nodiscard]] bool ContainsSensitive(std::string_view text, const std::vector<std::string>& sensitiveWords);

/// Plays a video player that is present and already prepared.
void PlayWhilePrepared(const base::Handle<engine::VideoPlayer>& vp);

/// Both forms, by address and by clip, are switched off in this build: they start nothing and never call back.
inline void PrepareVideo(const base::Handle<engine::VideoPlayer>& /*vp*/, std::string_view /*url*/,
                         const base::Callback<void()>& /*callback*/,
                         Framework::RuntimeConfiguration::Platform /*platform*/) {}
inline void PrepareVideo(const base::Handle<engine::VideoPlayer>& /*vp*/,
                         const base::Handle<engine::VideoClip>& /*videoClip*/,
                         const base::Callback<void()>& /*callback*/) {}

}  // namespace lumbra::Util
