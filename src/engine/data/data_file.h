#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"
#include "base/reflection/fwd.h"
#include "engine/scene/scene_object.h"

// Scenes, templates and data assets, read from the YAML of docs/scene-format.md. Main thread only.
// Every reader throws DataError for a bad file, and then leaves no object behind.

namespace engine {

/// Its message names the file, the line and the field.
struct DataError : base::Exception {
    using Exception::Exception;
};

/// Finds the asset of that type that a file refers to. An absent answer leaves the field absent; an error fails the
/// file. Templates are asked for as `SceneObject`.
using AssetResolver = std::function<Handle<Object>(const std::string& reference, const base::TypeInfo& type)>;

struct DataFile {
    /// For error messages.
    std::string name;
    std::string_view text;
    /// May be empty: no asset is found then.
    AssetResolver resolver;
};

/// The scene's roots, dormant.
[[nodiscard]] std::vector<Handle<SceneObject>> ReadScene(const DataFile& file);

/// The template's root, dormant.
[[nodiscard]] Handle<SceneObject> ReadTemplate(const DataFile& file);

/// A new asset of the type that the file names.
[[nodiscard]] std::shared_ptr<Object> ReadDataAsset(const DataFile& file);

/// Fills a registered object or structure; pass a structure by its address. After an error it may be partly filled.
void ReadFields(const DataFile& file, const base::Value& target);

}  // namespace engine
