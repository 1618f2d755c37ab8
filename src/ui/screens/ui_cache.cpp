/*
 * Holds handles in loading order and filters out dead ones on reading, so that game code run by a
 * closing may change the list in between.
 */
#include "ui/screens/ui_cache.h"

#include <algorithm>

namespace lumbra::Framework::UI {

void UICache::Add(Handle<UIBase> ui) {
    _entries = Entries();
    _entries.push_back(std::move(ui));
}

std::vector<Handle<UIBase>> UICache::Entries() const {
    std::vector<Handle<UIBase>> live;
    std::ranges::copy_if(_entries, std::back_inserter(live), &UIBase::IsLive);
    return live;
}

Handle<UIBase> UICache::Find(std::string_view name) const {
    for (const auto& entry : _entries) {
        if (UIBase::IsLive(entry) && entry->name == name) return entry;
    }
    return nullptr;
}

bool UICache::Close(const Handle<UIBase>& ui) {
    if (!UIBase::IsLive(ui)) return false;
    // Out of the list first, so game code run by ForceClose no longer finds it.
    std::erase(_entries, ui);
    ui->ForceClose();
    return true;
}

void UICache::CloseIf(const Filter& filter, Order order) {
    // Works on a copy, as closings change _entries, and checks each entry again because an earlier
    // closing may have taken it along.
    auto entries = Entries();
    if (order == Order::NewestFirst) std::ranges::reverse(entries);
    for (const auto& entry : entries) {
        if (UIBase::IsLive(entry) && filter(*entry)) Close(entry);
    }
}

void UICache::CloseAll() {
    for (const auto& entry : Entries()) Close(entry);
}

}  // namespace lumbra::Framework::UI
