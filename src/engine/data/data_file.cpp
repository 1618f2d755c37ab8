/*
 * Turns YAML text into scene roots, a template, a data asset or the fields of an existing object.
 * Each reader opens a Document, which parses the text, and hands its top node to a TreeReader or
 * FieldReader. Resolving a reference may start another read meanwhile, so documents nest.
 */
#include "engine/data/data_file.h"

#include <algorithm>

#include "engine/data/field_reader.h"
#include "engine/data/tree_reader.h"

namespace engine {
namespace {

using data::Node;
using data::Place;

/// A file that is being read. Its resolver may read others, and those may lead back to it.
class Document {
public:
    explicit Document(const DataFile& file) : _file(file), _root(data::ParseDocument(file)) {
        // With sixteen documents open, the seventeenth fails. The count goes up only after this
        // test, because a constructor that throws runs no destructor to take it down again.
        if (_openCount == kMostOpen) Top().Fail("assets refer to each other in a circle, or too deeply");
        ++_openCount;
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document() { --_openCount; }

    [[nodiscard]] Place Top() const { return {_file, *_root, ""}; }

private:
    static constexpr int kMostOpen = 16;
    static inline int _openCount = 0;

    const DataFile& _file;
    std::shared_ptr<const Node> _root;
};

}  // namespace

std::vector<Handle<SceneObject>> ReadScene(const DataFile& file) {
    const Document document(file);
    const Place top = document.Top();
    // An empty file has a null node at its top and is a scene without objects.
    if (top.node.kind != Node::Kind::Null) top.Expect(Node::Kind::List, "a list of objects");
    data::TreeReader reader;
    for (const auto& item : top.node.items) reader.AddRoot(top.Of(item));
    return reader.Finish();
}

Handle<SceneObject> ReadTemplate(const DataFile& file) {
    const Document document(file);
    data::TreeReader reader;
    reader.AddRoot(document.Top());
    return reader.Finish().front();
}

std::shared_ptr<Object> ReadDataAsset(const DataFile& file) {
    const Document document(file);
    // A copy, because the "type" entry is taken out below and the document's own node is const.
    Node fields = document.Top().node;
    const Place place{file, fields, ""};
    place.Expect(Node::Kind::Map, "a type and its fields");

    std::string typeName = fields.tag;
    // A tag on the map takes precedence; a "type" key then stays among the fields.
    if (typeName.empty()) {
        const auto entry = std::ranges::find(fields.items, "type", &Node::Item::key);
        if (entry == fields.items.end()) place.Fail("type: missing");
        // The name is read before the erase, which invalidates `entry`.
        typeName = place.Of(*entry).Text("the name of a type");
        fields.items.erase(entry);
    }
    const auto& type = data::RequireType({file, fields, "type"}, typeName, base::TypeOf<Object>());
    return data::FieldReader(data::ObjectIndex(), nullptr).ReadNew(place, type).As<std::shared_ptr<Object>>();
}

void ReadFields(const DataFile& file, const base::Value& target) {
    const Document document(file);
    data::FieldReader(data::ObjectIndex(), nullptr).ReadMembers(document.Top(), target);
    // Not reached when reading a member throws, so the hook does not see a partly filled target.
    data::RunAfterLoad(document.Top(), target);
}

}  // namespace engine
