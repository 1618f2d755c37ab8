/*
 * Collects lines in one string, which callers build up by chained calls and then read or save as a
 * whole. Saving leaves the text in place.
 */
#pragma once

#include <string>

#include "base/files/files.h"
#include "base/text/format.h"

namespace lumbra::Framework::Analytics {

/// Trace lines, gathered in memory until they are saved.
class UsageStatistic {
public:
    // A starting size in bytes, not a limit: longer text makes the string grow.
    static constexpr size_t Capacity = 3072;

    struct Builder {
        [[nodiscard]] static UsageStatistic Build() { return {}; }
    };

    UsageStatistic() { _text.reserve(Capacity); }

    UsageStatistic& Trace(const auto& msg) {
        base::AppendText(_text, msg);
        _text += '\n';
        return *this;
    }

    UsageStatistic& Clear() {
        _text.clear();
        return *this;
    }

    [[nodiscard]] const std::string& String() const { return _text; }
    /// Replaces the file. Throws IoError.
    void SaveToFile(const std::string& path) const { base::ReplaceFile(path, _text); }

private:
    std::string _text;
};

}  // namespace lumbra::Framework::Analytics
