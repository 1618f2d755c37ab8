#pragma once

namespace lumbra::EasyLocalization {

/// Enters the languages, the settings, and the localized assets and behaviours into the reflection table.
void RegisterLocalizationTypes();

}  // namespace lumbra::EasyLocalization
