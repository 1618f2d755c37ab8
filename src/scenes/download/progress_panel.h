#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "scenes/download/download_widgets.h"

namespace lumbra {

/// Writes to the progress controls of a download screen, which must outlive it. Unless a function says otherwise, a
/// control that the scene lacks is a NullReferenceError. Main thread only.
class ProgressPanel {
public:
    explicit ProgressPanel(const DownloadWidgets& widgets) : _widgets(widgets) {}

    /// Takes the bar as it is laid out now for the full one.
    void MeasureBar();

    // A scene may do without the panel's object.
    [[nodiscard]] bool Exists() const { return static_cast<bool>(_widgets.progressPanelObj); }
    void SetVisible(bool visible) const;

    /// The bar alone, which can pass its full width.
    void SetBar(float fraction) const;
    /// The bar and the percentage, from 0 to 1.
    void SetProgress(float fraction) const;
    void SetLabel(std::string text) const { _widgets.progressLabelText->SetText(std::move(text)); }
    void SetPercent(std::string text) const { _widgets.percentText->SetText(std::move(text)); }
    void SetSize(std::string text) const { _widgets.sizeText->SetText(std::move(text)); }
    /// Into the label.
    void ShowSpeed(float bytesPerSecond) const;

    // These pass over missing controls.
    void ResetDownloadProgressUI() const;
    void ShowTotal(int64_t bytes) const;

private:
    /// The label of the speed last shown, and what it was made of.
    struct SpeedLabel {
        uint64_t speed = 0;
        std::string pattern;
        std::string label;
    };

    const DownloadWidgets& _widgets;
    engine::Vector2 _sizeDelta;
    mutable std::optional<SpeedLabel> _speedLabel;
    /// The percentage last written by `SetProgress`, and its text.
    mutable std::optional<std::pair<int, std::string>> _shownPercent;
};

/// In single precision, in which 29 of 100 is still 29 percent.
[[nodiscard]] constexpr float FractionOf(auto part, auto whole) {
    return static_cast<float>(part) / static_cast<float>(whole);
}

}  // namespace lumbra
