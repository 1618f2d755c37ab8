#pragma once

#include "base/reflection/type_info.h"
#include "engine/data/node.h"
#include "engine/data/references.h"

namespace engine::data {

/// Fills instances from nodes, through the reflection table.
class FieldReader {
public:
    /// `self` is the object that the instances belong to; null in a data asset.
    FieldReader(const ObjectIndex& objects, SceneObject* self) : _objects(objects), _self(self) {}

    /// Sets the members that a map names. It does not run the instance's own after-load hooks.
    void ReadMembers(const Place& place, const base::Value& instance) const;
    /// Sets the member of that name.
    void ReadMember(const Place& place, std::string_view name, const base::Value& instance) const;

    /// A new instance of `type`, filled, with its hooks run.
    [[nodiscard]] base::Value ReadNew(const Place& place, const base::TypeInfo& type) const;

private:
    void Read(const Place& place, const base::TypeInfo& type, void* address) const;
    void ReadInto(const Place& place, const base::MemberInfo& member, const base::Value& instance) const;
    void ReadContainer(const Place& place, const base::TypeInfo& type, void* address) const;
    void ReadStructure(const Place& place, const base::Value& instance) const;
    void ReadInOrder(const Place& place, const base::Value& instance) const;
    [[nodiscard]] base::Value ReadReference(const Place& place, const base::TypeInfo& type) const;

    const ObjectIndex& _objects;
    SceneObject* _self;
};

/// Reports a hook's error at `place`.
void RunAfterLoad(const Place& place, const base::Value& instance);

}  // namespace engine::data
