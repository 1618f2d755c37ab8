#pragma once

#include <vector>

#include "engine/data/node.h"
#include "engine/data/references.h"

namespace engine::data {

/// Makes the dormant trees of one file. All objects and components exist before any field is read, so a reference may
/// point forward. Trees that were not finished are destroyed with the reader.
class TreeReader {
public:
    TreeReader() = default;
    TreeReader(const TreeReader&) = delete;
    TreeReader& operator=(const TreeReader&) = delete;
    ~TreeReader();

    void AddRoot(const Place& place);
    /// Reads the fields, runs the after-load hooks and hands over the roots.
    [[nodiscard]] std::vector<Handle<SceneObject>> Finish();

private:
    struct PendingComponent {
        Place place;
        Handle<SceneObject> owner;
        /// Absent for the transform, which a later component may still replace.
        Handle<Component> component;

        [[nodiscard]] Handle<Component> Resolve() const;
    };

    Handle<SceneObject> MakeObject(const Place& place);
    void Build(const Place& entry, const std::string& parentPath, SceneObject& object);
    void AddComponents(const Place& place, const std::string& typeName, SceneObject& object);
    void AddChildren(const Place& place, const std::string& parentPath, SceneObject& parent);

    std::vector<Handle<SceneObject>> _roots;
    std::vector<PendingComponent> _components;
    size_t _objectCount = 0;
};

}  // namespace engine::data
