#pragma once

#include <array>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/enum_names.h"
#include "base/handle.h"
#include "base/reflection/fwd.h"

namespace engine {

using base::Handle;

enum class HideFlags { None = 0, HideInHierarchy = 1 };
ENUM_NAMES(HideFlags, None, HideInHierarchy)

/// Anything that the engine can name, list and destroy: assets, scene objects and components. Main thread only.
class Object : public base::Object {
public:
    explicit Object(std::string name = {});
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() override;

    static void Reflect(base::TypeBuilder<Object>& type);

    [[nodiscard]] virtual const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    /// No two objects of a run have the same.
    [[nodiscard]] int InstanceNumber() const { return _instanceNumber; }

    [[nodiscard]] HideFlags GetHideFlags() const { return _hideFlags; }
    void SetHideFlags(HideFlags flags) { _hideFlags = flags; }

    /// "Name (Type)"
    [[nodiscard]] std::string ToString() const override;

protected:
    /// Ends the object. An asset with much to free overrides this, and calls it too.
    virtual void TearDown() { MarkDestroyed(); }

private:
    friend void DestroyImmediate(const Handle<Object>& object);

    std::string _name;
    int _instanceNumber;
    HideFlags _hideFlags = HideFlags::None;
};

/// Destroys `object` at the end of this frame, or of the first frame that lies `delay` scaled seconds ahead.
/// An object that is absent by then is passed over.
void Destroy(const Handle<Object>& object, float delay = 0);

/// Destroys `object` now, if it is there. A scene object or component keeps its memory to the end of the frame.
void DestroyImmediate(const Handle<Object>& object);

namespace detail {

std::vector<Handle<Object>> LoadedObjects(bool (*matches)(const Object&));

/// Whether `object` is a `T`. The answer depends on the object's class alone, so the last few classes asked about are
/// remembered by their type information, which stays in place while the process runs (no module is ever unloaded): a
/// cast that fails compares the names of the classes on its way, and the searches of a scene ask in every frame.
template <class T, class Root>
bool IsA(const Root& object) {
    struct Known {
        const std::type_info* type = nullptr;
        bool isA = false;
    };
    thread_local std::array<Known, 16> known;
    thread_local size_t oldest = 0;
    const std::type_info* type = &typeid(object);
    for (const Known& entry : known) {
        if (entry.type == type) return entry.isA;
    }
    const bool isA = dynamic_cast<const T*>(&object) != nullptr;
    known[oldest] = {type, isA};
    oldest = (oldest + 1) % known.size();
    return isA;
}

template <class T, class Root>
std::vector<Handle<T>> DownCast(const std::vector<Handle<Root>>& objects) {
    std::vector<Handle<T>> cast;
    for (const auto& object : objects) cast.emplace_back(static_cast<T*>(object.Get()));
    return cast;
}

}  // namespace detail

/// Every `T` that is not destroyed, oldest first: inactive objects and templates too.
template <class T>
[[nodiscard]] std::vector<Handle<T>> LoadedObjects() {
    return detail::DownCast<T>(detail::LoadedObjects(&detail::IsA<T, Object>));
}

}  // namespace engine
