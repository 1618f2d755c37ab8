/*
 * Lends out textures and takes them back into a small pool, so that repeated requests for the same
 * size need not create new ones.
 */
#include "engine/media/render_texture.h"

#include <algorithm>

namespace engine {
namespace {

/// Beyond this many, the one that has waited longest is let go.
constexpr size_t kMostPooled = 4;

std::vector<Handle<RenderTexture>> pool;

}  // namespace

Handle<RenderTexture> RenderTexture::TakeTemporary(int width, int height) {
    const auto fitting = std::ranges::find_if(
        pool, [&](const auto& texture) { return texture && texture->Width() == width && texture->Height() == height; });
    if (fitting == pool.end()) return std::make_shared<RenderTexture>(width, height);
    // The handle is copied first, because erasing the entry ends the iterator.
    Handle<RenderTexture> taken = *fitting;
    pool.erase(fitting);
    return taken;
}

void RenderTexture::ReleaseTemporary(const Handle<RenderTexture>& texture) {
    // A second entry for the same texture would let two takers draw into it at once.
    if (!texture || std::ranges::find(pool, texture) != pool.end()) return;
    if (pool.size() == kMostPooled) pool.erase(pool.begin());
    pool.push_back(texture);
}

void RenderTexture::EmptyPool() { pool.clear(); }

}  // namespace engine
