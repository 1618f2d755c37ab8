#pragma once

#include <string>
#include <string_view>

#include "base/reflection/shape.h"
#include "engine/assets/asset_slot.h"

/// The assets that come with the application: plain files in the folder "resources" of the built-in folder.
/// Main thread only.
namespace engine::Resources {

/// The asset of that type at `path`, which is relative and has no extension; absent when there is none.
/// A picture also answers as a sprite.
[[nodiscard]] Handle<Object> Load(std::string_view path, const base::TypeInfo& type);

template <class T>
[[nodiscard]] Handle<T> Load(std::string_view path) {
    return Load(path, base::TypeOf<T>()).template As<T>();
}

/// The asset resolver of the built-in scenes and of the resources themselves.
Handle<Object> Resolve(const std::string& reference, const base::TypeInfo& type);

}  // namespace engine::Resources
