#include <algorithm>
#include <limits>
#include <numeric>

#include "base/exception.h"
#include "base/text/format.h"
#include "patch/records/download_records.h"
#include "patch/records/name_set.h"
#include "patch/records/progress_data.h"
#include "patch/records/resource_info.h"
#include "patch/records/speed_meter.h"

namespace lumbra::PatchDownloader {

std::string ResourceInfo::ToString() const {
    return base::Format("Name: {0}, Length: {1}, PatchVer: {2}", name, length, patchVer);
}

int64_t AddLength(int64_t sum, int64_t length) {
    if (length <= 0) return sum;
    return std::min(sum, std::numeric_limits<int64_t>::max() - length) + length;
}

ResourceList::ResourceList() : ResourceList(std::vector<ResourceInfo>()) {}

ResourceList::ResourceList(std::vector<ResourceInfo> entries)
    : _entries(std::make_shared<const std::vector<ResourceInfo>>(std::move(entries))) {
    for (const ResourceInfo& entry : *_entries) _totalLength = AddLength(_totalLength, entry.length);
}

ResourceQueues::ResourceQueues(const ResourceList& resources, int queueCount) : _resources(resources) {
    if (queueCount < 1) throw base::OutOfRangeError("There must be at least one queue.");
    _taken.resize(queueCount);
}

int ResourceQueues::UsedQueues() const { return std::min(QueueCount(), _resources.Count()); }

int ResourceQueues::TotalFiles(int queue) const {
    return _resources.Count() / QueueCount() + (queue < _resources.Count() % QueueCount() ? 1 : 0);
}

float FileCounts::Percentage() const {
    return total > 0 ? static_cast<float>(current) * 100 / static_cast<float>(total) : 0;
}

std::string FormatBytes(uint64_t bytes) {
    constexpr std::pair<uint64_t, const char*> kUnits[] = {{1 << 30, "GB"}, {1 << 20, "MB"}, {1 << 10, "KB"}};
    for (const auto& [size, unit] : kUnits) {
        // Shown after every file: the value alone, without a pattern to read.
        if (bytes >= size) return base::ToText(static_cast<float>(bytes) / static_cast<float>(size), "F2").append(unit);
    }
    return base::Concat(bytes, "B");
}

void SpeedMeter::Restart(float now) {
    _lastUpdateTime = now;
    _lastCount = 0;
}

bool SpeedMeter::Sample(float now, int64_t count) {
    const float elapsed = now - _lastUpdateTime;
    if (elapsed < _speedUpdateInterval) return false;
    _speedSamples.push_back(static_cast<float>(std::max<int64_t>(count - _lastCount, 0)) / elapsed);
    if (_speedSamples.size() > _maxSpeedSamples) _speedSamples.pop_front();
    _lastUpdateTime = now;
    _lastCount = count;
    return true;
}

float SpeedMeter::PerSecond() const {
    if (_speedSamples.empty()) return 0;
    return std::accumulate(_speedSamples.begin(), _speedSamples.end(), 0.0f) / static_cast<float>(_speedSamples.size());
}

void NameList::Add(std::string name) {
    // A list that was moved from has no open block, whatever its count says.
    if (!_openBlock) _openCount = 0;
    size_t claimed = _openCount;
    if (!_openBlock || !_openBlock->claimed.compare_exchange_strong(claimed, _openCount + 1)) {
        // A copy of this list has gone on from here, so this one goes on in a block of its own.
        auto block = std::make_shared<Block>();
        if (_openBlock) std::copy_n(_openBlock->names.begin(), _openCount, block->names.begin());
        block->claimed = _openCount + 1;
        _openBlock = std::move(block);
    }
    _openBlock->names[_openCount++] = std::move(name);
    if (_openCount < kNamesPerBlock) return;
    _openBlock->listed = ProgressData::ListedNames(_openBlock->names);
    _fullBlocks.push_back(std::exchange(_openBlock, nullptr));
    _openCount = 0;
}

int NameList::Count() const { return static_cast<int>(_fullBlocks.size() * kNamesPerBlock + OpenNames().size()); }

std::vector<std::string> NameList::ToVector() const {
    std::vector<std::string> names;
    names.reserve(Count());
    for (const auto& block : _fullBlocks) names.insert(names.end(), block->names.begin(), block->names.end());
    const std::span<const std::string> open = OpenNames();
    names.insert(names.end(), open.begin(), open.end());
    return names;
}

NameSet::NameSet(const std::vector<std::string>& names) {
    _members.reserve(names.size());
    for (const std::string& name : names) Add(name);
}

void NameSet::Add(const std::string& name) {
    if (_members.insert(name).second) _order.Add(name);
}

int NameSet::RemoveIf(const base::Callback<bool(const std::string&)>& condition) {
    const int before = Count();
    for (std::string& name : std::exchange(_order, {}).ToVector()) {
        if (condition(name)) {
            _members.erase(name);
        } else {
            _order.Add(std::move(name));
        }
    }
    return before - Count();
}

}  // namespace lumbra::PatchDownloader
