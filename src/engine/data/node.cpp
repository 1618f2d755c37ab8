/*
 * Turns YAML text into shared, constant nodes, and reports errors by file, line and path. The
 * parser sends events to DocumentBuilder, which keeps a stack of open nodes; closing one settles
 * its keys, records its anchor and adds it to its parent, or makes it the root. Aliases share the
 * finished node, but its weight and height are counted again at each use, so the limits hold for
 * code that walks the result as a plain tree. Place then accompanies the readers through that
 * tree.
 */
#include "engine/data/node.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <unordered_set>

#include <yaml-cpp/emitterstyle.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include "base/text/format.h"

namespace engine::data {
namespace {

// Bounds the depth of recursion for the code that reads the nodes.
constexpr size_t kMostLevels = 128;
/// What the aliases of a document may stand for, in about the bytes that it takes to hold them.
constexpr size_t kMostAliasedWeight = 32 << 20;
// A flat charge beside the length of the text, so that empty nodes count towards the limit too.
constexpr size_t kNodeWeight = 64;

[[noreturn]] void FailAt(const DataFile& file, int line, std::string_view problem) {
    throw DataError(base::Format("{0}:{1}: {2}", file.name, line, problem));
}

/// Builds nodes from the parser's events, keeping count of what each would be with its aliases written out.
class DocumentBuilder final : public YAML::EventHandler {
public:
    explicit DocumentBuilder(const DataFile& file) : _file(file) {}

    std::shared_ptr<const Node> Root() const { return _root ? _root : std::make_shared<Node>(Node{.line = 1}); }

    void OnDocumentStart(const YAML::Mark& mark) override {
        // The root is set once the first document's outermost value closes, so a second document
        // is refused. Marks count lines from zero, hence the + 1 here and below.
        if (_root) FailAt(_file, mark.line + 1, "unexpected text after the document");
    }
    void OnDocumentEnd() override {}

    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        Open(Node::Kind::Null, mark, {}, anchor);
        Close();
    }

    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  const std::string& text) override {
        Open(Node::Kind::Scalar, mark, tag, anchor);
        _open.back().node.text = text;
        // Must come before Close, which passes the weight on to the parent.
        _open.back().weight += text.size();
        Close();
    }

    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        const auto found = _anchors.find(anchor);
        // Close records an anchor, so while its value is still open the anchor is not found. This
        // keeps cycles out of the tree.
        if (found == _anchors.end()) FailAt(_file, mark.line + 1, "an alias refers to the value that holds it");
        // The stored weight includes aliases inside the value. If b holds ten aliases of a, one
        // alias of b adds more than ten times the weight of a, without anything being copied.
        _aliasedWeight += found->second.weight;
        if (_aliasedWeight > kMostAliasedWeight) FailAt(_file, mark.line + 1, "the aliases stand for too much data");
        CheckDepth(mark, found->second.height);
        Add(found->second);
    }

    void OnSequenceStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        Open(Node::Kind::List, mark, tag, anchor);
    }
    void OnSequenceEnd() override { Close(); }

    void OnMapStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        Open(Node::Kind::Map, mark, tag, anchor);
    }
    void OnMapEnd() override { Close(); }

