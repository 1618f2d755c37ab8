#include "engine/platform/device.h"

#include <cstdlib>
#include <fstream>
#include <thread>

#include <SDL_video.h>
#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "base/crypto/digest.h"
#include "base/crypto/encoding.h"
#include "base/crypto/random.h"
#include "base/text/strings.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"

namespace engine {
namespace {

constexpr int64_t kMegabyte = 1 << 20;

Setting<PlatformKind> platformSetting{"device.platform", PlatformKind::Linux};
bool neverSleepsSetting = false;

/// What follows `label` on the first line that begins with it, in one of the system's text files.
std::optional<std::string> ReadFact(const std::string& path, std::string_view label = "") {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(label)) continue;
        const auto fact = base::Trim(std::string_view(line).substr(label.size()), " \t:=\"");
        if (!fact.empty()) return std::string(fact);
    }
    return std::nullopt;
}

utsname Kernel() {
    utsname kernel{};
    uname(&kernel);
    return kernel;
}

std::string_view LocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return {};
}

}  // namespace

PlatformKind Device::Platform() { return platformSetting.Get(); }

void Device::SetPlatform(PlatformKind platform) { platformSetting.Set(platform); }

bool Device::IsMobile() { return Platform() == PlatformKind::Android || Platform() == PlatformKind::IOS; }

std::string Device::Model() { return ReadFact("/sys/class/dmi/id/product_name").value_or("PC"); }

std::string Device::Name() { return Kernel().nodename; }

std::string Device::TypeName() { return IsMobile() ? "Handheld" : "Desktop"; }

std::string Device::UniqueId() {
    constexpr size_t kBytes = 16;
    // The machine's own id is confidential, so only a digest that is ours alone may leave it.
    if (const auto machine = ReadFact("/etc/machine-id")) {
        return base::Sha256Hex("device id " + *machine).substr(0, 2 * kBytes);
    }
    constexpr std::string_view kKey = "engine.deviceId";
    if (Preferences::GetText(kKey).empty()) Preferences::SetText(kKey, base::ToHex(base::RandomBytes(kBytes)));
    return Preferences::GetText(kKey);
}

std::string Device::OperatingSystem() {
    const auto kernel = Kernel();
    const auto text = std::string(kernel.sysname) + " " + kernel.release;
    const auto distribution = ReadFact("/etc/os-release", "PRETTY_NAME");
    return distribution ? text + " " + *distribution : text;
}

int Device::MemoryMegabytes() { return static_cast<int>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) / kMegabyte); }

int Device::ProcessorCount() { return static_cast<int>(std::thread::hardware_concurrency()); }

std::string Device::ProcessorType() { return ReadFact("/proc/cpuinfo", "model name").value_or(Kernel().machine); }

Device::Graphics Device::GraphicsAdapter() {
    const std::string card = "/sys/class/drm/card0/device/";
    Graphics graphics;
    graphics.name = ReadFact(card + "uevent", "DRIVER").value_or(graphics.name);
    graphics.vendor = ReadFact(card + "vendor").value_or(graphics.vendor);
    const auto bytes = base::TryParse<int64_t>(ReadFact(card + "mem_info_vram_total").value_or(""));
    graphics.memoryMegabytes = static_cast<int>(bytes.value_or(0) / kMegabyte);
    return graphics;
}

SystemLanguage Device::Language() {
    using enum SystemLanguage;
    // clang-format off
    // A locale takes the first row that it begins with.
    static constexpr std::pair<std::string_view, SystemLanguage> kLocales[] = {
        {"zh_CN", ChineseSimplified}, {"zh_SG", ChineseSimplified}, {"zh_TW", ChineseTraditional},
        {"zh_HK", ChineseTraditional}, {"zh_MO", ChineseTraditional}, {"zh", Chinese},
        {"af", Afrikaans}, {"ar", Arabic}, {"be", Belarusian}, {"bg", Bulgarian}, {"bs", SerboCroatian},
        {"ca", Catalan}, {"cs", Czech}, {"da", Danish}, {"de", German}, {"el", Greek}, {"en", English}, {"es", Spanish},
        {"et", Estonian}, {"eu", Basque}, {"fi", Finnish}, {"fo", Faroese}, {"fr", French}, {"he", Hebrew},
        {"hi", Hindi}, {"hr", SerboCroatian}, {"hu", Hungarian}, {"id", Indonesian}, {"is", Icelandic}, {"it", Italian},
        {"ja", Japanese}, {"ko", Korean}, {"lt", Lithuanian}, {"lv", Latvian}, {"nb", Norwegian}, {"nl", Dutch},
        {"nn", Norwegian}, {"no", Norwegian}, {"pl", Polish}, {"pt", Portuguese}, {"ro", Romanian}, {"ru", Russian},
        {"sk", Slovak}, {"sl", Slovenian}, {"sr", SerboCroatian}, {"sv", Swedish}, {"th", Thai}, {"tr", Turkish},
        {"uk", Ukrainian}, {"vi", Vietnamese}};
    // clang-format on
    const auto locale = LocaleName();
    for (const auto& [start, language] : kLocales) {
        if (!locale.starts_with(start)) continue;
        if (locale.size() == start.size() || !base::IsAsciiLetter(locale[start.size()])) return language;
    }
    return Unknown;
}

bool Device::NeverSleeps() { return neverSleepsSetting; }

void Device::SetNeverSleeps(bool neverSleeps) {
    neverSleepsSetting = neverSleeps;
    neverSleeps ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

int64_t Heap::BytesInUse() {
    const auto heap = mallinfo2();
    // Large blocks are mapped one by one and counted apart.
    return static_cast<int64_t>(heap.uordblks + heap.hblkhd);
}

void Heap::Collect() { malloc_trim(0); }

void Heap::KeepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 32 * kMegabyte);
    mallopt(M_TRIM_THRESHOLD, 64 * kMegabyte);
}

}  // namespace engine
