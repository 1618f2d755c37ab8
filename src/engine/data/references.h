#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "base/reflection/type_info.h"
#include "engine/data/node.h"

namespace engine::data {

/// Whether it is a scene object or a component, which live only in trees.
[[nodiscard]] bool IsTreeType(const base::TypeInfo& type);

/// The registered type of that name, which must derive from `base`.
[[nodiscard]] const base::TypeInfo& RequireType(const Place& place, const std::string& name,
                                                const base::TypeInfo& base);

/// Asks the file's resolver for the asset that `place` names. A component is looked for on a template's root.
[[nodiscard]] Handle<Object> FindAsset(const Place& place, const base::TypeInfo& type);

/// The objects of one file, for its references to be looked up in.
class ObjectIndex {
public:
    ObjectIndex() = default;
    explicit ObjectIndex(const std::vector<Handle<SceneObject>>& roots);

    /// The object or component of that type that `place` names. Relative paths start at `self`, which may be null.
    [[nodiscard]] Handle<Object> Find(const Place& place, const base::TypeInfo& type, SceneObject* self) const;

private:
    [[nodiscard]] SceneObject& FindObject(const Place& place, const std::string& path, SceneObject* self) const;

    std::unordered_map<std::string, std::vector<SceneObject*>> _byName;
};

}  // namespace engine::data
