#include "assets/localization/google_translator.h"

#include "base/json.h"
#include "base/text/escape.h"
#include "base/text/strings.h"

namespace lumbra::EasyLocalization::Utilities {
namespace {

using base::Json;
using engine::net::WebRequest;

/// Absent when the body holds no translation.
std::optional<std::string> FirstTranslation(const Json& body) {
    const Json::json_pointer path("/data/translations/0/translatedText");
    if (!body.contains(path) || !body.at(path).is_string()) return std::nullopt;
    return body.at(path).get<std::string>();
}

TranslationErrorEventArgs ErrorIn(const Json& body) {
    const Json* error = base::FindMember(body, "error");
    if (!error || !error->is_object()) return {"Response data could not be read.", -1};
    const Json* code = base::FindMember(*error, "code");
    return {base::FindText(*error, "message").value_or(""),
            code && code->is_number_integer() ? code->get<int64_t>() : 0};
}

/// The request's error text, less its query in case it quotes the address.
std::string ErrorWithoutCredential(const WebRequest& www) {
    const size_t query = www.Url().find('?');
    const std::string error = GoogleTranslator::answerCeiling.ErrorOf(www);
    return query == std::string::npos ? error : base::Replace(error, www.Url().substr(query), "");
}

Task<> Exchange(GoogleTranslateRequest request, WebRequest www, GoogleTranslator::OnCompleted onCompleted,
                GoogleTranslator::OnError onError) {
    co_await www;
    GoogleTranslator::ProcessResponse(request, www, onCompleted, onError);
}

}  // namespace

engine::Setting<std::string> GoogleTranslator::host{"hosts.translation", "https://translation.example"};

BodyCeiling GoogleTranslator::answerCeiling{"An answer of the translation service", "ceilings.translationAnswers",
                                            4 << 20};

WebRequest GoogleTranslator::PrepareRequest(const std::optional<GoogleTranslateRequest>& request) const {
    if (!request) throw base::ArgumentNullError("request");
    if (!AuthenticationFile) throw base::ArgumentNullError("AuthenticationFile: Auth file not attached.");
    return answerCeiling.On(
        WebRequest::PostForm(Format(RequestUrlV2, host.Get(), base::PercentEncode(AuthenticationFile->Text())),
                             {{RequestKeyInputText, request->Text},
                              {RequestKeySourceLanguage, request->Source.Code()},
                              {RequestKeyTargetLanguage, request->Target.Code()}}));
}

Task<> GoogleTranslator::TranslateAsync(const std::optional<GoogleTranslateRequest>& request, OnCompleted onCompleted,
                                        OnError onError) const {
    WebRequest www = PrepareRequest(request);
    return Exchange(*request, std::move(www), std::move(onCompleted), std::move(onError));
}

void GoogleTranslator::Translate(const std::optional<GoogleTranslateRequest>& request, const OnCompleted& onCompleted,
                                 const OnError& onError) const {
    WebRequest www = PrepareRequest(request);
    ProcessResponse(*request, www.SendAndWait(), onCompleted, onError);
}

void GoogleTranslator::ProcessResponse(const GoogleTranslateRequest& request, const WebRequest& www,
                                       const OnCompleted& onCompleted, const OnError& onError) {
    if (!www.Succeeded()) return onError({ErrorWithoutCredential(www), www.Status()});
    const Json body = base::TryParseJson(www.Body()).value_or(Json());
    if (const auto text = FirstTranslation(body)) return onCompleted({{request}, {{*text}}});
    onError(ErrorIn(body));
}

}  // namespace lumbra::EasyLocalization::Utilities
