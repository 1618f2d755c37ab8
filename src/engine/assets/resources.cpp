/*
 * Finds a built-in asset by relative path and type, and keeps it in a slot so that later requests
 * share it. Load turns the path into a stem, tries the extensions of fitting asset kinds in turn,
 * then a data asset, and for a sprite falls back to wrapping a texture. Decoding is handed
 * Resolve, so references inside an asset go through the same slots.
 */
#include "engine/assets/resources.h"

#include <map>

#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/reflection/type_info.h"
#include "engine/application.h"
#include "engine/assets/asset_kinds.h"
#include "engine/assets/sprite.h"

namespace engine::Resources {
namespace {

// A nested load may add slots while an outer GetOrLoad is still running; std::map keeps the outer
// reference valid.
AssetSlot& SlotFor(const std::string& key) {
    static std::map<std::string, AssetSlot> slots;
    return slots[key];
}

Handle<Object> LoadFile(const std::string& stem, std::string_view extension, const base::TypeInfo& type) {
    const std::string path = stem + std::string(extension);
    if (!base::FileExists(path)) return {};
    return SlotFor(path).GetOrLoad(
        [&] { return DecodeAsset(base::FileNameOf(stem), type, {path, base::ReadFile(path), &Resolve}); });
}

Handle<Object> LoadWholePicture(const std::string& stem, std::string_view path) {
    const Handle<Texture> texture = Load<Texture>(path);
    if (!texture) return {};
    // The key differs from the picture's file path, whose slot holds the texture itself.
    return SlotFor(stem + " as a sprite").GetOrLoad([&]() -> Handle<Object> {
        return std::make_shared<Sprite>(texture);
    });
}

}  // namespace

Handle<Object> Load(std::string_view path, const base::TypeInfo& type) {
    if (!base::IsInsideFolder(path)) return {};
    const std::string stem = base::JoinPath(Application::BuiltinFolder(), "resources", path);

    for (const AssetKind& kind : AssetKinds()) {
        if (!kind.type->IsA(type)) continue;
        for (const std::string& extension : kind.extensions) {
            if (auto asset = LoadFile(stem, extension, *kind.type)) return asset;
        }
    }
    // Only its content tells the type of a data asset.
    const Handle<Object> data = LoadFile(stem, kDataAssetExtension, base::TypeOf<Object>());
    if (data && type.Describes(*data)) return data;
    return type == base::TypeOf<Sprite>() ? LoadWholePicture(stem, path) : nullptr;
}

Handle<Object> Resolve(const std::string& reference, const base::TypeInfo& type) { return Load(reference, type); }

}  // namespace engine::Resources
