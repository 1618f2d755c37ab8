#include "launcher/dialog_request.h"

#include "engine/application.h"
#include "framework/events/event_center.h"
#include "launcher/tables/download_event_definition.h"
#include "launcher/texts/download_language.h"

namespace lumbra {
namespace {

uint64_t requestCount = 0;

}  // namespace

uint64_t DialogRequestCount() { return requestCount; }

void RequestDialog(std::string description, std::string confirmLabel, Callback<void()> confirm,
                   Callback<void()> close) {
    ++requestCount;
    EventCenter::Dispatch(
        DownloadEventDefinition::ShowDownloadDiolag,
        ObjectArray{std::move(description), std::move(confirmLabel), std::move(confirm), std::move(close)});
}

void RequestRetryDialog(const std::string& descriptionKey, Callback<void()> retry) {
    RequestDialog(DownloadLanguage::GetLanguageDes(descriptionKey), DownloadLanguage::GetLanguageDes("Retry"),
                  std::move(retry), &engine::Application::Quit);
}

void RequestFailureDialog(const std::string& descriptionKey, const std::optional<FailureCause>& cause,
                          Callback<void()> retry) {
    if (!cause) return RequestRetryDialog(descriptionKey, std::move(retry));
    std::string text = DownloadLanguage::GetLanguageDes(descriptionKey) + "\n" + cause->text;
    if (cause->isRetryable) {
        return RequestDialog(std::move(text), DownloadLanguage::GetLanguageDes("Retry"), std::move(retry),
                             &engine::Application::Quit);
    }
    RequestDialog(std::move(text), DownloadLanguage::GetLanguageDes("Cancel"), &engine::Application::Quit,
                  &engine::Application::Quit);
}

}  // namespace lumbra
