// fuzzer --target=NAME [libFuzzer's options] [folders or files]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "engine/loop/console.h"
#include "targets.h"

namespace fuzz {
namespace {

struct Target {
    std::string_view name;
    void (*read)(const std::string& bytes);
};

constexpr Target kTargets[] = {
    {"account_answer", &AccountAnswer},
    {"archive", &Archive},
    {"bundle", &Bundle},
    {"channel_message", &Channel},
    {"format_pattern", &FormatPattern},
    {"package_database", &PackageDatabase},
    {"patch_manifest", &PatchManifest},
    {"progress", &Progress},
    {"rich_text", &RichText},
    {"scene", &Scene},
    {"settings", &Settings},
    {"yaml_manifest", &YamlManifest},
};

const Target* chosen = nullptr;

/// libFuzzer leaves the options with two dashes to the program.
const Target& Choose(std::span<char*> arguments) {
    for (const Target& target : kTargets) {
        for (const char* argument : arguments) {
            if (argument == "--target=" + std::string(target.name)) return target;
        }
    }
    std::fputs("fuzzer: --target= takes one of", stderr);
    for (const Target& target : kTargets) std::fprintf(stderr, " %s", target.name.data());
    std::fputs("\n", stderr);
    std::exit(2);
}

}  // namespace

void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* count, char*** arguments) {
    fuzz::chosen = &fuzz::Choose({*arguments, static_cast<size_t>(*count)});
    engine::Console::SetSink([](engine::LogType, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::chosen->read({data, data + size});
    return 0;
}
