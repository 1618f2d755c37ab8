#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/integrity.h"

namespace lumbra::PatchDownloader {

/// One patch file, as a manifest states it.
struct ResourceInfo {
    /// Relative to the output folder and to the mirror's version folder. It comes from outside: see `PathUnder`.
    std::string name;
    int64_t length = 0;
    std::string hash;
    /// Names the folder on the mirror that the file comes from.
    int patchVer = 0;
    /// Only ever compared as text.
    std::string crc;
    std::string platform;

    [[nodiscard]] const std::string& Name() const { return name; }
    [[nodiscard]] int64_t Length() const { return length; }
    [[nodiscard]] const std::string& Hash() const { return hash; }
    [[nodiscard]] int PatchVer() const { return patchVer; }
    [[nodiscard]] const std::string& Crc() const { return crc; }
    [[nodiscard]] const std::string& Platform() const { return platform; }
    void SetName(std::string value) { name = std::move(value); }
    void SetLength(int64_t value) { length = value; }
    void SetHash(std::string value) { hash = std::move(value); }
    void SetPatchVer(int value) { patchVer = value; }
    void SetCrc(std::string value) { crc = std::move(value); }
    void SetPlatform(std::string value) { platform = std::move(value); }

    /// What a body must be to count as this file.
    [[nodiscard]] base::ExpectedContent Expected() const { return {length, hash}; }
    [[nodiscard]] std::string ToString() const;
    bool operator==(const ResourceInfo&) const = default;
};

/// Adds a length from a manifest to a byte count. A negative one counts as 0, and the sum saturates.
[[nodiscard]] int64_t AddLength(int64_t sum, int64_t length);

/// Entries that no longer change. Copies share them, so a list of any size passes between routines and threads for
/// nothing.
class ResourceList {
public:
    ResourceList();
    ResourceList(std::vector<ResourceInfo> entries);
    // Declared so that a list that was moved from stays whole.
    ResourceList(const ResourceList&) = default;
    ResourceList& operator=(const ResourceList&) = default;

    [[nodiscard]] int Count() const { return static_cast<int>(_entries->size()); }
    [[nodiscard]] bool IsEmpty() const { return _entries->empty(); }
    [[nodiscard]] int64_t TotalLength() const { return _totalLength; }

    const ResourceInfo& operator[](int index) const { return (*_entries)[index]; }
    [[nodiscard]] const ResourceInfo* begin() const { return _entries->data(); }
    [[nodiscard]] const ResourceInfo* end() const { return begin() + _entries->size(); }

private:
    std::shared_ptr<const std::vector<ResourceInfo>> _entries;
    int64_t _totalLength = 0;
};

/// A list dealt into queues: entry i goes to queue i mod `queueCount`. Nothing is copied.
class ResourceQueues {
public:
    /// Throws OutOfRangeError for a count below 1.
    ResourceQueues(const ResourceList& resources, int queueCount);

    [[nodiscard]] int QueueCount() const { return static_cast<int>(_taken.size()); }
    /// How many queues were dealt an entry. They are the first ones.
    [[nodiscard]] int UsedQueues() const;
    /// How many entries the queue was dealt.
    [[nodiscard]] int TotalFiles(int queue) const;

    [[nodiscard]] bool HasNext(int queue) const { return _taken[queue] < TotalFiles(queue); }
    /// The entry stays valid for as long as the queues do.
    const ResourceInfo& Take(int queue) { return _resources[queue + _taken[queue]++ * QueueCount()]; }

private:
    ResourceList _resources;
    std::vector<int> _taken;
};

}  // namespace lumbra::PatchDownloader
