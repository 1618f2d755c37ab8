/*
 * Makes audio clips follow the audio language that Localization reports, and writes that language
 * to the console at every query.
 */
#include "assets/localization/localized_assets.h"

#include "base/text/format.h"
#include "engine/loop/console.h"

namespace lumbra::EasyLocalization {

std::optional<Language> LocalizedAudioClip::CurrentLanguage() const {
    auto language = Localization::Instance().CurrentAudioLanguage();
    engine::Console::Log(base::Concat("CurrentAudioLanguage: ", language));
    return language;
}

}  // namespace lumbra::EasyLocalization
