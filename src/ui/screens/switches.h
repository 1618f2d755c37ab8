#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace lumbra::Framework::UI {

/// Components that are switched together, and the enabled state of each when it was last saved. Destroyed ones are
/// passed over. A component's enable or disable step may replace the whole set.
struct Switches {
    std::vector<base::Handle<engine::Component>> components;
    std::vector<bool> saved;

    /// Takes the components with their present states.
    template <class T>
    void Assign(const std::vector<base::Handle<T>>& found) {
        components.assign(found.begin(), found.end());
        Save();
    }

    [[nodiscard]] base::Handle<engine::Component> First() const { return components.empty() ? nullptr : components[0]; }

    void Save();
    void Restore();
    void SetAll(bool enabled);
};

}  // namespace lumbra::Framework::UI
