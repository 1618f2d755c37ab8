#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/localization/language.h"
#include "engine/assets/text_asset.h"
#include "engine/net/web_request.h"
#include "engine/platform/settings.h"
#include "framework/net/body_ceiling.h"
#include "framework/vocabulary.h"

namespace lumbra::EasyLocalization::Utilities {

struct GoogleTranslateRequest {
    Language Source;
    Language Target;
    std::string Text;
};

struct GoogleTranslateResponse {
    std::string TranslatedText;
    /// Never filled in.
    std::optional<std::string> DetectedSourceLanguage;
};

struct TranslationCompletedEventArgs {
    std::vector<GoogleTranslateRequest> Requests;
    std::vector<GoogleTranslateResponse> Responses;
};

struct TranslationErrorEventArgs {
    std::string Message;
    int64_t ResponseCode = 0;
};

/// An authoring aid that has the translation service translate one text. Every answer reaches exactly one of the two
/// callbacks.
///
/// The service wants the credential in the query, so a request's address must never be logged.
class GoogleTranslator {
public:
    using OnCompleted = Callback<void(const TranslationCompletedEventArgs&)>;
    using OnError = Callback<void(const TranslationErrorEventArgs&)>;

    /// The service's scheme and host.
    static engine::Setting<std::string> host;
    static BodyCeiling answerCeiling;

    /// A pattern for the host and the credential.
    static constexpr const char* RequestUrlV2 = "{0}/language/translate/v2?key={1}";
    static constexpr const char* RequestKeyInputText = "q";
    static constexpr const char* RequestKeySourceLanguage = "source";
    static constexpr const char* RequestKeyTargetLanguage = "target";

    explicit GoogleTranslator(Handle<engine::TextAsset> authFile) : AuthenticationFile(std::move(authFile)) {}

    /// Its whole text is the credential.
    Handle<engine::TextAsset> AuthenticationFile;

    // These three throw ArgumentNullError without a request or an authentication file.

    [[nodiscard]] engine::net::WebRequest PrepareRequest(const std::optional<GoogleTranslateRequest>& request) const;
    /// The task does not need the translator. Main thread only.
    Task<> TranslateAsync(const std::optional<GoogleTranslateRequest>& request, OnCompleted onCompleted = {},
                          OnError onError = {}) const;
    /// Blocks the calling thread.
    void Translate(const std::optional<GoogleTranslateRequest>& request, const OnCompleted& onCompleted = {},
                   const OnError& onError = {}) const;

    static void ProcessResponse(const GoogleTranslateRequest& request, const engine::net::WebRequest& www,
                                const OnCompleted& onCompleted, const OnError& onError);
};

}  // namespace lumbra::EasyLocalization::Utilities
