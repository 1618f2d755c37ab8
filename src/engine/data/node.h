#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/data_file.h"

namespace engine::data {

/// One value of a YAML document. An alias shares the node of its anchor.
struct Node {
    enum class Kind { Null, Scalar, List, Map };

    struct Item {
        /// Empty in a list.
        std::string key;
        std::shared_ptr<const Node> value;
    };

    /// Null when a map has no such key.
    [[nodiscard]] const Node* Find(std::string_view key) const;

    Kind kind = Kind::Null;
    int line = 0;
    bool isQuoted = false;
    /// Without its "!".
    std::string tag;
    std::string text;
    std::vector<Item> items;
};

/// Parses the file and applies its merge keys. Throws DataError, also when the document would be too deep or too large
/// with its aliases written out, so the result is safe to walk by recursion.
[[nodiscard]] std::shared_ptr<const Node> ParseDocument(const DataFile& file);

/// A node, and the words that tell an author where it is.
struct Place {
    const DataFile& file;
    const Node& node;
    std::string path;

    /// The place of an item of this node.
    [[nodiscard]] Place Of(const Node::Item& item) const;

    [[noreturn]] void Fail(std::string_view problem) const;
    /// Fails unless the node is of that kind. `expected` is what the author should have written.
    void Expect(Node::Kind kind, std::string_view expected) const;
    /// The text of a scalar.
    [[nodiscard]] const std::string& Text(std::string_view expected) const;

    /// Runs code that knows nothing of the file, and reports its errors at this place.
    template <class F>
    auto Guard(F action) const {
        try {
            return action();
        } catch (const std::exception& error) {
            Fail(error.what());
        }
    }
};

}  // namespace engine::data
