/*
 * Describes a C++ type as a Shape, a constant record of its kind and of plain functions that work
 * on it through `void*`. MakeShape tests the type in a fixed order, where the first match decides
 * the kind, and points the shape at those functions of Thunks that the type supports. TypeOf
 * builds the shape at compile time, interns it on first use and then returns the same entry.
 * Elements are named by a getter instead of an entry, so a type may contain itself, and its
 * element is interned only when asked for.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "base/enum_names.h"
#include "base/handle.h"
#include "base/reflection/fwd.h"
#include "base/text/format.h"

namespace base {

enum class TypeKind : uint8_t {
    Boolean,
    Character,
    Integer,
    Float,
    Enumeration,
    Text,
    Optional,
    List,
    Map,     ///< Keyed by text.
    Handle,  ///< `Handle<T>`
    Shared,  ///< `std::shared_ptr<T>`
    Any,     ///< `Value`
    Class,
};

struct Enumerator {
    std::string name;
    int64_t value = 0;
};

/// The table's entry for a type. Every type has one, registered or not, and it is never freed. Any thread.
template <class T>
const TypeInfo& TypeOf();

namespace detail {

using TypeGetter = const TypeInfo& (*)();

class ItemVisitor {
public:
    virtual void Visit(std::string_view key, const void* item) = 0;

protected:
    // Protected, so a visitor cannot be deleted through this base and needs no virtual destructor.
    ~ItemVisitor() = default;
};

/// What the compiler knows of a type, as plain functions. One that makes no sense for the type is null.
struct Shape {
    const std::type_info* id = nullptr;
    TypeKind kind = TypeKind::Class;
    // In bytes, and zero for what is not a number. Booleans, characters and enumerations have a
    // size too.
    uint8_t numberSize = 0;
    bool isSigned = false;
    bool isObject = false;
    /// What a container holds or a reference points to; an enumeration's underlying type.
    TypeGetter element = nullptr;

    // What `create` and `clone` return comes from `new` and belongs to the caller, who frees it
    // with `destroy` of the same shape.
    void* (*create)() = nullptr;
    void* (*clone)(const void*) = nullptr;
    void (*destroy)(void*) = nullptr;
    void (*assign)(void* to, const void* from) = nullptr;
    bool (*equal)(const void*, const void*) = nullptr;
    std::string (*text)(const void*, std::string_view style) = nullptr;
    void* (*fromObject)(Object*) = nullptr;
    void (*enumerators)(std::vector<Enumerator>&) = nullptr;

    void (*visitItems)(const void*, ItemVisitor&) = nullptr;
    void (*clear)(void*) = nullptr;
    // Moves the content out of `movedItem`, which the caller still has to destroy. Only maps use
    // the key.
    void (*add)(void*, std::string_view key, void* movedItem) = nullptr;

    void (*readShared)(const void*, Value&) = nullptr;
    void (*writeShared)(void*, const Value&) = nullptr;
};

TypeInfo& Intern(const Shape& shape);

template <class T, template <class...> class Template>
inline constexpr bool kIsA = false;
// Matches the template itself, as in `std::vector<int>` for `std::vector`. A class derived from it
// does not match.
template <template <class...> class Template, class... Args>
inline constexpr bool kIsA<Template<Args...>, Template> = true;

template <class T>
concept IsObject = std::is_class_v<T> && std::is_base_of_v<Object, T>;

template <class T>
concept IsTextMap = std::is_same_v<typename T::key_type, std::string> && requires { typename T::mapped_type; };

// Told by its members, so that no JSON type has to be named here.
template <class T>
concept IsJson = requires(const T& json) {
    json.dump();
    typename T::error_handler_t;
};

template <class T>
concept HasText = requires(const T& value) { value.ToString(); } || requires(const T& value) {
    value.ToString(std::string_view());
} || requires(const T& value) { ToString(value); };

// The standard containers claim `==` whatever they hold, and fail only when it is used.
template <class T>
concept IsWrapper = requires { typename T::value_type; } || requires { typename T::first_type; };

/// The functions that a shape points to. Only those that it names are ever compiled.
template <class T>
struct Thunks {
    static const T& At(const void* address) { return *static_cast<const T*>(address); }

    static void* Create() { return new T(); }
    static void* Clone(const void* from) { return new T(At(from)); }
    static void Destroy(void* value) { delete static_cast<T*>(value); }
    static void Assign(void* to, const void* from) { *static_cast<T*>(to) = At(from); }
    static bool Equal(const void* a, const void* b) { return At(a) == At(b); }
    // Gives null when the object is not a `T`. Otherwise the cast also adjusts the address, which
    // may differ from that of the Object part under multiple inheritance.
    static void* FromObject(Object* object) { return dynamic_cast<T*>(object); }
    static void Clear(void* container) { *static_cast<T*>(container) = T(); }
    static void ReadShared(const void* pointer, Value& value);
    static void WriteShared(void* pointer, const Value& value);

    static std::string Text(const void* value, [[maybe_unused]] std::string_view style) {
        if constexpr (IsJson<T>) {
            // A JSON string gives its bare content without quotes, and null gives empty text.
            if (At(value).is_string()) return At(value).template get<std::string>();
            return At(value).is_null() ? "" : At(value).dump(-1, ' ', false, T::error_handler_t::replace);
        } else {
            return ToText(At(value), style);
        }
    }

    static void Enumerators(std::vector<Enumerator>& list) {
        for (const auto& [name, value] : kEnumNames<T>) {
            list.push_back({std::string(name), static_cast<int64_t>(value)});
        }
    }

    static void VisitItems(const void* container, ItemVisitor& visitor) {
        if constexpr (kIsA<T, std::optional>) {
            if (At(container)) visitor.Visit({}, std::addressof(*At(container)));
        } else if constexpr (IsTextMap<T>) {
            for (const auto& entry : At(container)) visitor.Visit(entry.first, std::addressof(entry.second));
        } else {
            // Naming the type instead of using `auto` matters for `std::vector<bool>`, whose
            // iterator gives a proxy. Here that becomes a temporary bool, so its address is valid
            // only during the visit.
            for (const typename T::value_type& item : At(container)) visitor.Visit({}, std::addressof(item));
        }
    }

    static void Add(void* address, [[maybe_unused]] std::string_view key, void* item) {
        T& container = *static_cast<T*>(address);
        if constexpr (kIsA<T, std::optional>) {
            container.emplace(std::move(*static_cast<typename T::value_type*>(item)));
        } else if constexpr (IsTextMap<T>) {
            // A key that is already there gets the new value, so the last of several duplicates
            // wins.
            container.insert_or_assign(std::string(key), std::move(*static_cast<typename T::mapped_type*>(item)));
        } else {
            container.push_back(std::move(*static_cast<typename T::value_type*>(item)));
        }
    }
};

template <class T>
struct HandleTarget;
template <class T>
struct HandleTarget<Handle<T>> {
    using Type = T;
};

// `kCopies` lets the caller rule out copying where the type's own traits cannot be relied on.
// `create` stays null without a default constructor.
template <class T, bool kCopies>
constexpr void SetLifeCycle(Shape& shape) {
    shape.destroy = &Thunks<T>::Destroy;
    if constexpr (std::is_default_constructible_v<T>) shape.create = &Thunks<T>::Create;
    if constexpr (kCopies && std::is_copy_constructible_v<T>) shape.clone = &Thunks<T>::Clone;
    if constexpr (kCopies && std::is_copy_assignable_v<T>) shape.assign = &Thunks<T>::Assign;
}

template <class T, class Item>
constexpr void SetContainer(Shape& shape, TypeKind kind) {
    // A `std::vector<std::unique_ptr<int>>` claims to be copyable, but its copy does not compile.
    // So the item is asked, and such a container gets neither `clone` nor `assign`.
    SetLifeCycle<T, std::is_copy_constructible_v<Item> && std::is_copy_assignable_v<Item>>(shape);
    shape.kind = kind;
    shape.element = &TypeOf<Item>;
    shape.visitItems = &Thunks<T>::VisitItems;
    shape.clear = &Thunks<T>::Clear;
    shape.add = &Thunks<T>::Add;
}

template <class T>
constexpr void SetNumber(Shape& shape) {
    // Boolean and character come first because both count as integral. `signed char` and `unsigned
    // char` are not `char` and end up as integers.
    shape.kind = std::is_same_v<T, bool>       ? TypeKind::Boolean
                 : std::is_same_v<T, char>     ? TypeKind::Character
                 : std::is_floating_point_v<T> ? TypeKind::Float
                                               : TypeKind::Integer;
    shape.numberSize = sizeof(T);
    shape.isSigned = std::is_signed_v<T>;
}

template <class T>
constexpr void SetClass(Shape& shape) {
    if constexpr (std::is_polymorphic_v<T>) {
        shape.fromObject = &Thunks<T>::FromObject;
        // Deleting through a base without a virtual destructor is undefined when the object is of
        // a derived class. Such a class gets no life cycle unless it is final.
        if constexpr (std::has_virtual_destructor_v<T> || std::is_final_v<T>) SetLifeCycle<T, true>(shape);
    } else if constexpr (std::is_destructible_v<T>) {
        SetLifeCycle<T, true>(shape);
    }
    if constexpr (IsJson<T> || HasText<T>) shape.text = &Thunks<T>::Text;
    // Wrappers are left out because their `==` may fail to compile for what they hold. JSON has a
    // `value_type` as well but can be compared, so it is let in by name of the concept.
    if constexpr (IsJson<T> || !IsWrapper<T>) {
        if constexpr (requires(const T& value) { value == value; }) shape.equal = &Thunks<T>::Equal;
    }
}

template <class T>
consteval Shape MakeShape() {
    Shape shape{.id = &typeid(T)};
    // Tested first, so an Object stays a class whatever else it resembles. It gets no life cycle
    // here: its `create` is set through `SetObjectFunctions`, and with `assign` null `TryAssign`
    // refuses it.
    if constexpr (IsObject<T>) {
        shape.isObject = true;
        shape.fromObject = &Thunks<T>::FromObject;
    } else if constexpr (kIsA<T, Handle>) {
        shape.kind = TypeKind::Handle;
        shape.element = &TypeOf<typename HandleTarget<T>::Type>;
        // The functions work on the base class, so handles of different targets share them and the
        // target may be incomplete. This relies on `Handle<T>` adding no fields of its own.
        SetLifeCycle<HandleBase, true>(shape);
    } else if constexpr (std::is_arithmetic_v<T>) {
        SetNumber<T>(shape);
        SetLifeCycle<T, true>(shape);
    } else if constexpr (std::is_enum_v<T>) {
        SetNumber<std::underlying_type_t<T>>(shape);
        SetLifeCycle<T, true>(shape);
        // Has to follow `SetNumber`, which sets the size and sign that are wanted here but also
        // the kind of the underlying type.
        shape.kind = TypeKind::Enumeration;
        shape.element = &TypeOf<std::underlying_type_t<T>>;
        if constexpr (NamedEnum<T>) shape.enumerators = &Thunks<T>::Enumerators;
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Value>) {
        shape.kind = std::is_same_v<T, Value> ? TypeKind::Any : TypeKind::Text;
        SetLifeCycle<T, true>(shape);
    } else if constexpr (kIsA<T, std::shared_ptr>) {
        shape.kind = TypeKind::Shared;
        // Without the const, pointers to `T` and to `const T` have the same element type.
        shape.element = &TypeOf<std::remove_const_t<typename T::element_type>>;
        shape.readShared = &Thunks<T>::ReadShared;
        shape.writeShared = &Thunks<T>::WriteShared;
        SetLifeCycle<T, true>(shape);
    } else if constexpr (kIsA<T, std::optional>) {
        SetContainer<T, typename T::value_type>(shape, TypeKind::Optional);
    } else if constexpr (kIsA<T, std::vector>) {
        SetContainer<T, typename T::value_type>(shape, TypeKind::List);
    } else if constexpr (IsTextMap<T>) {
        SetContainer<T, typename T::mapped_type>(shape, TypeKind::Map);
    } else {
        SetClass<T>(shape);
    }
    return shape;
}

}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    // `const int` and `int` give equal shapes with the same `id`, and so share one entry.
    static constexpr detail::Shape kShape = detail::MakeShape<std::remove_cv_t<T>>();
    // A local static is initialised once even when threads race for it, so later calls do not lock
    // the registry.
    static const TypeInfo& type = detail::Intern(kShape);
    return type;
}

// Files that include this header do not instantiate these common types themselves; one source file
// has to define each of them.
extern template const TypeInfo& TypeOf<bool>();
extern template const TypeInfo& TypeOf<int>();
extern template const TypeInfo& TypeOf<int64_t>();
extern template const TypeInfo& TypeOf<float>();
extern template const TypeInfo& TypeOf<double>();
extern template const TypeInfo& TypeOf<std::string>();
extern template const TypeInfo& TypeOf<std::optional<std::string>>();
extern template const TypeInfo& TypeOf<std::vector<int>>();
extern template const TypeInfo& TypeOf<std::vector<std::string>>();

}  // namespace base
