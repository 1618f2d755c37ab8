/*
 * Ties a handle to an object's shared lifetime record, and also shares ownership of objects that
 * handles may keep.
 */
#include "base/handle.h"

#include "base/exception.h"

namespace base {

HandleBase::HandleBase(const Object* object) {
    if (!object) return;
    _lifetime = object->GetLifetime();
    if (object->IsKeptByHandles()) _owned = object->Pin();
}

HandleBase::HandleBase(const HandleBase& other) = default;
HandleBase::HandleBase(HandleBase&& other) noexcept = default;
HandleBase::~HandleBase() = default;

// The parameter is already a copy or a moved value, so a swap serves both and self-assignment too.
HandleBase& HandleBase::operator=(HandleBase other) noexcept {
    _lifetime.swap(other._lifetime);
    _owned.swap(other._owned);
    return *this;
}

Object& HandleBase::RequireObject() const {
    if (Object* object = GetObject()) return *object;
    throw NullReferenceError(_lifetime ? "The object has been destroyed." : "The object is absent.");
}

}  // namespace base
