/*
 * Turns the bytes of a file into an asset of a requested type. DecodeAsset looks the type up in a
 * table of kinds, runs the decoder found there or the general data asset reader, then checks and
 * names the result. RegisterAssetTypes must run first, or textures, texts and templates would go
 * to that reader too.
 */
#include "engine/assets/asset_kinds.h"

#include <algorithm>

#include "base/exception.h"
#include "base/reflection/type_builder.h"
#include "base/reflection/type_info.h"
#include "base/text/format.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/loop/console.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// Built on first use, so a kind can be registered even during static initialisation.
std::vector<AssetKind>& Table() {
    static std::vector<AssetKind> kinds;
    return kinds;
}

Handle<Object> Decode(const base::TypeInfo& type, const DataFile& file) {
    for (const AssetKind& kind : Table()) {
        // Compares addresses, so a kind serves exactly its own type and no derived one. Sprite
        // gets no kind below and is read as a data asset unless one is added elsewhere.
        if (kind.type == &type) return kind.decode(file);
    }
    return ReadDataAsset(file);
}

Handle<Object> DecodeTexture(const DataFile& file) { return Texture::FromPng(file.text); }
Handle<Object> DecodeTextAsset(const DataFile& file) { return std::make_shared<TextAsset>(std::string(file.text)); }
Handle<Object> DecodeTemplate(const DataFile& file) { return ReadTemplate(file); }

}  // namespace

void RegisterAssetKind(AssetKind kind) {
    // Removing the old entry first keeps one kind per type; the replacement moves to the end.
    std::erase_if(Table(), [&](const AssetKind& other) { return other.type == kind.type; });
    Table().push_back(std::move(kind));
}

const std::vector<AssetKind>& AssetKinds() { return Table(); }

Handle<Object> DecodeAsset(const std::string& name, const base::TypeInfo& type, const DataFile& file) {
    try {
        const Handle<Object> asset = Decode(type, file);
        // A data file names its own type, so a request for a Sprite may yield a Material. Throwing
        // here sends that mismatch down the same path as unreadable bytes.
        if (!type.Describes(*asset)) throw base::FormatError("It is no " + type.Name() + ".");
        asset->SetName(name);
        return asset;
    } catch (const std::exception& error) {
        Console::Error(base::Format("The asset {0} cannot be loaded: {1}", file.name, error.what()));
        // Callers must test for the empty handle, as the exception goes no further.
        return {};
    }
}

void RegisterAssetTypes() {
    base::Register<DataAsset>("DataAsset");
    base::Register<Material>("Material");
    base::Register<Sprite>("Sprite");
    base::Register<TextAsset>("TextAsset");
    base::Register<Texture>("Texture");

    RegisterAssetKind({&base::TypeOf<Texture>(), {".png"}, &DecodeTexture});
    RegisterAssetKind({&base::TypeOf<TextAsset>(), {".txt", ".json", ".xml", ".bytes"}, &DecodeTextAsset});
    RegisterAssetKind({&base::TypeOf<SceneObject>(), {".template.yaml"}, &DecodeTemplate});
}

}  // namespace engine
