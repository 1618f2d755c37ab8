/*
 * Builds trees of scene objects in two passes. AddRoot makes the objects, components and children
 * and sets the objects' own fields, but it queues the components' fields, since these may name
 * objects that come later in the file. Finish indexes the complete trees, fills the queued
 * components, runs their hooks and hands over the roots. The queue keeps places that refer to the
 * file and its nodes, so both must stay alive until Finish returns.
 */
#include "engine/data/tree_reader.h"

#include <algorithm>
#include <utility>

#include "engine/data/copy.h"
#include "engine/data/field_reader.h"
#include "engine/data/trees.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"

namespace engine::data {
namespace {

/// Templates within templates multiply, so a few short files could otherwise fill the memory.
constexpr size_t kMostObjects = 100'000;

/// Fields begin with a small letter; types, after their namespaces, with a capital.
bool NamesAType(std::string_view key) {
    return key.find('.') != std::string_view::npos || (!key.empty() && key[0] >= 'A' && key[0] <= 'Z');
}

std::string NameIn(const Place& place) {
    place.Expect(Node::Kind::Map, "an object");
    const Node* name = place.node.Find("name");
    return name ? name->text : "";
}

void ReadOwnField(const Place& place, std::string_view key, SceneObject& object) {
    // A layer may be given by name. Text that matches no layer, such as a number, is read as an
    // ordinary field.
    const int layer = key == "layer" && !place.node.text.empty() ? Layers::Find(place.node.text) : -1;
    if (layer >= 0) {
        object.SetLayer(layer);
    } else {
        // The index is empty because the trees are still being built, so these fields cannot name
        // objects of the file.
        FieldReader(ObjectIndex(), &object).ReadMember(place, key, object);
    }
}

}  // namespace

Handle<Component> TreeReader::PendingComponent::Resolve() const {
    // An empty handle with a live owner stands for the Transform, which is looked up afresh at
    // each call. AddComponents stores it that way.
    return component.Identity() || !owner ? component : &owner->GetTransform();
}

TreeReader::~TreeReader() {
    // Destroys the roots that Finish has not handed over, such as those of a load that failed.
    for (const auto& root : _roots) DestroyImmediate(root);
}

void TreeReader::AddRoot(const Place& place) {
    // Stored before Build, so that the destructor finds the object if Build throws.
    _roots.push_back(MakeObject(place));
    Build(place, "", *_roots.back());
}

std::vector<Handle<SceneObject>> TreeReader::Finish() {
    const ObjectIndex objects(_roots);
    for (const auto& pending : _components) {
        FieldReader(objects, pending.owner.Get()).ReadMembers(pending.place, pending.Resolve());
    }
    // A second loop, so that a hook sees the fields of the other components already set.
    for (const auto& pending : _components) RunAfterLoad(pending.place, pending.Resolve());
    // Leaves the list empty, so the destructor does not destroy what the caller now holds.
    return std::exchange(_roots, {});
}

Handle<SceneObject> TreeReader::MakeObject(const Place& place) {
    const std::string name = NameIn(place);
    Handle<SceneObject> original;
    if (const Node* reference = place.node.Find("template")) {
        const Place at{place.file, *reference, place.path + (place.path.empty() ? "template" : ".template")};
        original = FindAsset(at, base::TypeOf<SceneObject>()).As<SceneObject>();
        if (!original) at.Fail("there is no template \"" + reference->text + "\"");
    }
    // A template counts with all its objects, before it is copied. At 99,950 objects, one of 60
    // would make 100,010 and is refused.
    _objectCount += original ? ObjectsOfTree(*original).size() : 1;
    if (_objectCount > kMostObjects) place.Fail("too many objects");
    return original ? place.Guard([&] { return CopyTree(*original); }) : SceneObject::CreateDormant(name);
}

void TreeReader::Build(const Place& entry, const std::string& parentPath, SceneObject& object) {
    // An entry without a name goes by that of its object, which may come from a template.
    const std::string name = entry.node.Find("name") ? NameIn(entry) : object.Name();
    // Errors below name the path in the tree, such as "Car/Wheel", instead of positions in lists
    // of children.
    const Place place{entry.file, entry.node, name.empty() ? entry.path : parentPath + name};
    for (const auto& item : place.node.items) {
        if (NamesAType(item.key)) {
            AddComponents(place.Of(item), item.key, object);
        } else if (item.key == "children") {
            // A template was already applied by MakeObject, so its key is skipped further down.
            AddChildren(place.Of(item), place.path + '/', object);
        } else if (item.key != "template") {
            ReadOwnField(place.Of(item), item.key, object);
        }
    }
}

void TreeReader::AddComponents(const Place& place, const std::string& typeName, SceneObject& object) {
    const base::TypeInfo& type = RequireType(place, typeName, base::TypeOf<Component>());
    const auto add = [&](const Place& fields, size_t index) {
        const auto component = fields.Guard([&] { return EnsureComponentAt(object, type, index); });
        _components.push_back({fields, &object, component.As<Transform>() ? nullptr : component});
    };
    if (place.node.kind != Node::Kind::List) return add(place, 0);
    // A list gives several components of one type: its second item goes to index 1 of that type.
    for (size_t i = 0; i < place.node.items.size(); ++i) add(place.Of(place.node.items[i]), i);
}

void TreeReader::AddChildren(const Place& place, const std::string& parentPath, SceneObject& parent) {
    if (place.node.kind == Node::Kind::Null) return;
    place.Expect(Node::Kind::List, "a list of objects");
    // Taken before any entry is added, so that an entry cannot override a child made by an earlier
    // one.
    auto fromTemplate = parent.GetTransform().Children();
    for (const auto& item : place.node.items) {
        const Place entry = place.Of(item);
        const auto overridden = std::ranges::find(fromTemplate, NameIn(entry), &Transform::Name);
        Handle<SceneObject> child;
        // An entry that names its own template makes a new object, even where the name matches.
        if (overridden != fromTemplate.end() && !entry.node.Find("template")) {
            child = &(*overridden)->Owner();
            // Each inherited child is matched once. With two inherited Wheels and three such
            // entries, the third makes a new object.
            fromTemplate.erase(overridden);
        } else {
            child = MakeObject(entry);
            // Attached before Build, so that the child goes with its root if reading it fails.
            child->GetTransform().SetParent(&parent.GetTransform(), Keep::Local);
        }
        Build(entry, parentPath, *child);
    }
}

}  // namespace engine::data
