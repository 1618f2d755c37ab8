/*
 * Orders names and finds unused ones for the list templates, working on plain strings alone.
 */
#include "utility/collections/naming.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "base/text/unicode.h"

namespace lumbra::UtilityLibs::INamableExtensions::detail {

std::vector<size_t> SortedOrder(std::span<const std::string> names) {
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    // `std::sort` may reorder equal names, so the lower index decides between them.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int comparison = base::Collate(names[a], names[b]);
        return comparison != 0 ? comparison < 0 : a < b;
    });
    return order;
}

std::string FirstFreeName(std::string_view name, std::span<const std::string> taken) {
    const std::unordered_set<std::string_view> used(taken.begin(), taken.end());
    std::string candidate(name);
    // The number follows the original name, not the last candidate: "Tree1" is followed by
    // "Tree2", not "Tree12".
    for (int number = 1; used.contains(candidate); ++number) candidate = std::string(name) + std::to_string(number);
    return candidate;
}

}  // namespace lumbra::UtilityLibs::INamableExtensions::detail
