#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/image.h"

namespace lumbra::Framework {

/// A flip-book on the image of its object, which it makes transparent to the pointer. It runs in real time while
/// enabled, and begins anew each time.
class FrameSequence : public engine::Component {
public:
    std::vector<base::Handle<engine::Sprite>> sprites;
    float interval = 0;

    static void Reflect(base::TypeBuilder<FrameSequence>& type);

protected:
    void OnStart() override;
    void OnEnable() override;
    /// Destruction disables first, so this covers it too.
    void OnDisable() override;

private:
    void FindImage();
    void Swap();

    base::Handle<engine::ui::Image> _image;
    std::size_t _index = 0;
    uint32_t _invokeID = 0;
};

}  // namespace lumbra::Framework
