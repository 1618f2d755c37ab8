/*
 * Collects entries, scenes and dependencies in one BundleFile, in the order of the calls, until
 * Save serializes it. The adders for single asset types choose a type name and pass on to Add,
 * which appends without looking for duplicates; scenes go to a list of their own. AddFile picks
 * the adder by the ending of the path and reads the payload from disk.
 */
#include "engine/bundles/bundle_writer.h"

#include <optional>
#include <utility>

#include <yaml-cpp/yaml.h>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/reflection/type_info.h"
#include "engine/assets/asset_kinds.h"
#include "engine/bundles/bundle_index.h"

namespace engine {
namespace {

constexpr std::string_view kSceneExtension = ".scene.yaml";

// The path without that ending, or absent if it ends otherwise: "ui/menu.scene.yaml" without
// ".scene.yaml" is "ui/menu".
std::optional<std::string> WithoutEnding(const std::string& path, std::string_view ending) {
    if (!path.ends_with(ending)) return std::nullopt;
    return path.substr(0, path.size() - ending.size());
}

}  // namespace

BundleWriter::BundleWriter(std::string name) { _file.name = std::move(name); }

BundleWriter& BundleWriter::DependOn(std::string bundle) {
    _file.dependencies.push_back(std::move(bundle));
    return *this;
}

BundleWriter& BundleWriter::Add(std::string name, std::string type, std::string payload) {
    _file.entries.push_back({std::move(name), std::move(type), std::move(payload)});
    return *this;
}

BundleWriter& BundleWriter::AddText(std::string name, std::string bytes) {
    return Add(std::move(name), "TextAsset", std::move(bytes));
}

BundleWriter& BundleWriter::AddTexture(std::string name, std::string png) {
    return Add(std::move(name), "Texture", std::move(png));
}

BundleWriter& BundleWriter::AddSprite(std::string name, const std::string& texture, const Rect& rect,
                                      const Vector4& border) {
    YAML::Node sprite;
    sprite["type"] = "Sprite";
    sprite["texture"] = texture;
    sprite["rect"] = std::vector{rect.x, rect.y, rect.width, rect.height};
    sprite["border"] = std::vector{border.x, border.y, border.z, border.w};
    return AddData(std::move(name), YAML::Dump(sprite));
}

BundleWriter& BundleWriter::AddPicture(const std::string& name, std::string png) {
    // Both entries bear the same name and are told apart by their type. The second `name` is the
    // sprite's reference to the texture.
    return AddTexture(name, std::move(png)).AddSprite(name, name);
}

BundleWriter& BundleWriter::AddTemplate(std::string name, std::string yaml) {
    return Add(std::move(name), "SceneObject", std::move(yaml));
}

BundleWriter& BundleWriter::AddData(std::string name, std::string yaml) {
    std::string type;
    try {
        // The text is parsed only to learn its type; it is stored unchanged, with the "type" key
        // still in it. Malformed YAML ends in the same FormatError as a missing key.
        type = YAML::Load(yaml)["type"].as<std::string>();
    } catch (const YAML::Exception& error) {
        throw base::FormatError("The data asset " + name + " names no type: " + error.what());
    }
    return Add(std::move(name), std::move(type), std::move(yaml));
}

BundleWriter& BundleWriter::AddIndex(const std::map<std::string, std::vector<std::string>>& dependencies) {
    YAML::Node index;
    index["type"] = BundleIndex::kEntryName;
    index["dependencies"] = dependencies;
    return AddData(BundleIndex::kEntryName, YAML::Dump(index));
}

BundleWriter& BundleWriter::AddScene(std::string path, std::string yaml) {
    _file.scenes.push_back({std::move(path), std::move(yaml)});
    return *this;
}

BundleWriter& BundleWriter::AddFile(const std::string& path) {
    // The order of the tests decides when several endings fit: scenes first, then data assets,
    // then the asset kinds in the order of their table, where the first match wins.
    if (const auto stem = WithoutEnding(path, kSceneExtension)) {
        // "levels/menu.scene.yaml" is stored under the path "menu.scene", so the scene's name is
        // "menu". The folder is lost, and files of equal name from different folders get the same
        // path.
        return AddScene(base::FileNameOf(*stem) + ".scene", base::ReadFile(path));
    }
    if (const auto stem = WithoutEnding(path, kDataAssetExtension)) {
        return AddData(base::FileNameOf(*stem), base::ReadFile(path));
    }
    for (const AssetKind& kind : AssetKinds()) {
        for (const std::string& extension : kind.extensions) {
            const auto stem = WithoutEnding(path, extension);
            if (!stem) continue;
            const std::string name = base::FileNameOf(*stem);
            Add(name, kind.type->FullName(), base::ReadFile(path));
            // For "ui/logo.png" this looks for "ui/logo" with the data asset ending. If that file
            // exists, only the texture is added here, and the data asset needs an AddFile call of
            // its own.
            const bool isBarePicture =
                kind.type == &base::TypeOf<Texture>() && !base::FileExists(*stem + std::string(kDataAssetExtension));
            return isBarePicture ? AddSprite(name, name) : *this;
        }
    }
    throw base::ArgumentError("No kind of asset is read from a file like " + path);
}

void BundleWriter::Save(const std::string& path, std::string_view prefix) const {
    // Behind a prefix the magic no longer stands at the start, so the bundle has to be opened at
    // the prefix's size as offset: 16 for a prefix of 16 bytes.
    base::ReplaceFile(path, std::string(prefix) + _file.Serialize(), base::Flush::Deferred);
}

}  // namespace engine
