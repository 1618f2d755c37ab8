#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text/text.h"
#include "framework/vocabulary.h"

namespace lumbra {

/// Rotates the download scene's background pictures and the launcher's captions. Main thread only.
class SlideShow : public base::Object {
public:
    /// Seconds from one change to the next.
    static constexpr float interval = 8;

    /// Shows the first slide. Either control may be absent.
    void Start(std::vector<Handle<engine::Texture>> pictures, Handle<engine::ui::RawImage> image,
               Handle<engine::ui::Text> label);
    /// Shows the next slide now, for a whole interval.
    void Next();
    void Stop();

private:
    void ChangeBackground();
    void ScheduleChangeBackground();
    void SetPicture(const Handle<engine::Texture>& picture) const;
    void SetCaption(const std::string& caption) const;

    std::vector<Handle<engine::Texture>> _pictures;
    Handle<engine::ui::RawImage> _image;
    Handle<engine::ui::Text> _label;
    std::vector<std::string> _bgTextKeys;
    size_t _texIndex = 0;
    uint32_t _changeBackgroundInvokeID = 0;
};

}  // namespace lumbra
