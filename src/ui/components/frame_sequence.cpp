/*
 * Steps an image through a list of sprites on a repeating timer that lives from enabling to
 * disabling.
 */
#include "ui/components/frame_sequence.h"

#include "framework/timing/invocation.h"

namespace lumbra::Framework {

void FrameSequence::OnStart() { FindImage(); }

void FrameSequence::OnEnable() {
    _index = 0;
    _invokeID = Invocation::InvokeRepeating(base::Bind<&FrameSequence::Swap>(this), 0, interval);
}

void FrameSequence::OnDisable() { Invocation::Cancel(_invokeID); }

void FrameSequence::FindImage() {
    _image = FindComponent<engine::ui::Image>();
    if (_image) _image->raycastTarget = false;
}

void FrameSequence::Swap() {
    if (!_image) FindImage();
    if (!_image || sprites.empty()) return;
    // Wrapping before the use keeps the index valid even if the list has shrunk: with 3 sprites, 3
    // becomes 0.
    _index %= sprites.size();
    _image->SetSprite(sprites[_index++]);
}

}  // namespace lumbra::Framework
