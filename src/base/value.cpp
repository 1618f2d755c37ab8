/*
 * Holds a value of a type known at run time, in one of two forms: an address in _data with its
 * TypeInfo, or a handle to an Object with an optional owner. At and Adopt choose the form by
 * whether the type converts to Object. Type, AddressAs and ToString look for an object first and
 * fall back to the data; with neither, the value is absent. Text and equality then branch on the
 * kind of type.
 */
#include "base/value.h"

#include <algorithm>

#include "base/exception.h"
#include "base/reflection/type_info.h"
#include "base/text/format.h"

namespace base {
namespace {

std::string NumberText(const TypeInfo& type, const void* address, std::string_view style) {
    // A float keeps its own type here: widened to double, 0.1f would be 0.10000000149011612.
    if (type == TypeOf<float>()) return ToText(*static_cast<const float*>(address), style);
    if (type == TypeOf<int>()) return ToText(*static_cast<const int*>(address), style);
    if (type.Kind() == TypeKind::Float) return ToText(type.ReadFloat(address), style);
    const int64_t number = type.ReadInteger(address);
    // An unsigned number above the int64_t range is negative in `number`; the cast restores it, so
    // -1 becomes 2^64 - 1 again.
    return type.IsSigned() ? ToText(number, style) : ToText(static_cast<uint64_t>(number), style);
}

std::string EnumerationText(const TypeInfo& type, const void* address) {
    const auto& members = type.Enumerators();
    // When two enumerators share a value, the first one's name is used. A value without a name is
    // written as a number.
    const auto found = std::ranges::find(members, type.ReadInteger(address), &Enumerator::value);
    return found != members.end() ? found->name : NumberText(type, address, {});
}

// Compares keys and items pairwise in the order in which the containers yield them, so equal items
// in another order do not match.
bool HaveEqualItems(const TypeInfo& type, const void* a, const void* b) {
    const auto entriesOf = [&](const void* container) {
        std::vector<std::pair<std::string, Value>> entries;
        type.ForEachItem(container, [&](std::string_view key, const void* item) {
            entries.emplace_back(key, type.Element().Read(item));
        });
        return entries;
    };
    return entriesOf(a) == entriesOf(b);
}

}  // namespace

Value::Value() = default;
Value::Value(const Value& other) = default;
Value::Value(Value&& other) noexcept = default;
Value::~Value() = default;

// The parameter is already a copy or a moved value, so swapping suffices and assigning a value to
// itself does no harm. The old contents are released with `other`.
Value& Value::operator=(Value other) noexcept {
    _type = other._type;
    _data.swap(other._data);
    std::swap(_object, other._object);
    _objectOwner.swap(other._objectOwner);
    return *this;
}

Value Value::At(const TypeInfo& type, void* address, std::shared_ptr<const void> owner) {
    if (type._toObject) return FromObject(type, type._toObject(address), std::move(owner));
    Value value;
    value._type = &type;
    // This shared_ptr points at the address but shares the owner's lifetime, so a member can keep
    // its whole alive. With an empty owner nothing is kept alive, and the caller must see to it.
    value._data = std::shared_ptr<void>(owner, address);
    return value;
}

// A null pointer gives an absent value, which is not the same as empty text.
Value Value::FromText(const char* text) { return text ? Value(std::string_view(text)) : Value(); }

Value Value::FromObject(const TypeInfo& declared, const Object* object, std::shared_ptr<const void> owner) {
    Value value;
    // The declared type is stored even if the object is of a derived one; Type looks up the actual
    // type when asked.
    value._type = &declared;
    value._object = HandleBase(object);
    value._objectOwner = std::move(owner);
    return value;
}

// Narrows a value to its actual type. If that type is not found, or is not a kind of the declared
// one, the value comes back unchanged. Otherwise the new value points at the whole and shares the
// ownership of the old one's data.
Value Value::FromDerived(Value declared, const std::type_info& actual, const void* whole) {
    const TypeInfo* type = FindType(actual);
    if (!type || !type->IsA(*declared._type)) return declared;
    return At(*type, const_cast<void*>(whole), declared._data);
}

// Takes ownership of the address, so the caller must not free it. An Object is deleted through its
// base pointer, with the same shared_ptr serving as owner; other data is destroyed by the function
// in the type's shape.
Value Value::Adopt(const TypeInfo& type, void* address) {
    if (type._toObject) {
        const std::shared_ptr<Object> object(type._toObject(address));
        return FromObject(type, object.get(), object);
    }
    Value value;
    value._type = &type;
    value._data = std::shared_ptr<void>(address, type._shape.destroy);
    return value;
}

// The value must not be absent, because the last choice calls Pin on the object.
std::shared_ptr<const void> Value::Owner() const {
    if (_data) return _data;
    return _objectOwner ? _objectOwner : GetObject()->Pin();
}

const TypeInfo* Value::Type() const {
    if (const Object* object = GetObject()) {
        // When the declared type is already the exact one, this comparison spares the lookup.
        if (typeid(*object) == _type->Id()) return _type;
        return &TypeOfObject(*object);
    }
    return _data ? _type : nullptr;
}

const TypeInfo& Value::RequireType() const {
    if (const TypeInfo* type = Type()) return *type;
    throw NullReferenceError("The value is absent.");
}

// Null means that the value is absent or cannot be seen as this type; Require tells the two apart.
// An object goes straight to a type that converts from Object. In other cases the address is first
// taken as the value's own type and then cast from there.
void* Value::AddressAs(const TypeInfo& type) const {
    if (Object* object = GetObject(); object && type._shape.fromObject) return type._shape.fromObject(object);
    const TypeInfo* own = Type();
    if (!own) return nullptr;
    return own->Cast(_data ? _data.get() : own->_shape.fromObject(GetObject()), type);
}

void* Value::Require(const TypeInfo& type) const {
    if (void* address = AddressAs(type)) return address;
    // Absence is tested first, since the next message needs a type to name.
    if (IsAbsent()) throw NullReferenceError("A value of type " + type.FullName() + " is needed, but there is none.");
    throw InvalidCastError("A value of type " + Type()->FullName() + " is not a " + type.FullName() + ".");
}

std::optional<Values> Value::Items() const {
    // An empty list gives an empty result, while a map, an object or an absent value gives none.
    if (!_data || _type->Kind() != TypeKind::List) return std::nullopt;
    Values items;
    _type->ForEachItem(_data.get(),
                       [&](std::string_view, const void* item) { items.push_back(_type->Element().Read(item)); });
    return items;
}

std::string Value::ToString(std::string_view style) const {
    // The style has no effect on an object, nor on booleans, characters, enumerations and text
    // below.
    if (const Object* object = GetObject()) return object->ToString();
    if (!_data) return {};
    const void* address = _data.get();
    switch (_type->Kind()) {
        case TypeKind::Boolean: return ToText(*static_cast<const bool*>(address));
        case TypeKind::Character: return {*static_cast<const char*>(address)};
        case TypeKind::Integer:
        case TypeKind::Float: return NumberText(*_type, address, style);
        case TypeKind::Enumeration: return EnumerationText(*_type, address);
        case TypeKind::Text: return *static_cast<const std::string*>(address);
        default: return _type->_shape.text ? _type->_shape.text(address, style) : _type->FullName();
    }
}

bool Value::Equals(const Value& other) const {
    // Without data on both sides, values are equal when they refer to the same object, and two
    // absent ones are equal too. Objects are thus compared by identity, not by content.
    if (!_data || !other._data) return !_data && !other._data && GetObject() == other.GetObject();
    // Types must match exactly: an int of 1 does not equal an int64_t of 1.
    if (_type != other._type) return false;
    const void* a = _data.get();
    const void* b = other._data.get();
    // The same storage equals itself even when it holds NaN, which the comparison of floats below
    // would deny.
    if (a == b) return true;
    switch (_type->Kind()) {
        case TypeKind::Boolean:
        case TypeKind::Character:
        case TypeKind::Integer:
        case TypeKind::Enumeration: return _type->ReadInteger(a) == _type->ReadInteger(b);
        case TypeKind::Float: return _type->ReadFloat(a) == _type->ReadFloat(b);
        case TypeKind::Text: return *static_cast<const std::string*>(a) == *static_cast<const std::string*>(b);
        case TypeKind::List:
        case TypeKind::Map: return HaveEqualItems(*_type, a, b);
        // A type without an equality function is equal only at the same address, which was settled
        // above.
        default: return _type->_shape.equal && _type->_shape.equal(a, b);
    }
}

// These explicit instantiations place the code for common types in this translation unit, where
// other units can link to it.
template const TypeInfo& TypeOf<bool>();
template const TypeInfo& TypeOf<int>();
template const TypeInfo& TypeOf<int64_t>();
template const TypeInfo& TypeOf<float>();
template const TypeInfo& TypeOf<double>();
template const TypeInfo& TypeOf<std::string>();
template const TypeInfo& TypeOf<std::optional<std::string>>();
template const TypeInfo& TypeOf<std::vector<int>>();
template const TypeInfo& TypeOf<std::vector<std::string>>();
template const TypeInfo& TypeOf<Value>();
template const TypeInfo& TypeOf<Values>();

}  // namespace base
