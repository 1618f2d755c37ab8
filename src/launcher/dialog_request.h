#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/vocabulary.h"

namespace lumbra {

/// How many dialogs have been asked for in this process.
[[nodiscard]] uint64_t DialogRequestCount();

/// Dispatches `ShowDownloadDiolag`, whose objects are two `std::string` and two `Callback<void()>`.
void RequestDialog(std::string description, std::string confirmLabel, Callback<void()> confirm, Callback<void()> close);

/// Asks for a dialog with the launcher's text of that key, in which the player can retry or quit.
void RequestRetryDialog(const std::string& descriptionKey, Callback<void()> retry);

/// Why something failed, as the log and the dialog say it.
struct FailureCause {
    std::string text;
    /// Whether trying again may mend it. Not where the app's build or the published files must change first.
    bool isRetryable = true;
};

/// As `RequestRetryDialog`, with the cause under the text when there is one. Where retrying cannot help, the dialog's
/// button quits instead, under the launcher's text "Cancel".
void RequestFailureDialog(const std::string& descriptionKey, const std::optional<FailureCause>& cause,
                          Callback<void()> retry);

}  // namespace lumbra
