#include "framework/util/number_string_cache.h"

#include <unordered_map>

#include "base/text/format.h"

namespace lumbra::NumberStringCache {
namespace {

template <class Number>
std::unordered_map<Number, std::string> texts(MaxCapacity);

template <class Number>
std::string Cached(Number val) {
    auto& cache = texts<Number>;
    if (const auto found = cache.find(val); found != cache.end()) return found->second;
    if (cache.size() >= MaxCapacity) cache.clear();
    return cache[val] = base::ToText(val);
}

}  // namespace

std::string Get(int32_t val) { return Cached(val); }
std::string Get(uint32_t val) { return Cached(val); }
std::string Get(float val) { return Cached(val); }
std::string Get(uint64_t val) { return Cached(val); }

void Reset() {
    texts<int32_t>.clear();
    texts<uint32_t>.clear();
    texts<float>.clear();
    texts<uint64_t>.clear();
}

}  // namespace lumbra::NumberStringCache
