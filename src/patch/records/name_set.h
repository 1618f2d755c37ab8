#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/callback.h"

namespace lumbra::PatchDownloader {

/// Names in the order of their adding. They are held in shared blocks, so a copy costs next to nothing however many
/// there are, and may go to another thread.
class NameList {
public:
    /// Goes through the names in their order.
    class Iterator {
    public:
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const NameList* list, size_t index) : _list(list), _index(index) {}

        const std::string& operator*() const { return _list->At(_index); }
        Iterator& operator++() { return ++_index, *this; }
        Iterator operator++(int) { return {_list, _index++}; }
        bool operator==(const Iterator& other) const { return _index == other._index; }

    private:
        const NameList* _list = nullptr;
        size_t _index = 0;
    };

    void Add(std::string name);
    [[nodiscard]] int Count() const;
    [[nodiscard]] std::vector<std::string> ToVector() const;
    [[nodiscard]] Iterator begin() const { return {this, 0}; }
    [[nodiscard]] Iterator end() const { return {this, static_cast<size_t>(Count())}; }

private:
    static constexpr size_t kNamesPerBlock = 128;

    [[nodiscard]] const std::string& At(size_t index) const {
        const size_t block = index / kNamesPerBlock;
        return block < _fullBlocks.size() ? (*_fullBlocks[block])[index % kNamesPerBlock]
                                          : _openBlock[index % kNamesPerBlock];
    }

    std::vector<std::shared_ptr<const std::vector<std::string>>> _fullBlocks;
    std::vector<std::string> _openBlock;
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
