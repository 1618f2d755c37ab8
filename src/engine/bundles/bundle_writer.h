#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/bundles/bundle_file.h"
#include "engine/math/rect.h"

namespace engine {

/// Fills a bundle, entry by entry:
///
///     BundleWriter("menu").AddPicture("logo", png).AddTemplate("Title", yaml).Save(path);
///
/// Main thread only.
class BundleWriter {
public:
    /// `name` is what other bundles call this one.
    explicit BundleWriter(std::string name = {});

    /// Lets references reach into the bundle of that name.
    BundleWriter& DependOn(std::string bundle);

    /// An entry of any kind; `type` is a name from the reflection table.
    BundleWriter& Add(std::string name, std::string type, std::string payload);

    BundleWriter& AddText(std::string name, std::string bytes);
    BundleWriter& AddTexture(std::string name, std::string png);
    /// `texture` is a reference. An empty `rect` stands for the whole texture.
    BundleWriter& AddSprite(std::string name, const std::string& texture, const Rect& rect = {},
                            const Vector4& border = {});
    /// A texture and a sprite of the same name that covers it.
    BundleWriter& AddPicture(const std::string& name, std::string png);
    BundleWriter& AddTemplate(std::string name, std::string yaml);
    /// A data asset, material or sprite. Throws FormatError unless the text has a "type" key.
    BundleWriter& AddData(std::string name, std::string yaml);
    /// The manifest asset, from each bundle's name to those that it needs directly.
    BundleWriter& AddIndex(const std::map<std::string, std::vector<std::string>>& dependencies);
    /// The scene's name is the file name of `path` without its extension.
    BundleWriter& AddScene(std::string path, std::string yaml);

    /// A source file, as what its extension says; "NAME.scene.yaml" is a scene. A picture brings a sprite, unless a
    /// data asset of its name lies beside it. Throws ArgumentError for an unknown extension, and IoError.
    BundleWriter& AddFile(const std::string& path);

    [[nodiscard]] const BundleFile& Content() const { return _file; }
    /// Replaces the file by `prefix` and the bundle behind it. Throws IoError.
    void Save(const std::string& path, std::string_view prefix = {}) const;

private:
    BundleFile _file;
};

}  // namespace engine
