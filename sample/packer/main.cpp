#include <iostream>

#include <CLI/CLI.hpp>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "packing.h"
#include "scenes/register_types.h"

namespace sample {
namespace {

void Pack(const std::string& out, int port, bool quickSplash) {
    // Both folders are about to be replaced, so they had better be an earlier run's.
    if (base::FileExists(base::JoinPath(out, "texts.yaml"))) {
        throw base::ArgumentError(out + " holds the sample's sources; pack into another folder");
    }
    const Output output{.builtin = base::JoinPath(out, "builtin"),
                        .site = base::JoinPath(out, "site"),
                        .signingKey = base::JoinPath(out, "signing-key")};
    const Sources sources(port);
    AdoptSettings(sources);
    const SealedModules modules = SealModules(output.signingKey, Sources::Versions());

    base::DeleteFolder(output.builtin);
    base::DeleteFolder(output.site);
    PackBuiltin(output, sources, modules.publicKey, quickSplash);
    PackSite(output, sources, modules);

    std::cout << (modules.isNewKey ? "made: " : "kept: ") << output.signingKey
              << ", the private key that signs the modules (keep it, and never serve it)\n";
    std::cout << "made: " << output.builtin << ", the app's built-in files (the player's --builtin)\n"
              << "made: " << output.site << ", to serve at http://127.0.0.1:" << port << "/ (serve-sample " << out
              << " --port " << port << " serves it, with the account service)\n";
}

}  // namespace
}  // namespace sample

int main(int argc, char** argv) try {
    std::string out;
    int port = 0;
    bool quickSplash = false;
    CLI::App app("Packs the sample game: the app's built-in files, and a site to update it from.", "pack-sample");
    app.add_option("OUT", out, "Gets the folders builtin and site, which are replaced")->required();
    app.add_option("--port", port, "Where the site will be served on loopback")
        ->required()
        ->check(CLI::Range(1, 65535));
    app.add_flag("--quick-splash", quickSplash, "Gives the logos no time");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    }

    lumbra::RegisterSceneTypes();
    sample::Pack(out, port, quickSplash);
} catch (const std::exception& error) {
    std::cerr << "pack-sample: " << error.what() << '\n';
    return 2;
}
