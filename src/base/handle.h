#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <utility>

#include "base/object.h"

namespace base {

/// The part of a handle that does not depend on the object's type.
class HandleBase {
public:
    HandleBase() = default;
    explicit HandleBase(const Object* object);
    HandleBase(const HandleBase& other);
    HandleBase(HandleBase&& other) noexcept;
    HandleBase& operator=(HandleBase other) noexcept;
    ~HandleBase();

    /// False when nothing was assigned or the object has been destroyed.
    explicit operator bool() const { return _lifetime && !_lifetime->HasEnded(); }
    bool operator==(std::nullptr_t) const { return !*this; }
    /// Handles are equal when they were made for the same object, even after it is gone.
    bool operator==(const HandleBase& other) const { return _lifetime == other._lifetime; }
    bool operator==(const Object* object) const { return object ? _lifetime == object->GetLifetime() : !*this; }

    [[nodiscard]] Object* GetObject() const { return *this ? _lifetime->Peek() : nullptr; }
    /// Tells objects apart for as long as a handle to them exists; fit for a key.
    [[nodiscard]] const void* Identity() const { return _lifetime.get(); }
    void Reset() { *this = HandleBase(); }

protected:
    [[nodiscard]] Object* PeekObject() const { return _lifetime ? _lifetime->Peek() : nullptr; }
    [[nodiscard]] Object& RequireObject() const;

private:
    std::shared_ptr<Lifetime> _lifetime;
    std::shared_ptr<const Object> _owned;
};

/// A reference that reads as absent once its object is destroyed, and never dangles.
///
/// It shares the ownership of assets and plain objects. It never owns a scene object or a component: their scene does.
/// `T` may be incomplete where the handle is only stored.
template <class T>
class Handle : public HandleBase {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    template <std::derived_from<T> U>
    Handle(U* object) : HandleBase(object) {}
    template <std::derived_from<T> U>
    Handle(const std::shared_ptr<U>& object) : HandleBase(object.get()) {}
    template <class U>
        requires(!std::same_as<U, T> && std::derived_from<U, T>)
    Handle(const Handle<U>& other) : HandleBase(other) {}

    /// Null when absent.
    [[nodiscard]] T* Get() const { return static_cast<T*>(GetObject()); }
    /// Like `Get`, but it also gives a destroyed object whose memory is still there.
    [[nodiscard]] T* Peek() const { return static_cast<T*>(PeekObject()); }

    /// These throw NullReferenceError when absent.
    T& operator*() const { return static_cast<T&>(RequireObject()); }
    T* operator->() const { return &**this; }

    /// Absent unless the object is a `U`.
    template <class U>
    [[nodiscard]] Handle<U> As() const {
        return dynamic_cast<U*>(GetObject());
    }
};

template <class T>
Handle(T*) -> Handle<T>;
template <class T>
Handle(std::shared_ptr<T>) -> Handle<T>;

}  // namespace base

template <class T>
struct std::hash<base::Handle<T>> {
    size_t operator()(const base::Handle<T>& handle) const { return std::hash<const void*>()(handle.Identity()); }
};
