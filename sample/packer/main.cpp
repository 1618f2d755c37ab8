/*
 * Reads the command line and runs one packing, measured against the record of the last one. The
 * entry point settles the options and hosts; Pack then makes the checks that can refuse, deletes
 * and rewrites both folders, writes the new record and reports what changed. Digests of the old
 * files are taken before the deletion, because the report needs them when the files are gone.
 * Failures travel as exceptions to the last handler, which prints one line and returns 2.
 */
#include <iostream>

#include <CLI/CLI.hpp>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/format.h"
#include "base/text/strings.h"
#include "packing.h"
#include "record.h"
#include "scenes/register_types.h"
#include "tool_options.h"

namespace sample {
namespace {

struct Options {
    std::string out;
    Hosts hosts;
    std::string patch;
    // 0 means that no --resv was given, as the option takes positive numbers only; the highest
    // version is then the one offered.
    int resv = 0;
    bool quickSplash = false;
    bool force = false;
};

using Digests = std::map<std::string, std::string>;

/// Refuses to replace what was changed by hand since the last packing, or what no packing is known to have written.
void CheckNothingIsLost(const Options& options, const std::optional<Record>& last, const Digests& onDisk) {
    if (options.force) return;
    if (!last) {
        // Without a record, folders that are absent or hold no files can be packed into, but a
        // single file in them is enough to refuse.
        if (onDisk.empty()) return;
        throw base::ArgumentError(base::Concat(
            options.out, " holds builtin or site, but no ", Record::kFileName,
            " of the packing that made them, so a hand edit in them cannot be told: pack with --force to replace them, "
            "or into another folder"));
    }
    // Looks only at files that are on disk now, so one deleted by hand does not stop the packing.
    const std::vector<std::string> edited = last->ChangedIn(onDisk);
    if (edited.empty()) return;
    std::string names;
    // Names five files at most: seven edits give five names and " and 2 more".
    for (size_t i = 0; i < edited.size() && i < 5; ++i)
        names += base::Concat(i ? ", " : "", options.out, "/", edited[i]);
    if (edited.size() > 5) names += base::Concat(" and ", edited.size() - 5, " more");
    throw base::ArgumentError(
        base::Concat("changed or added since the last packing: ", names, ". Packing again would replace ",
                     edited.size() == 1 ? "it" : "them",
                     ": give the hosts with --site and --mirror, keep the edit elsewhere, or pack with --force"));
}

/// "3 files added, 2 changed, 1 removed, 250 as before" for one of the two folders.
std::string Changes(const Digests& before, const Digests& now, std::string_view folder) {
    // It takes two passes, since files that are gone appear only in the older map. If before holds
    // a and b, and now holds c and a changed b, the counts are 1 added, 1 changed, 1 removed and 0
    // as before.
    int added = 0, changed = 0, removed = 0, same = 0;
    // The slash keeps a name such as "site2/a" out of the folder "site".
    const auto inFolder = [&](const std::string& name) { return name.starts_with(base::Concat(folder, "/")); };
    for (const auto& [name, digest] : now) {
        if (!inFolder(name)) continue;
        const auto old = before.find(name);
        if (old == before.end())
            ++added;
        else if (old->second != digest)
            ++changed;
        else
            ++same;
    }
    for (const auto& [name, digest] : before) removed += inFolder(name) && !now.contains(name);
    return base::Concat(added, added == 1 ? " file" : " files", " added, ", changed, " changed, ", removed,
                        " removed, ", same, " as before");
}

std::string SiteText(const std::string& site) { return base::Contains(site, "{0}") ? site + " on lines 1 to 3" : site; }

void Pack(const Options& options) {
    const std::string& out = options.out;
    // Both folders are about to be replaced, so they had better be an earlier run's.
    if (base::FileExists(base::JoinPath(out, "texts.yaml"))) {
        throw base::ArgumentError(out + " holds the sample's sources; pack into another folder");
    }
    const Output output{.builtin = base::JoinPath(out, "builtin"),
                        .site = base::JoinPath(out, "site"),
                        .signingKey = base::JoinPath(out, "signing-key")};
    // From here to the deletions, each check throws while the old folders still stand, so a
    // refused packing costs nothing.
    const Sources sources(options.hosts, options.patch, options.resv);
    const int versions = sources.Versions();
    if (versions == 0) throw base::ArgumentError(options.patch + " holds no patch version: no folder 1 with files");
    if (options.resv > versions) {
        throw base::ArgumentError(
            base::Concat("--resv ", options.resv, ": ", options.patch, " holds versions 1 to ", versions));
    }
    std::optional<Record> last;
    try {
        last = Record::Read(out);
    } catch (const base::FormatError&) {
        // With --force a damaged record counts as none: last stays empty and the packing goes on.
        if (!options.force) throw;
    }
    const Digests before = Record::DigestsOf(out);
    CheckNothingIsLost(options, last, before);
    // Empty unless --force was given, because the check above has thrown for the same files
    // otherwise. It is worked out now, as the report comes after the files are replaced.
    const std::vector<std::string> lost = last ? last->ChangedIn(before) : std::vector<std::string>{};

    AdoptSettings(sources);
    // Comes after the settings, which hold the keys of the module cipher, and before the
    // deletions, so that an unusable key file throws while there is still something to keep.
    const SealedModules modules = SealModules(output.signingKey, versions);

    // Without a record, a packing cut short here is not taken for a hand edit: the next one asks for --force.
    base::TryDeleteFile(base::JoinPath(out, Record::kFileName));
    base::DeleteFolder(output.builtin);
    base::DeleteFolder(output.site);
    PackBuiltin(output, sources, modules.publicKey, options.quickSplash);
    PackSite(output, sources, modules);
    // The digests are read back from the disk, so the record can be made only when both folders
    // are complete.
    const Record record{.site = options.hosts.site,
                        .mirrors = options.hosts.mirrors,
                        .versions = versions,
                        .offered = options.resv > 0 ? options.resv : versions,
                        .digests = Record::DigestsOf(out)};
    record.Write(out);

    // Tells whether the folders held files, with or without a record, and so chooses between
    // "made" and "replaced".
    const bool again = !before.empty();
    std::cout << (modules.isNewKey ? "made: " : "kept: ") << output.signingKey
              << ", the private key that signs the modules (keep it, and never serve it)\n";
    for (const std::string& name : lost) std::cout << "replaced by --force: " << out << "/" << name << '\n';
    if (!last && again) std::cout << "replaced by --force: " << out << "/builtin and " << out << "/site, unrecorded\n";
    const auto made = [&](const std::string& folder, std::string_view name) {
        std::cout << (again ? "replaced: " : "made: ") << folder;
        // Compares with what the last packing wrote where a record exists, so a hand edit that
        // --force undoes counts as before and is listed only among the replaced files. Without a
        // record, the files found on disk stand in.
        if (again) std::cout << " (" << Changes(last ? last->digests : before, record.digests, name) << ")";
    };
    made(output.builtin, "builtin");
    std::cout << ", the app's built-in files (the player's --builtin)\n";
    made(output.site, "site");
    const std::string first = options.hosts.First();
    if (options.hosts.IsLoopback()) {
        std::cout << ", to serve at " << first << "/ (serve-sample " << out << " --port " << options.hosts.Port()
                  << " serves it, with the account service)\n";
    } else {
        std::cout << ", to serve at " << first << "/ on any web server\n";
    }

    const auto was = [&](const std::string& now, const std::string& then) {
        // Adds nothing when there is no earlier record to compare with. The callers still work out
        // the second argument in that case, which is why each of them tests last first.
        if (!last || last->site.empty()) return std::string();
        return now == then ? std::string(", as before") : base::Concat(" (before: ", then, ")");
    };
    std::cout << "hosts: the site at " << SiteText(options.hosts.site)
              << was(SiteText(options.hosts.site), last ? SiteText(last->site) : "") << "; mirrors "
              << base::Join(options.hosts.mirrors, ", ")
              << was(base::Join(options.hosts.mirrors, ", "), last ? base::Join(last->mirrors, ", ") : "") << '\n';
    const auto offer = [](int count, int offered) { return base::Concat("1 to ", count, ", offering ", offered); };
    std::cout << "versions: " << offer(versions, record.offered) << ", from " << options.patch
              << was(offer(versions, record.offered), last ? offer(last->versions, last->offered) : "") << '\n';
}

}  // namespace
}  // namespace sample

