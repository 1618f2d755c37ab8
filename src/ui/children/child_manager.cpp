/*
 * Keeps a pool in two lists: one holds every child, the other the hidden ones, and a child in the
 * first but not the second is in use. New takes from the hidden list and Free returns to it.
 * Switching a child off can run code that calls back into the pool, so membership is tested again
 * after such calls.
 */
#include "ui/children/child_manager.h"

#include <algorithm>

#include "engine/scene/instantiate.h"

namespace lumbra::UtilityLibs {
namespace {

using Child = ChildManager::Child;

bool Holds(const std::vector<Child>& list, const Child& child) {
    return std::find(list.begin(), list.end(), child) != list.end();
}

}  // namespace

void ChildManager::OnStart() {
    _started = true;
    // Taken before the early return, so the list is emptied even when no pool is prepared.
    const auto handedOut = std::exchange(_handedOutEarly, {});
    if (!initPoolWhenStart || !template_) return;

    DropDestroyed();
    for (int index = 0; index < poolSize; ++index) {
        // With a pool size of 5 and two children present, those two are reused and three are made.
        const Child child = index < std::ssize(children) ? children[index] : Make(template_);
        if (!child || Holds(handedOut, child)) continue;
        child->SetActive(false);
        if (IsInUse(child)) frees.push_back(child);
    }
}

Child ChildManager::New(const base::Handle<engine::SceneObject>& original) {
    if (!original) return {};
    DropDestroyed();
    Child child;
    if (frees.empty()) {
        child = Make(original);
    } else {
        child = frees.front();
        frees.erase(frees.begin());
    }
    if (!_started) _handedOutEarly.push_back(child);
    if (child) child->SetActive(true);
    return child;
}

void ChildManager::Free(Child child) {
    if (!IsInUse(child)) return;
    child->SetActive(false);
    // The child's own disable step may have freed it.
    if (IsInUse(child)) frees.push_back(child);
}

void ChildManager::FreeAll(base::Callback<void(Child)> onFree) {
    // Walks a copy, because a callback may add or remove children. The second test below covers a
    // callback that frees the child itself.
    for (const Child& child : std::vector(children)) {
        if (child) child->SetActive(false);
        if (IsInUse(child)) onFree(child);
        if (IsInUse(child)) frees.push_back(child);
    }
}

void ChildManager::DestroyAll() {
    for (std::vector<Child>* list : {&frees, &children}) {
        // Each list is emptied before its children are touched, so callbacks cannot alter the list
        // being walked.
        for (const Child& child : std::exchange(*list, {})) {
            if (child) child->SetActive(false);
            engine::Destroy(child);
        }
    }
}

Child ChildManager::Make(const base::Handle<engine::SceneObject>& original) {
    return children.emplace_back(
        engine::Instantiate(original, childrenRoot ? &childrenRoot->GetTransform() : &GetTransform()));
}

bool ChildManager::IsInUse(const Child& child) const { return child && Holds(children, child) && !Holds(frees, child); }

void ChildManager::DropDestroyed() {
    std::erase(children, nullptr);
    std::erase(frees, nullptr);
}

}  // namespace lumbra::UtilityLibs
