/*
 * Walks the dependency map of a set of bundles and registers the manifest type under its entry
 * name.
 */
#include "engine/bundles/bundle_index.h"

#include <set>

#include "base/reflection/type_builder.h"

namespace engine {

std::vector<std::string> BundleIndex::AllDependencies(const std::string& bundle) const {
    std::vector<std::string> found{bundle};
    std::set<std::string> seen{bundle};
    // Breadth first: `found` is both result and queue. It grows during the loop, which would
    // invalidate iterators. If A needs B and C, and B needs D and A, it becomes A, B, C, D; `seen`
    // stops the way back to A.
    for (size_t next = 0; next < found.size(); ++next) {
        const auto direct = dependencies.find(found[next]);
        if (direct == dependencies.end()) continue;
        for (const std::string& name : direct->second) {
            if (seen.insert(name).second) found.push_back(name);
        }
    }
    found.erase(found.begin());
    return found;
}

void BundleIndex::Reflect(base::TypeBuilder<BundleIndex>& type) {
    type.Base<Object>().Field<&BundleIndex::dependencies>("dependencies");
}

void RegisterBundleTypes() { base::Register<BundleIndex>(BundleIndex::kEntryName); }

}  // namespace engine
