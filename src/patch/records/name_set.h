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
    void Add(std::string name);
    [[nodiscard]] int Count() const;
    [[nodiscard]] std::vector<std::string> ToVector() const;

private:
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