private:
    struct Finished {
        std::shared_ptr<const Node> node;
        size_t weight;
        size_t height;
    };

    struct Unfinished {
        Node node;
        YAML::anchor_t anchor;
        size_t weight = kNodeWeight;
        size_t height = 1;
        // The key that has arrived in a map and still waits for its value.
        std::optional<std::string> pendingKey;
    };

    // Adds the open levels above to the height of the new value. With 120 levels open, an alias of
    // height 8 just fits and one of height 9 fails.
    void CheckDepth(const YAML::Mark& mark, size_t height) const {
        if (_open.size() + height > kMostLevels) FailAt(_file, mark.line + 1, "the data is nested too deeply");
    }

    // The braces fill Node by position, so they depend on the order of its fields. A tag that does
    // not start with "!" is dropped.
    void Open(Node::Kind kind, const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor) {
        CheckDepth(mark, 1);
        // The parser tags plain values "?" and quoted ones "!".
        _open.push_back({{kind, mark.line + 1, tag == "!", tag.starts_with('!') ? tag.substr(1) : ""}, anchor});
    }

    void Close() {
        // Popped before Add runs, so that the back of the stack is then the parent.
        Unfinished last = std::move(_open.back());
        _open.pop_back();
        // Done before the anchor is recorded, so that aliases of this map see its merged entries.
        if (last.node.kind == Node::Kind::Map) SettleKeys(last.node);
        const Finished finished{std::make_shared<Node>(std::move(last.node)), last.weight, last.height};
        if (last.anchor != YAML::NullAnchor) _anchors.insert_or_assign(last.anchor, finished);
        Add(finished);
    }

    void Add(const Finished& child) {
        if (_open.empty()) {
            _root = child.node;
            return;
        }
        Unfinished& parent = _open.back();
        parent.weight += child.weight;
        parent.height = std::max(parent.height, child.height + 1);
        // The children of a map alternate between key and value. For "a: 1", the scalar "a" is
        // kept here, and "1" is then stored with it, which clears the key for the next pair.
        if (parent.node.kind == Node::Kind::Map && !parent.pendingKey) {
            if (child.node->kind != Node::Kind::Scalar) FailAt(_file, child.node->line, "a key must be a text");
            parent.pendingKey = child.node->text;
        } else {
            parent.node.items.push_back({std::exchange(parent.pendingKey, {}).value_or(""), child.node});
        }
    }

    /// Refuses a repeated key, and puts the entries of a merge key in its place.
    void SettleKeys(Node& map) const {
        // These views point into the strings of map.items, so that list must stay unchanged until
        // the new one is complete.
        std::unordered_set<std::string_view> keys;
        for (const auto& [key, value] : map.items) {
            if (!keys.insert(key).second) FailAt(_file, value->line, key + ": given twice");
        }
        if (!keys.contains("<<")) return;

        std::vector<Node::Item> items;
        for (const auto& item : map.items) {
            if (item.key != "<<") {
                items.push_back(item);
                continue;
            }
            if (item.value->kind != Node::Kind::Map) FailAt(_file, map.line, "<<: expected a map");
            for (const auto& merged : item.value->items) {
                // The map's own keys win wherever they stand. With x: 1 and y: 3 merged into a map
                // that sets x: 2, the result has y: 3 and x: 2. The merged map was settled when it
                // closed, so one level is enough.
                if (!keys.contains(merged.key)) items.push_back(merged);
            }
        }
        map.items = std::move(items);
    }

    const DataFile& _file;
    std::vector<Unfinished> _open;
    std::map<YAML::anchor_t, Finished> _anchors;
    size_t _aliasedWeight = 0;
    std::shared_ptr<const Node> _root;
};

}  // namespace

const Node* Node::Find(std::string_view key) const {
    const auto found = std::ranges::find(items, key, &Item::key);
    return found == items.end() ? nullptr : found->value.get();
}

std::shared_ptr<const Node> ParseDocument(const DataFile& file) {
    std::istringstream stream{std::string(file.text)};
    DocumentBuilder builder(file);
    try {
        YAML::Parser parser(stream);
        while (parser.HandleNextDocument(builder)) continue;
    } catch (const YAML::Exception& error) {
        // Uses msg because what() already holds a position of its own.
        FailAt(file, error.mark.line + 1, error.msg);
    }
    return builder.Root();
}

// The item must be an element of this node's own list, not a copy, as its index comes from its
// address. Below "Car.Gears", the third item becomes "Car.Gears[2]".
Place Place::Of(const Node::Item& item) const {
    if (node.kind == Node::Kind::List) return {file, *item.value, base::Concat(path, '[', &item - &node.items[0], ']')};
    return {file, *item.value, path.empty() ? item.key : path + '.' + item.key};
}

void Place::Fail(std::string_view problem) const {
    FailAt(file, node.line, base::Concat(path, path.empty() ? "" : ": ", problem));
}

void Place::Expect(Node::Kind kind, std::string_view expected) const {
    if (node.kind != kind) Fail(base::Concat("expected ", expected));
}

const std::string& Place::Text(std::string_view expected) const {
    Expect(Node::Kind::Scalar, expected);
    return node.text;
}

}  // namespace engine::data
