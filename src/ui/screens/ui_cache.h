#pragma once

#include <string_view>
#include <vector>

#include "ui/screens/ui_base.h"

namespace lumbra::Framework::UI {

/// The loaded screens, or the loaded dialogs, in the order of their loading. One that is no longer live is no longer in
/// it. Closing an entry runs the game's code, which may close or add others.
class UICache {
public:
    using Filter = Callback<bool(const UIBase&)>;
    enum class Order { OldestFirst, NewestFirst };

    void Add(Handle<UIBase> ui);
    [[nodiscard]] std::vector<Handle<UIBase>> Entries() const;
    /// The first of that name.
    [[nodiscard]] Handle<UIBase> Find(std::string_view name) const;

    /// Takes it out, then hides and destroys it. False when it was not live.
    bool Close(const Handle<UIBase>& ui);
    void CloseIf(const Filter& filter, Order order = Order::OldestFirst);
    void CloseAll();

private:
    std::vector<Handle<UIBase>> _entries;
};

}  // namespace lumbra::Framework::UI
