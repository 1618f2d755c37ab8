// The part of TypeInfo that makes, reads and writes instances.

#include <bit>
#include <cstring>

#include "base/exception.h"
#include "base/reflection/type_info.h"

namespace base {

// ReadInteger and TryWriteInteger copy `numberSize` bytes at the start of a 64-bit value, and
// those are its low bytes only in this byte order.
static_assert(std::endian::native == std::endian::little, "Integers of any size are read through their first bytes.");

namespace {

[[noreturn]] void ThrowCannot(const TypeInfo& type, const char* verb) {
    throw InvalidOperationError("An instance of " + type.FullName() + " cannot be " + verb + ".");
}

}  // namespace

Value TypeInfo::Create() const {
    if (!CanCreate()) ThrowCannot(*this, "created");
    // Any, and a type whose `Content()` is another type, start as an absent Value instead of an
    // instance.
    if (Content() != *this || Kind() == TypeKind::Any) return {};
    return Value::Adopt(*this, _create());
}

// Gives bare storage of exactly this type, for `Write` to fill. The deleter comes from the same
// shape, so the storage is freed even when a later step throws.
std::shared_ptr<void> TypeInfo::Allocate() const {
    if (!_shape.create) ThrowCannot(*this, "created");
    return {_shape.create(), _shape.destroy};
}

Value TypeInfo::Read(const void* address) const {
    Value value;
    switch (Kind()) {
        case TypeKind::Any: return *static_cast<const Value*>(address);
        case TypeKind::Handle:
            return Value::FromObject(Element(), static_cast<const HandleBase*>(address)->GetObject());
        case TypeKind::Shared: _shape.readShared(address, value); return value;
        case TypeKind::Optional:
            // An optional visits one item or none, so an empty one leaves `value` absent.
            ForEachItem(address, [&](std::string_view, const void* item) { value = Element().Read(item); });
            return value;
        default:
            return _shape.clone ? Value::Adopt(*this, _shape.clone(address))
                                : Value::At(*this, const_cast<void*>(address));
    }
}

void TypeInfo::Write(void* address, const Value& value) const {
    const Value converted = Convert(value);
    switch (Kind()) {
        case TypeKind::Any: *static_cast<Value*>(address) = converted; break;
        case TypeKind::Handle: *static_cast<HandleBase*>(address) = HandleBase(converted.GetObject()); break;
        case TypeKind::Shared: _shape.writeShared(address, converted); break;
        case TypeKind::Optional: {
            // The new content is complete before the old one is cleared. If its allocation or
            // conversion throws, the optional keeps what it had.
            const auto content = converted.IsAbsent() ? nullptr : Element().Allocate();
            if (content) Element().Write(content.get(), converted);
            ClearItems(address);
            if (content) AddItem(address, {}, content.get());
            break;
        }
        default:
            if (!TryAssign(address, converted.AddressAs(*this))) ThrowCannot(*this, "assigned");
    }
}

bool TypeInfo::TryAssign(void* to, const void* from) const {
    if (_shape.assign) _shape.assign(to, from);
    return _shape.assign != nullptr;
}

// The order matters: wrappers hand over to their element before absence is looked at, so an absent
// value stays absent for them, while a plain type with `create` turns it into a default instance.
// Widening comes last and sees only present values of another type.
Value TypeInfo::Convert(const Value& value) const {
    if (Kind() == TypeKind::Any) return value;
    if (Content() != *this) return value.IsAbsent() ? value : Element().Convert(value);
    if (value.IsAbsent()) return _shape.create ? Create() : value;
    if (value.AddressAs(*this)) return value;
    if (Value widened = Widen(value); !widened.IsAbsent()) return widened;
    throw ArgumentError("A value of type " + value.Type()->FullName() + " cannot be converted to " + FullName() + ".");
}

Value TypeInfo::Widen(const Value& number) const {
    const TypeInfo& from = *number.Type();
    const void* address = number.AddressAs(from);
    const bool isInteger = from.Kind() == TypeKind::Integer;
    const bool isNarrowerFloat = from.Kind() == TypeKind::Float && from._shape.numberSize < _shape.numberSize;
    // A float takes any integer, even one that it must round: 16777217 becomes 16777216 in 32
    // bits. Between floats only the wider takes the narrower, so a double is refused for a float.
    if (Kind() == TypeKind::Float && (isInteger || isNarrowerFloat)) {
        Value widened = Create();
        WriteFloat(widened.AddressAs(*this), from.ReadFloat(address));
        return widened;
    }
    if (Kind() != TypeKind::Integer || !isInteger) return {};
    const auto bits = static_cast<uint64_t>(from.ReadInteger(address));
    const bool isNegative = from.IsSigned() && from.ReadInteger(address) < 0;
    const Value widened = Create();
    // Integers of any two sizes convert as long as the number fits. Negating the unsigned bits
    // gives the magnitude, 5 for -5, and works for the lowest 64-bit number too, where signed
    // negation would overflow.
    return TryWriteInteger(widened.AddressAs(*this), isNegative, isNegative ? -bits : bits) ? widened : Value();
}

int64_t TypeInfo::ReadInteger(const void* address) const {
    uint64_t bits = 0;
    std::memcpy(&bits, address, _shape.numberSize);
    // For the signed byte 0xFB, 56 bits are unused. Shifting left by 56 brings its sign bit to the
    // top, and the signed shift back copies that bit downwards, which gives -5.
    const int unused = 64 - 8 * _shape.numberSize;
    return IsSigned() ? static_cast<int64_t>(bits << unused) >> unused : static_cast<int64_t>(bits);
}

double TypeInfo::ReadFloat(const void* address) const {
    if (Kind() != TypeKind::Float) {
        const int64_t number = ReadInteger(address);
        // ReadInteger returns large unsigned 64-bit numbers as negative ones; the cast back
        // restores them before the conversion.
        return IsSigned() ? static_cast<double>(number) : static_cast<double>(static_cast<uint64_t>(number));
    }
    if (_shape.numberSize == sizeof(float)) return *static_cast<const float*>(address);
    return *static_cast<const double*>(address);
}

bool TypeInfo::TryWriteInteger(void* address, bool isNegative, uint64_t magnitude) const {
    // A signed byte shifts by 57, so `most` is 127 and `least` is 128, the magnitude of -128. An
    // unsigned byte shifts by 56 and gets 255 and 0, which refuses every negative number.
    const uint64_t most = UINT64_MAX >> (64 - 8 * _shape.numberSize + (IsSigned() ? 1 : 0));
    const uint64_t least = IsSigned() ? most + 1 : 0;
    if (magnitude > (isNegative ? least : most)) return false;
    const uint64_t bits = isNegative ? -magnitude : magnitude;
    std::memcpy(address, &bits, _shape.numberSize);
    return true;
}

void TypeInfo::WriteFloat(void* address, double number) const {
    if (_shape.numberSize == sizeof(float)) {
        *static_cast<float*>(address) = static_cast<float>(number);
    } else {
        *static_cast<double*>(address) = number;
    }
}

}  // namespace base
