/*
 * Gives each object a fresh lifetime record, which its destructor marks as ended and then empties.
 */
#include "base/object.h"

#include <typeinfo>

#include "base/symbols.h"

namespace base {

Object::Object() : _lifetime(std::make_shared<Lifetime>(this)) {}

Object::~Object() {
    MarkDestroyed();
    _lifetime->_object.store(nullptr, std::memory_order_release);
}

std::string Object::ToString() const { return Demangle(typeid(*this).name()); }

}  // namespace base
