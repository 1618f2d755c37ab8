#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/callback.h"
#include "base/handle.h"
#include "base/reflection/shape.h"

namespace base {

/// A value of any type, or none.
///
/// Numbers, texts, lists and structures are copied in, and copies of a value share that one copy. An `Object` is held
/// by a handle, so the value turns absent when the object is destroyed. A shared pointer is shared; any other pointer
/// is only borrowed. An optional is held as its content, and a lambda or function without arguments and
/// result as a `Callback<void()>`.
class Value {
public:
    Value();
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(Value other) noexcept;
    ~Value();

    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, Value>)
    Value(T&& value) : Value(From<std::decay_t<T>>(std::forward<T>(value))) {}

    /// Refers to the `type` at `address`, which `owner` or the caller keeps alive.
    [[nodiscard]] static Value At(const TypeInfo& type, void* address, std::shared_ptr<const void> owner = {});

    [[nodiscard]] bool IsAbsent() const { return !_data && !_object; }
    /// The run-time type; null when absent.
    [[nodiscard]] const TypeInfo* Type() const;
    /// Throws NullReferenceError when absent.
    [[nodiscard]] const TypeInfo& RequireType() const;

    /// Whether it is a `T` or derives from one. Numbers are not converted, and an absent value is nothing.
    template <class T>
    [[nodiscard]] bool Is() const {
        if constexpr (std::is_same_v<T, Value>) {
            return !IsAbsent();
        } else if constexpr (detail::kIsA<T, std::optional>) {
            return Is<typename T::value_type>();
        } else if constexpr (std::is_pointer_v<T> || detail::kIsA<T, Handle> || detail::kIsA<T, std::shared_ptr>) {
            return Is<std::remove_cvref_t<decltype(*std::declval<T>())>>();
        } else {
            return TryGet<T>() != nullptr;
        }
    }

    /// Null unless it is a `T` or derives from one.
    template <class T>
    [[nodiscard]] T* TryGet() const {
        return static_cast<T*>(AddressAs(TypeOf<std::remove_const_t<T>>()));
    }

    /// Throws InvalidCastError for another type. An absent value gives an empty handle, pointer or optional, and
    /// NullReferenceError for anything else.
    template <class T>
    [[nodiscard]] T As() const;

    /// Null unless it is a living `Object`.
    [[nodiscard]] Object* GetObject() const { return _object.GetObject(); }
    /// Where the part of type `type` lies; null when there is none.
    [[nodiscard]] void* AddressAs(const TypeInfo& type) const;
    /// Like `AddressAs`, but it throws as `As` does.
    [[nodiscard]] void* Require(const TypeInfo& type) const;

    /// The items of a list of any item type; absent for anything else.
    [[nodiscard]] std::optional<std::vector<Value>> Items() const;

    /// What `ToText` gives for the content. Empty when absent; the type's name
    /// when it has no text form.
    [[nodiscard]] std::string ToString(std::string_view style = {}) const;

    /// The same object, or equal contents of the same type.
    [[nodiscard]] bool Equals(const Value& other) const;
    template <std::same_as<Value> Self>
    friend bool operator==(const Self& a, const Value& b) {
        return a.Equals(b);
    }

private:
    friend class TypeInfo;

    template <class T, class Given>
    static Value From(Given&& value);
    template <class T>
    static Value FromPointer(T* pointer, std::shared_ptr<const void> owner);

    static Value FromText(const char* text);
    static Value FromObject(const TypeInfo& declared, const Object* object, std::shared_ptr<const void> owner = {});
    static Value FromDerived(Value declared, const std::type_info& actual, const void* whole);
    /// Takes ownership of `address`, made by `new`.
    static Value Adopt(const TypeInfo& type, void* address);
    [[nodiscard]] std::shared_ptr<const void> Owner() const;

    const TypeInfo* _type = nullptr;
    std::shared_ptr<void> _data;
    HandleBase _object;
    std::shared_ptr<const void> _objectOwner;
};

using Values = std::vector<Value>;

extern template const TypeInfo& TypeOf<Value>();
extern template const TypeInfo& TypeOf<Values>();

template <class T, class Given>
Value Value::From([[maybe_unused]] Given&& value) {
    if constexpr (std::is_null_pointer_v<T> || std::is_same_v<T, std::nullopt_t>) {
        return {};
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        return FromText(value);
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        return Adopt(TypeOf<std::string>(), new std::string(value));
    } else if constexpr (!std::is_base_of_v<CallbackBase, T> && requires(T& action) {
                             { action() } -> std::same_as<void>;
                         }) {
        return Callback<void()>(std::forward<Given>(value));
    } else if constexpr (detail::kIsA<T, std::optional>) {
        return value ? Value(*std::forward<Given>(value)) : Value();
    } else if constexpr (detail::kIsA<T, Handle>) {
        return FromPointer(value.Get(), {});
    } else if constexpr (detail::kIsA<T, std::shared_ptr>) {
        return FromPointer(value.get(), value);
    } else if constexpr (std::is_pointer_v<T> && std::is_class_v<std::remove_pointer_t<T>>) {
        return FromPointer(value, {});
    } else if constexpr (detail::IsObject<T> && std::is_lvalue_reference_v<Given>) {
        return FromPointer(&value, {});
    } else if constexpr (detail::IsObject<T>) {
        return Value(std::make_shared<T>(std::forward<Given>(value)));
    } else {
        return Adopt(TypeOf<T>(), new T(std::forward<Given>(value)));
    }
}

template <class T>
Value Value::FromPointer(T* pointer, std::shared_ptr<const void> owner) {
    using Plain = std::remove_const_t<T>;
    if (!pointer) return {};
    if constexpr (detail::IsObject<Plain>) {
        return FromObject(TypeOf<Plain>(), pointer, std::move(owner));
    } else if constexpr (std::is_polymorphic_v<Plain>) {
        if (const auto* object = dynamic_cast<const Object*>(pointer)) {
            return FromObject(TypeOf<Plain>(), object, std::move(owner));
        }
        return FromDerived(At(TypeOf<Plain>(), const_cast<Plain*>(pointer), std::move(owner)), typeid(*pointer),
                           dynamic_cast<const void*>(pointer));
    } else {
        return At(TypeOf<Plain>(), const_cast<Plain*>(pointer), std::move(owner));
    }
}

template <class T>
T Value::As() const {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Plain, Value>) {
        return *this;
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        return As<const std::string&>();
    } else if constexpr (detail::kIsA<T, std::optional>) {
        return IsAbsent() ? T() : T(As<typename T::value_type>());
    } else if constexpr (detail::kIsA<T, Handle>) {
        return As<typename detail::HandleTarget<T>::Type*>();
    } else if constexpr (detail::kIsA<T, std::shared_ptr>) {
        return IsAbsent() ? T() : T(Owner(), As<typename T::element_type*>());
    } else if constexpr (std::is_pointer_v<T> && !std::is_function_v<std::remove_pointer_t<T>>) {
        return IsAbsent() ? nullptr : static_cast<T>(Require(TypeOf<std::remove_cv_t<std::remove_pointer_t<T>>>()));
    } else {
        return *static_cast<Plain*>(Require(TypeOf<Plain>()));
    }
}

template <class T>
void detail::Thunks<T>::ReadShared(const void* pointer, Value& value) {
    value = At(pointer);
}

template <class T>
void detail::Thunks<T>::WriteShared(void* pointer, const Value& value) {
    *static_cast<T*>(pointer) = value.As<T>();
}

}  // namespace base
