#include "launcher/dialog_request.h"

#include "engine/application.h"
#include "framework/events/event_center.h"
#include "launcher/tables/download_event_definition.h"
#include "launcher/texts/download_language.h"

namespace lumbra {

void RequestDialog(std::string description, std::string confirmLabel, Callback<void()> confirm,
                   Callback<void()> close) {
    EventCenter::Dispatch(
        DownloadEventDefinition::ShowDownloadDiolag,
        ObjectArray{std::move(description), std::move(confirmLabel), std::move(confirm), std::move(close)});
}

void RequestRetryDialog(const std::string& descriptionKey, Callback<void()> retry) {
    RequestDialog(DownloadLanguage::GetLanguageDes(descriptionKey), DownloadLanguage::GetLanguageDes("Retry"),
                  std::move(retry), &engine::Application::Quit);
}

}  // namespace lumbra
