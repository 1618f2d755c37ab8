/*
 * Resolves the names in data to types, assets and objects of the same file. ObjectIndex maps each
 * name to the objects that bear it; Find splits a reference into path, component type and index,
 * settles the object first and then picks a component on it. FindAsset asks the file's resolver
 * instead. The index holds plain pointers and the names as they were when it was built, so build
 * it after the trees are complete and drop it before they go.
 */
#include "engine/data/references.h"

#include "base/text/format.h"
#include "base/text/parse.h"
#include "base/text/strings.h"
#include "engine/data/trees.h"
#include "engine/scene/transform.h"

namespace engine::data {
namespace {

using base::TypeInfo;
using base::TypeOf;

SceneObject* ParentOf(const SceneObject& object) {
    const auto parent = object.GetTransform().Parent();
    return parent ? &parent->Owner() : nullptr;
}

/// Whether the object's path ends with `names`. An empty first name stands for the top of the file.
bool PathEndsWith(const SceneObject* object, const std::vector<std::string>& names) {
    // Compares from the last name upwards. "Car/Wheel" fits a Wheel whose parent is Car, whatever
    // is above Car; "/Car" also requires that Car has no parent. The step to the parent follows a
    // successful match, so object is not null there.
    for (size_t i = names.size(); i-- > 0; object = ParentOf(*object)) {
        if (i == 0 && names[0].empty()) return object == nullptr;
        if (!object || object->Name() != names[i]) return false;
    }
    return true;
}

// Once a step finds nothing the result stays null, so the caller needs to test just once. A null
// start behaves the same.
SceneObject* Follow(SceneObject* object, const std::vector<std::string>& names) {
    for (const auto& name : names) {
        if (object && name != ".") object = name == ".." ? ParentOf(*object) : object->FindChild(name).Get();
    }
    return object;
}

Handle<Object> FindComponentAt(const SceneObject& object, const TypeInfo& type, size_t index) {
    for (const auto& component : object.Components()) {
        // The index falls only on a component that matches, so index 1 is the second of that type,
        // whatever stands between them.
        if (type.Describes(*component) && index-- == 0) return component;
    }
    return {};
}

}  // namespace

bool IsTreeType(const TypeInfo& type) { return type == TypeOf<SceneObject>() || type.IsA(TypeOf<Component>()); }

const TypeInfo& RequireType(const Place& place, const std::string& name, const TypeInfo& base) {
    const TypeInfo* type = place.Guard([&] { return base::FindType(name); });
    if (!type) place.Fail("no type is registered as " + name);
    if (!type->IsA(base)) place.Fail(name + " is not a " + base.Name());
    return *type;
}

Handle<Object> FindAsset(const Place& place, const TypeInfo& type) {
    const std::string& reference = place.Text("the name of an asset");
    // Without a resolver the reference stays empty, but its node must still be a text.
    if (!place.file.resolver) return {};
    // A component is not an asset itself, so the object that carries it is asked for, and its
    // first match is taken below.
    const TypeInfo& wanted = IsTreeType(type) ? TypeOf<SceneObject>() : type;
    const Handle<Object> asset = place.Guard([&] { return place.file.resolver(reference, wanted); });
    // An empty result is passed on, and the caller decides whether that is an error.
    if (!asset || type.Describes(*asset)) return asset;

    const auto root = asset.As<SceneObject>();
    const Handle<Object> component = root ? FindComponentAt(*root, type, 0) : nullptr;
    if (!component) place.Fail(base::Format("\"{0}\" is not a {1}", reference, type.Name()));
    return component;
}

ObjectIndex::ObjectIndex(const std::vector<Handle<SceneObject>>& roots) {
    for (const auto& root : roots) {
        for (const auto& object : ObjectsOfTree(*root)) _byName[object->Name()].push_back(object.Get());
    }
}

Handle<Object> ObjectIndex::Find(const Place& place, const TypeInfo& type, SceneObject* self) const {
    const auto parts = base::Split(place.Text("the name of an object"), ":");
    // A missing index means 0, while one that cannot be parsed leaves the optional empty and fails
    // below.
    const auto index = parts.size() > 2 ? base::TryParse<uint32_t>(parts[2]) : 0;
    if (parts.size() > 3 || !index) place.Fail("expected Object, Object:Component or Object:Component:index");

    SceneObject& object = FindObject(place, parts[0], self);
    // A bare name can mean the object or a component on it: "Door" gives the object where its type
    // fits, and otherwise its first component of the wanted type.
    if (parts.size() == 1 && type.Describes(object)) return &object;
    const TypeInfo& wanted = parts.size() == 1 ? type : RequireType(place, parts[1], type);
    const Handle<Object> component = FindComponentAt(object, wanted, *index);
    if (!component) place.Fail(base::Format("\"{0}\" has no such {1}", parts[0], wanted.Name()));
    return component;
}

SceneObject& ObjectIndex::FindObject(const Place& place, const std::string& path, SceneObject* self) const {
    const auto names = base::Split(path, "/");
    SceneObject* found = nullptr;
    if (names[0] == "." || names[0] == "..") {
        found = Follow(self, names);
    } else if (const auto named = _byName.find(names.back()); named != _byName.end()) {
        for (SceneObject* candidate : named->second) {
            if (!PathEndsWith(candidate, names)) continue;
            // The search goes on after a match, to refuse an ambiguous name instead of taking the
            // first. With a Wheel under both Left and Right, "Wheel" fails and "Left/Wheel" is
            // found.
            if (found) place.Fail(base::Format("several objects are named \"{0}\"; give more of the path", path));
            found = candidate;
        }
    }
    if (!found) place.Fail(base::Format("this file has no object \"{0}\"", path));
    return *found;
}

}  // namespace engine::data
