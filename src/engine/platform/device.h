#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/enum_names.h"

namespace engine {

enum class PlatformKind { Linux, Windows, MacOS, Android, IOS };
ENUM_NAMES(PlatformKind, Linux, Windows, MacOS, Android, IOS)

// clang-format off
/// The numbers are stored in data.
enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English, Estonian,
    Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
    Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish,
    Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Hindi, Unknown
};
ENUM_NAMES(SystemLanguage,
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English, Estonian,
    Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
    Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish,
    Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Hindi, Unknown)
// clang-format on

/// The machine that the player runs on. The screen's facts are in "engine/ui/display/screen.h". Set on the main thread,
/// read from any.
namespace Device {

/// Linux, unless the setting "device.platform" or a test has the player act as on another.
[[nodiscard]] PlatformKind Platform();
void SetPlatform(PlatformKind platform);
[[nodiscard]] bool IsMobile();

[[nodiscard]] std::string Model();
[[nodiscard]] std::string Name();
/// "Handheld" or "Desktop".
[[nodiscard]] std::string TypeName();
/// 32 hexadecimal digits, the same in every run, that tell nothing about the machine.
[[nodiscard]] std::string UniqueId();
[[nodiscard]] std::string OperatingSystem();
[[nodiscard]] int MemoryMegabytes();
[[nodiscard]] int ProcessorCount();
[[nodiscard]] std::string ProcessorType();

/// The first graphics adapter; a machine without one draws in software.
struct Graphics {
    std::string name = "Software";
    std::string vendor = "Unknown";
    int memoryMegabytes = 0;
};
[[nodiscard]] Graphics GraphicsAdapter();

/// From LC_ALL, LC_MESSAGES or LANG, as they are at the call.
[[nodiscard]] SystemLanguage Language();

/// Whether the screen is kept from going to sleep.
[[nodiscard]] bool NeverSleeps();
void SetNeverSleeps(bool neverSleeps);

}  // namespace Device

/// The process's heap. Any thread.
namespace Heap {

[[nodiscard]] int64_t BytesInUse();
/// Gives freed memory back to the system.
void Collect();
/// For the engine's start: has freed memory kept for reuse, up to a bound. Otherwise the buffers of every transfer are
/// given back and faulted in again, which doubles the time of a small download.
void KeepFreedMemory();

}  // namespace Heap

}  // namespace engine
