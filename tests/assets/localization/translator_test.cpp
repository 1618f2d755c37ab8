/*
 * Sends translation requests to a local test server and checks what reaches the callbacks. Each
 * prepared reply is fetched twice, by the blocking call and by the asynchronous one, and both
 * callbacks write into the same string, so a missing or doubled answer shows. The host has to be
 * redirected before the first request.
 */
#include <gmock/gmock.h>

#include "assets/localization/google_translator.h"
#include "support/engine/engine_test.h"
#include "support/engine/test_server.h"

namespace lumbra::EasyLocalization::Utilities {
namespace {

using Translator = support::EngineTest;

TEST_F(Translator, EveryAnswerReachesExactlyOneCallback) {
    support::TestServer server;
    GoogleTranslator::host.Set(server.Url());
    // The key contains an ampersand and a line break, so it would damage the query unless it is
    // escaped. The request is expected to carry "se%26cret%0A".
    const GoogleTranslator translator(std::make_shared<engine::TextAsset>("se&cret\n"));
    const GoogleTranslateRequest request{Language::English(), Language::Japanese(), "a&b"};
    std::string heard;
    const auto onCompleted = [&](const TranslationCompletedEventArgs& e) { heard += e.Responses.at(0).TranslatedText; };
    const auto onError = [&](const TranslationErrorEventArgs& e) {
        heard += base::Concat(e.ResponseCode, " ", e.Message);
    };

    // In the first reply a translation without text follows a good one and must not spoil it. An
    // error that the server describes keeps its own code. Replies that cannot be understood share
    // the code -1.
    const std::pair<support::Reply, std::string> cases[] = {
        {{.body = R"({"data": {"translations": [{"translatedText": "訳"}, {}]}})"}, "訳"},
        {{.body = R"({"error": {"code": 403, "message": "Denied"}})"}, "403 Denied"},
        {{.body = R"({"data": {"translations": []}})"}, "-1 Response data could not be read."},
        {{.body = R"({"data": 7, "error": 7})"}, "-1 Response data could not be read."},
        {{.body = "<html>"}, "-1 Response data could not be read."}};
    for (const auto& [reply, expected] : cases) {
        server.Answer("/language/translate/v2", reply);
        translator.Translate(request, onCompleted, onError);
        Await(translator.TranslateAsync(request, onCompleted, onError));
        // The expected text appears twice, once for each call, and the exchange empties the string
        // for the next case.
        EXPECT_EQ(std::exchange(heard, {}), expected + expected);
    }
    EXPECT_EQ(server.Requests().at(0).target, "/language/translate/v2?key=se%26cret%0A");
    EXPECT_EQ(server.Requests().at(0).body, "q=a%26b&source=en&target=ja");

    server.Answer("/language/translate/v2", {.status = 500});
    translator.Translate(request, onCompleted, onError);
    EXPECT_THAT(heard, testing::StartsWith("500 "));
    // The key must not show up in the message or the console. The search uses its end, which reads
    // the same whether the key is escaped or not.
    EXPECT_THAT(heard + ConsoleText(), testing::Not(testing::HasSubstr("cret")));

    // A missing request or key is the caller's mistake and is thrown, not passed to the error
    // callback.
    EXPECT_THROW(translator.Translate(std::nullopt), base::ArgumentNullError);
    EXPECT_THROW(GoogleTranslator(nullptr).Translate(request), base::ArgumentNullError);
}

}  // namespace
}  // namespace lumbra::EasyLocalization::Utilities
