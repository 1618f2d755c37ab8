#pragma once

#include <string>

#include "framework/vocabulary.h"

namespace lumbra {

/// Dispatches `ShowDownloadDiolag`, whose objects are two `std::string` and two `Callback<void()>`.
void RequestDialog(std::string description, std::string confirmLabel, Callback<void()> confirm, Callback<void()> close);

/// Asks for a dialog with the launcher's text of that key, in which the player can retry or quit.
void RequestRetryDialog(const std::string& descriptionKey, Callback<void()> retry);

}  // namespace lumbra
