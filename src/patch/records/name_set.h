#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/callback.h"

namespace lumbra::PatchDownloader {

/// Names in the order of their adding. They are held in shared blocks, so a copy costs next to nothing however many
/// there are, and may go to another thread. A full block also keeps its names as the progress file lists them, so that
/// the file, written again and again, is not made anew from every name each time.
class NameList {
public:
    static constexpr size_t kNamesPerBlock = 128;

    /// Copies share even the block that is still filling: each of its places is written once, by the list that claimed
    /// it, and a copy reads only the places that were written before it was made.
    struct Block {
        std::array<std::string, kNamesPerBlock> names;
        /// Set once the block is full: each name after ",\n" and eight spaces, as the JSON writer puts the items of a
        /// list at an indent of 4.
        std::string listed;
        /// The places that some list has taken.
        std::atomic<size_t> claimed = 0;
    };

    void Add(std::string name);
    [[nodiscard]] int Count() const;
    [[nodiscard]] std::vector<std::string> ToVector() const;
    [[nodiscard]] const std::vector<std::shared_ptr<const Block>>& FullBlocks() const { return _fullBlocks; }
    /// The names after the full blocks.
    [[nodiscard]] std::span<const std::string> OpenNames() const {
        return _openBlock ? std::span(_openBlock->names.data(), _openCount) : std::span<const std::string>();
    }

private:
    std::vector<std::shared_ptr<const Block>> _fullBlocks;
    std::shared_ptr<Block> _openBlock;
    size_t _openCount = 0;
};

/// The names of finished files, compared exactly and kept in the order of their adding.
class NameSet {
public:
    NameSet() = default;
    explicit NameSet(const std::vector<std::string>& names);

    void Add(const std::string& name);
    /// Goes through all the names. Gives the count removed.
    int RemoveIf(const base::Callback<bool(const std::string&)>& condition);
    void Clear() { *this = NameSet(); }

    [[nodiscard]] bool Contains(const std::string& name) const { return _members.contains(name); }
    [[nodiscard]] int Count() const { return static_cast<int>(_members.size()); }
    [[nodiscard]] bool IsEmpty() const { return _members.empty(); }
    [[nodiscard]] const NameList& Names() const { return _order; }

private:
    std::unordered_set<std::string> _members;
    NameList _order;
};

}  // namespace lumbra::PatchDownloader