// The try covers the whole body, so errors of the parse, which derive from std::exception, end in
// the same handler as those of Pack.
int main(int argc, char** argv) try {
    // Set before the options are added, because capture_default_str copies the value into the help
    // text at that moment.
    sample::Options options{.patch = sample::Sources::PathOf("patch")};
    // 0 stands for no --port, since the range check starts at 1.
    int port = 0;
    std::string site;
    std::vector<std::string> mirrors;
    CLI::App app("Packs the sample game: the app's built-in files, and a site to update it from.", "pack-sample");
    app.set_version_flag("--version", "pack-sample " LUMBRA_VERSION);
    app.add_option("OUT", options.out, "Gets the folders builtin and site, which are replaced")->required();
    // Checked after the parse, so that an unknown option is named before a missing one.
    app.add_option("--port", port, "Serves the site on loopback, at http://127.0.0.1:PORT/ and the two lines after it")
        ->check(CLI::Range(1, 65535));
    app.add_option("--site", site,
                   "Or where the site will be served, such as https://game.example.com/: the app's settings, account "
                   "service, pages and first mirror are there. A {0} in the host is the network line, 1, 2 or 3");
    app.add_option("--mirror", mirrors, "Another mirror after the site's own, in the order given; may be repeated");
    app.add_option("--patch", options.patch,
                   "The folder of the patch versions, 1, 2, 3 and so on: each is laid over those before")
        ->capture_default_str()
        ->check(CLI::ExistingDirectory);
    app.add_option("--resv", options.resv, "The patch version that the site offers; the highest one by default")
        ->check(CLI::PositiveNumber);
    app.add_flag("--quick-splash", options.quickSplash, "Gives the logos no time");
    app.add_flag("--force", options.force, "Replaces the folders even where they were changed since the last packing");
    // Makes the parse keep unknown arguments instead of throwing for them, so RefuseExtras has to
    // follow it.
    app.allow_extras();
    try {
        app.parse(argc, argv);
        sample::RefuseExtras(app);
        if (port == 0 && site.empty()) throw CLI::RequiredError("--port or --site");
        if (port != 0 && !site.empty()) {
            throw CLI::ValidationError("--port " + std::to_string(port) + " and --site " + site,
                                       "give one of them: --port N is --site http://127.0.0.{0}:N/");
        }
    } catch (const CLI::Success& asked) {  // --help and --version
        return app.exit(asked);
    }

    while (options.out.size() > 1 && options.out.ends_with('/')) options.out.pop_back();
    // Exactly one of the two is given by now, so an empty site means that port holds a number from
    // 1 to 65535.
    options.hosts = site.empty() ? sample::Hosts::Loopback(port) : sample::Hosts::Of(site);
    // Follows the assignment, which already lists the site's own mirror, so that one stays first.
    options.hosts.AddMirrors(mirrors);
    lumbra::RegisterSceneTypes();
    sample::Pack(options);
} catch (const std::exception& error) {
    std::cerr << "pack-sample: " << error.what() << '\n';
    return 2;
}
