/*
 * Breaks the published files or the build's settings in one way at a time, plays a start, and
 * checks that the first error names that cause. A table drives the parameterized test: each
 * entry's function spoils the fixture's folders, settings or server, then one run with the answer
 * "confirm" gives the output, the errors and the log to compare. The mistake has to be made before
 * the run, since only that run is examined. A refused connection has its own test, because it also
 * checks the later time-out line.
 */
#include <functional>

#include "base/crypto/encoding.h"
#include "base/crypto/signature.h"
#include "base/files/files.h"
#include "base/json.h"
#include "base/text/format.h"
#include "base/text/strings.h"
#include "support/system/system_test.h"

namespace {

using support::Outcome;
using testing::HasSubstr;

// The leading slash makes the suffix match a whole file name. The expected dialog in the table
// repeats the name without the slash, so the two change together.
constexpr const char* kMissingFile = "/b2fdab230a2c39f3595a947861863cb7";

/// A mistake in the published files or the build, the line that names it, and the dialog's end that follows.
struct Mistake {
    const char* name;
    // Naming the class here also declares it in the enclosing namespace, so the table's type can
    // come before the fixture.
    std::function<void(class Causes&)> make;
    // Looked for in both the error output and the log, so it has to be wording that the two share.
    const char* cause;
    /// What the dialog says after its own text, and its button; empty for a start that ends without a dialog.
    const char* dialog;
};

void PrintTo(const Mistake& mistake, std::ostream* out) { *out << mistake.name; }

// The functions in the table are not members of the fixture, so these members are made public for
// them.
class Causes : public support::SystemTest, public testing::WithParamInterface<Mistake> {
public:
    using SystemTest::builtin;
    using SystemTest::server;
    using SystemTest::SetRemoteSetting;
    using SystemTest::site;
};

void Replace(const support::TempFolder& folder, const std::string& file, const std::string& from,
             const std::string& to) {
    const std::string text = folder.Read(file);
    // A failed assertion leaves only this helper, before the write; the calling test goes on with
    // the file unchanged.
    ASSERT_TRUE(base::Contains(text, from)) << file << " has no " << from;
    folder.Write(file, base::Replace(text, from, to));
}

std::string FirstLineWith(const std::string& text, std::string_view part) {
    for (const std::string_view line : base::SplitLines(text)) {
        if (base::Contains(line, part)) return std::string(line);
    }
    // No match gives an empty string, which fails the callers' checks because the texts they look
    // for are not empty.
    return {};
}

void ReplacePublicKey(Causes& test, const std::string& key) {
    const std::string settings = test.builtin.Read("settings.yaml");
    // The marker is 20 characters long, so this is the first character of the key. The tail below
    // resumes at the closing quote, so an empty key leaves "" in place.
    const size_t at = settings.find("modules.publicKey: \"") + 20;
    test.builtin.Write("settings.yaml", settings.substr(0, at) + key + settings.substr(settings.find('"', at)));
}

TEST_P(Causes, AreTheFirstErrorOnTheOutputAndInTheLogAndInTheDialog) {
    const Mistake& mistake = GetParam();
    mistake.make(*this);
    const Outcome outcome = Play("confirm");

    EXPECT_EQ(outcome.exitCode, 1) << outcome.errors;
    EXPECT_THAT(FirstLineWith(outcome.errors, "error: "), HasSubstr(mistake.cause)) << outcome.errors;
    EXPECT_THAT(FirstLineWith(PrintedLog(), " Error "), HasSubstr(mistake.cause));
    if (*mistake.dialog) {
        // The first dialog, and the one that follows when it is answered the same way, say the same.
        EXPECT_THAT(outcome.output, HasSubstr(mistake.dialog));
        EXPECT_THAT(outcome.output, testing::Not(HasSubstr(" Please try again. [Retry]")));
    } else {
        EXPECT_THAT(outcome.output, testing::Not(HasSubstr("dialog: ")));
    }
}

const Mistake kMistakes[] = {
    {"AMemberForAnotherAppVersion",
     [](Causes& test) { Replace(test.site, "versions.json", "\"and1.0.1000\"", "\"and1.0.100\""); },
     "no member and1.0.1000, for the app's version 1.0.1000; they have and1.0.100", ""},
    {"NoMirrorList", [](Causes& test) { Replace(test.site, "versions.json", "\"cdn\"", "\"cnd\""); },
     "have no member \"cdn\", the list of mirrors; they have appver, resv, cnd,", "\"cdn\", the list of mirrors"},
    {"AMirrorThatIsNoList", [](Causes& test) { test.SetRemoteSetting("cdn", test.server.Url("/cdn")); },
     "give \"cdn\" as no list", "must be a list of mirror URLs, [\"...\"]. [Retry]\nanswer: confirm\n"},
    {"AFileThatNoMirrorHas",
     [](Causes& test) {
         test.server.Tamper([](const support::SeenRequest& request, support::Reply& reply) {
             // Assigning a whole reply also drops the body that was prepared, not just the status.
             if (request.path.ends_with(kMissingFile)) reply = {.status = 404};
         });
     },
     "404", "No mirror has b2fdab230a2c39f3595a947861863cb7 of patch 2 (HTTP 404). [Retry]\n"},
    {"NoPublicKey", [](Causes& test) { ReplacePublicKey(test, ""); }, "has no public key to check its signature",
     "has no public key to check its signature (modules.publicKey). [Quit]\n"},
    {"AnotherPublicKey", [](Causes& test) { ReplacePublicKey(test, base::ToHex(base::NewSigningKeys().publicKey)); },
     "Its signature is not valid",
     "private key of the build's modules.publicKey, or the file was changed since. [Quit]\n"},
};

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(System, Causes, testing::ValuesIn(kMistakes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Causes, ARefusedConnectionIsSaidAtOnceAndTheLinesKeepTheirTime) {
    const support::RefusingPort refusing;
    // The colon and the path around the port keep other digits in the settings from matching.
    Replace(builtin, "settings.yaml", base::Concat(":", server.Port(), "/versions.json"),
            base::Concat(":", refusing.Port(), "/versions.json"));
    const Outcome outcome = Play("confirm");

    EXPECT_EQ(outcome.exitCode, 1);
    const std::string first = FirstLineWith(outcome.errors, "error: ");
    EXPECT_THAT(first, AllOf(HasSubstr("[HTTP-Line1] ❌ " + refusing.Url("/versions.json")),
                             HasSubstr("Couldn't connect to server")));
    EXPECT_THAT(FirstLineWith(PrintedLog(), " Error "), HasSubstr("Couldn't connect to server"));
    // The time-out still ends each line, after its 6 s.
    EXPECT_THAT(outcome.errors, HasSubstr("[HTTP-Line3] Final error: HTTP request timeout after 6000ms (attempt 1)"));
    EXPECT_THAT(outcome.output, HasSubstr("Check your connection and free space. (no scene shows it)\n"));
}

}  // namespace
