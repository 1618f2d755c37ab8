#pragma once

#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "base/json_fwd.h"
#include "support/base/temp_folder.h"
#include "support/engine/test_server.h"
#include "support/system/program.h"

namespace support {

/// The sample game on a server of its own, and the real player to run against it.
///
/// The build packs the sample once, with a quick splash. Each test has a copy of that, which it may change.
class SystemTest : public testing::Test {
protected:
    using Arguments = std::vector<std::string>;
    using Files = std::map<std::string, std::string>;

    SystemTest();

    /// Plays a packing of pack-sample's, for this test's port, in place of the build's: its builtin and site replace
    /// this test's own.
    void UsePacking(const std::string& out) const;

    /// Changes one member of the remote settings, such as "resv".
    void SetRemoteSetting(const std::string& key, const base::Json& value) const;

    /// The player off screen, on this test's folders.
    [[nodiscard]] Arguments PlayerCommand(const Arguments& options) const;
    /// Runs it until "Ready", or until it quits. The server's records are those of this run alone.
    Outcome Play(const std::string& answers = "", const Arguments& options = {});

    /// Signs the modules of a version on the site for it, with the packing's key, as a proper release of it would be.
    /// Rewrites the manifest, with the entries of the signatures made that version's.
    void SignModules(int version) const;

    /// The files of a version on the site, without its manifest.
    [[nodiscard]] Files Published(int version) const;
    /// The files in the data folder's "bundles", without the downloader's records.
    [[nodiscard]] Files Installed() const;
    /// The names of the patch files that were asked for, sorted. Manifests do not count.
    [[nodiscard]] std::vector<std::string> Fetched() const;
    /// The daily log.
    [[nodiscard]] std::string Log() const;
    /// The daily log as `player --log` prints it.
    [[nodiscard]] std::string PrintedLog() const;

    /// Whether the run ended in the game, and the game found that patch version with just its files installed.
    [[nodiscard]] testing::AssertionResult ReachedGame(const Outcome& outcome, int version) const;

    TempFolder builtin;
    TempFolder site;
    TempFolder data;
    TestServer server;
};

}  // namespace support
