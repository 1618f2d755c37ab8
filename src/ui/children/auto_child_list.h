#pragma once

#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text/text.h"

namespace lumbra::UtilityLibs {

/// Collects, at its start, the `T` of each direct child. A child without one leaves an absent entry.
template <class T>
class AutoChildList : public engine::Component {
public:
    std::vector<base::Handle<T>> Childs;
    bool Auto = true;

    static void Reflect(base::TypeBuilder<AutoChildList>& type) {
        type.template Base<engine::Component>()
            .template Field<&AutoChildList::Childs>("Childs")
            .template Field<&AutoChildList::Auto>("Auto");
    }

protected:
    void OnStart() override {
        if (!Auto) return;
        for (const auto& child : GetTransform().Children()) {
            Childs.push_back(child->template FindComponent<T>());
        }
    }
};

using AutoImageChildList = AutoChildList<engine::ui::Image>;
using AutoTextChildList = AutoChildList<engine::ui::Text>;

}  // namespace lumbra::UtilityLibs
