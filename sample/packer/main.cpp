#include <iostream>

#include <CLI/CLI.hpp>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/format.h"
#include "packing.h"
#include "scenes/register_types.h"

namespace sample {
namespace {

void Pack(const std::string& out, int port, const std::string& patch, int resv, bool quickSplash) {
    // Both folders are about to be replaced, so they had better be an earlier run's.
    if (base::FileExists(base::JoinPath(out, "texts.yaml"))) {
        throw base::ArgumentError(out + " holds the sample's sources; pack into another folder");
    }
    const Output output{.builtin = base::JoinPath(out, "builtin"),
                        .site = base::JoinPath(out, "site"),
                        .signingKey = base::JoinPath(out, "signing-key")};
    const Sources sources(port, patch, resv);
    if (sources.Versions() == 0) throw base::ArgumentError(patch + " holds no patch version: no folder 1 with files");
    if (resv > sources.Versions()) {
        throw base::ArgumentError(
            base::Concat("--resv ", resv, ": ", patch, " holds versions 1 to ", sources.Versions()));
    }
    AdoptSettings(sources);
    const SealedModules modules = SealModules(output.signingKey, sources.Versions());

    base::DeleteFolder(output.builtin);
    base::DeleteFolder(output.site);
    PackBuiltin(output, sources, modules.publicKey, quickSplash);
    PackSite(output, sources, modules);

    std::cout << (modules.isNewKey ? "made: " : "kept: ") << output.signingKey
              << ", the private key that signs the modules (keep it, and never serve it)\n";
    std::cout << "made: " << output.builtin << ", the app's built-in files (the player's --builtin)\n"
              << "made: " << output.site << ", to serve at http://127.0.0.1:" << port << "/ (serve-sample " << out
              << " --port " << port << " serves it, with the account service)\n"
              << "versions: 1 to " << sources.Versions() << " from " << patch << ", and the site offers "
              << (resv > 0 ? resv : sources.Versions()) << "\n";
}

}  // namespace
}  // namespace sample

int main(int argc, char** argv) try {
    std::string out;
    int port = 0;
    std::string patch = sample::Sources::PathOf("patch");
    int resv = 0;
    bool quickSplash = false;
    CLI::App app("Packs the sample game: the app's built-in files, and a site to update it from.", "pack-sample");
    app.set_version_flag("--version", "pack-sample " LUMBRA_VERSION);
    app.add_option("OUT", out, "Gets the folders builtin and site, which are replaced")->required();
    // Checked after the parse, so that an unknown option is named before a missing one.
    app.add_option("--port", port, "Where the site will be served on loopback (required)")->check(CLI::Range(1, 65535));
    app.add_option("--patch", patch,
                   "The folder of the patch versions, 1, 2, 3 and so on: each is laid over those before")
        ->capture_default_str()
        ->check(CLI::ExistingDirectory);
    app.add_option("--resv", resv, "The patch version that the site offers; the highest one by default")
        ->check(CLI::PositiveNumber);
    app.add_flag("--quick-splash", quickSplash, "Gives the logos no time");
    try {
        app.parse(argc, argv);
        if (port == 0) throw CLI::RequiredError("--port");
    } catch (const CLI::Success& asked) {  // --help and --version
        return app.exit(asked);
    }

    lumbra::RegisterSceneTypes();
    sample::Pack(out, port, patch, resv, quickSplash);
} catch (const std::exception& error) {
    std::cerr << "pack-sample: " << error.what() << '\n';
    return 2;
}
