#pragma once

#include "engine/assets/texture.h"

namespace engine {

/// A texture for a camera's image. Shared by its handles. Main thread only.
class RenderTexture : public Texture {
public:
    using Texture::Texture;

    /// One of that size from the pool, with whatever it last held, or else a new one.
    [[nodiscard]] static Handle<RenderTexture> TakeTemporary(int width, int height);
    /// Offers it to the next taker. Absent and repeated releases are ignored.
    static void ReleaseTemporary(const Handle<RenderTexture>& texture);
    static void EmptyPool();
};

}  // namespace engine
