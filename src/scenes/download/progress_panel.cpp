/*
 * Turns download figures into the width of a bar image and the strings of three text controls.
 * Each bar width is a fraction of a full size that is measured beforehand, so `MeasureBar` has to
 * run before a bar is drawn. The percentage and the speed, which are reported often, remember what
 * was last written and rebuild their strings only when an input differs.
 */
#include "scenes/download/progress_panel.h"

#include <algorithm>

#include "installers/download_utility.h"
#include "launcher/texts/download_language.h"

namespace lumbra {

// Call this while the bar still has its full width: after `SetBar(0.5F)` it would take half the
// bar for the whole.
void ProgressPanel::MeasureBar() { _sizeDelta = _widgets.progressImage->Rectangle().SizeDelta(); }

void ProgressPanel::SetVisible(bool visible) const {
    if (Exists()) _widgets.progressPanelObj->SetActive(visible);
}

void ProgressPanel::SetBar(float fraction) const {
    _widgets.progressImage->Rectangle().SetSizeDelta({fraction * _sizeDelta.x, _sizeDelta.y});
}

void ProgressPanel::SetProgress(float fraction) const {
    const float clamped = std::clamp(fraction, 0.0F, 1.0F);
    SetBar(clamped);
    // A run reports after every file, and its whole percent changes a hundred times at most.
    const int percent = static_cast<int>(clamped * 100);
    // Comparing the text as well catches writes that bypass `_shownPercent`. If 42% is remembered
    // and `ResetDownloadProgressUI` then writes "0%", a new 0.426 still gives 42, but the text
    // differs and is written again.
    if (_shownPercent && _shownPercent->first == percent && _widgets.percentText->GetText() == _shownPercent->second) {
        return;
    }
    SetPercent(Format("{0}%", percent));
    _shownPercent.emplace(percent, _widgets.percentText->GetText());
}

void ProgressPanel::ShowSpeed(float bytesPerSecond) const {
    // Not a number counts as 0, and the limit keeps both conversions defined.
    constexpr float kFastest = 1e12F;
    const auto speed = static_cast<uint64_t>(bytesPerSecond > 0 ? std::min(bytesPerSecond, kFastest) : 0);
    const bool isInMb = speed >= DownloadUtility::Mb;
    std::string pattern = DownloadLanguage::GetLanguageDes(isInMb ? "UpdatingMb" : "UpdatingKb");
    // The speed is shown after every file, and changes twice a second.
    if (!_speedLabel || _speedLabel->speed != speed || _speedLabel->pattern != pattern) {
        std::string label = isInMb ? Format(pattern, DownloadUtility::ToMb(speed))
                                   : Format(pattern, static_cast<int>(DownloadUtility::ToKb(speed)));
        _speedLabel = SpeedLabel{speed, std::move(pattern), std::move(label)};
    }
    SetLabel(_speedLabel->label);
}

void ProgressPanel::ResetDownloadProgressUI() const {
    if (_widgets.progressImage) SetBar(0);
    if (_widgets.percentText) SetPercent("0%");
    if (_widgets.sizeText) SetSize("");
}

void ProgressPanel::ShowTotal(int64_t bytes) const {
    if (!_widgets.sizeText || !_widgets.percentText) return;
    const std::string total = DownloadUtility::ToSmartSize(bytes);
    SetSize(Format("{0}/{0}", total));
    SetPercent(Format("100% ({0}/{0})", total));
}

}  // namespace lumbra
