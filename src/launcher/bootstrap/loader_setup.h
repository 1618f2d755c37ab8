#pragma once

#include "framework/vocabulary.h"

namespace lumbra {

/// If the download scene is open, gives the asset facade a manifest and a loader and prepares the scene's controller.
/// On an ordinary start it is not, and the scene does both for itself later. Failures are only logged.
Task<> TryInitializeComponentsAsync();

}  // namespace lumbra
