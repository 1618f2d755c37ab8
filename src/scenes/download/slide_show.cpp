/*
 * Steps one shared index through a list of pictures and a list of caption keys, and writes the
 * current pair to two controls. `Start` and `Next` both show a slide at once and then set up a
 * repeating invocation, which calls `ChangeBackground` until `Stop` cancels it.
 */
#include "scenes/download/slide_show.h"

#include <algorithm>

#include "framework/log/zorv_debug.h"
#include "framework/timing/invocation.h"
#include "launcher/texts/background_text_manager.h"

namespace lumbra {

// The index is not reset, so a second call goes on from the position already reached.
void SlideShow::Start(std::vector<Handle<engine::Texture>> pictures, Handle<engine::ui::RawImage> image,
                      Handle<engine::ui::Text> label) {
    _pictures = std::move(pictures);
    _image = std::move(image);
    _label = std::move(label);
    Next();
}

void SlideShow::Next() {
    ChangeBackground();
    ScheduleChangeBackground();
}

void SlideShow::Stop() { Invocation::Cancel(_changeBackgroundInvokeID); }

void SlideShow::ScheduleChangeBackground() {
    // Without this the earlier timer would keep running beside the new one, and slides would
    // change too often.
    Stop();
    _changeBackgroundInvokeID =
        Invocation::InvokeRepeating(Bind<&SlideShow::ChangeBackground>(this), interval, interval);
}

void SlideShow::ChangeBackground() {
    // An empty list is asked for again at each change, so captions that load late still appear.
    if (_bgTextKeys.empty()) _bgTextKeys = BackgroundTextManager::GetAllKeys();
    if (_pictures.empty() && _bgTextKeys.empty()) {
        SetPicture(nullptr);
        SetCaption("");
        return;
    }
    // Where there are pictures they set the length of a round, and further captions are never reached.
    if (!_pictures.empty()) {
        // With 3 pictures and 5 captions the last line of this function steps the index from 2 to
        // 3, and this returns it to 0.
        if (_texIndex >= _pictures.size()) _texIndex = 0;
        SetPicture(_pictures[_texIndex]);
    }
    if (!_bgTextKeys.empty()) {
        const auto caption = BackgroundTextManager::GetBackgroundText(_bgTextKeys[_texIndex % _bgTextKeys.size()]);
        SetCaption(caption);
        ZORVDebug::Log("[AssetsController] ✅ Background text updated: " + caption);
    }
    _texIndex = (_texIndex + 1) % std::max(_pictures.size(), _bgTextKeys.size());
}

void SlideShow::SetPicture(const Handle<engine::Texture>& picture) const {
    if (_image) _image->SetTexture(picture);
}

void SlideShow::SetCaption(const std::string& caption) const {
    if (_label) {
        _label->SetText(caption);
    } else {
        ZORVDebug::LogError("[AssetsController] ❌ backgroundLabelText is NULL!");
    }
}

}  // namespace lumbra
