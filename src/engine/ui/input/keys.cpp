/*
 * Builds the list of keys once, on first use, from runs of neighbouring codes.
 */
#include "engine/ui/input/keys.h"

#include <utility>
#include <vector>

namespace engine::ui {

std::span<const Key> AllKeys() {
    static const std::vector<Key> keys = [] {
        using enum Key;
        // Both ends of a run are included: {Comma, Digit9} gives 44 to 57. The runs must ascend
        // without overlap, because input.cpp does a binary search on the result.
        constexpr std::pair<Key, Key> kRuns[] = {
            {Backspace, Tab},       {Return, Return},     {Escape, Escape},
            {Space, Space},         {Quote, Quote},       {Comma, Digit9},
            {Semicolon, Semicolon}, {Equals, Equals},     {LeftBracket, RightBracket},
            {BackQuote, Z},         {Delete, MouseMiddle}};
        std::vector<Key> all;
        for (const auto& [first, last] : kRuns) {
            for (int code = static_cast<int>(first); code <= static_cast<int>(last); ++code) {
                all.push_back(static_cast<Key>(code));
            }
        }
        return all;
    }();
    return keys;
}

}  // namespace engine::ui
