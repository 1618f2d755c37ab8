/*
 * Records and changes the enabled states of a component list by position; the loops that call
 * SetEnabled read the sizes anew on each pass, because that call may replace the lists.
 */
#include "ui/screens/switches.h"

namespace lumbra::Framework::UI {

void Switches::Save() {
    saved.clear();
    for (const auto& component : components) saved.push_back(component && component->IsEnabled());
}

void Switches::Restore() {
    for (size_t i = 0; i < components.size() && i < saved.size(); ++i) {
        if (components[i]) components[i]->SetEnabled(saved[i]);
    }
}

void Switches::SetAll(bool enabled) {
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i]) components[i]->SetEnabled(enabled);
    }
}

}  // namespace lumbra::Framework::UI
