#pragma once

#include <initializer_list>
#include <utility>

#include "base/reflection/members.h"

namespace base {
namespace detail {

/// Fills one entry of the table. All that need not be a template is here.
class TypeEditor {
public:
    explicit TypeEditor(const TypeInfo& type) : _type(const_cast<TypeInfo&>(type)) {}

    /// False when the type already has a name. Throws ArgumentError when another type has this one.
    bool Begin(const char* fullName);
    void SetObjectFunctions(void* (*create)(), Object* (*toObject)(void*));
    void SetAfterLoad(void (*hook)(void*));
    void AddBase(TypeGetter type, void* (*cast)(void*));
    void AddField(const char* name, MemberTraits traits, TypeGetter type, bool isStatic, bool isConstant,
                  void* (*address)(void*));
    void AddProperty(const char* name, MemberTraits traits, TypeGetter type, bool isStatic, Value (*getter)(void*),
                     void (*setter)(void*, const Value&));
    void AddMethod(const char* name, MemberTraits traits, std::initializer_list<TypeGetter> parameters, bool isStatic,
                   Value (*invoker)(void*, const Value*));
    void AddConstructor(std::initializer_list<TypeGetter> parameters, Value (*invoker)(void*, const Value*));

private:
    TypeInfo& _type;
};

// The type that the table lists for a parameter or a result.
template <class T>
struct Listed {
    using Type = std::conditional_t<IsObject<T>, Handle<T>, T>;
};
template <class T>
    requires std::is_class_v<T>
struct Listed<T*> {
    using Plain = std::remove_const_t<T>;
    using Type = std::conditional_t<IsObject<Plain>, Handle<Plain>, std::shared_ptr<Plain>>;
};
template <>
struct Listed<std::string_view> {
    using Type = std::string;
};

template <class T>
inline constexpr TypeGetter kListedType = &TypeOf<typename Listed<std::remove_cvref_t<T>>::Type>;

template <class Parameter>
decltype(auto) Pass(const Value& argument) {
    using Plain = std::remove_cvref_t<Parameter>;
    constexpr bool kIsMadeAnew = kIsA<Plain, std::optional> || kIsA<Plain, Handle> || kIsA<Plain, std::shared_ptr> ||
                                 std::is_same_v<Plain, std::string_view> || std::is_pointer_v<Plain>;
    return argument.As<std::conditional_t<kIsMadeAnew || !std::is_lvalue_reference_v<Parameter>, Plain, Parameter>>();
}

template <class R, class... Args>
struct Signature {
    static constexpr std::initializer_list<TypeGetter> kParameters = {kListedType<Args>...};

    /// `owner` is a `T`, unless the function is static.
    template <class T, auto Function>
    static Value Invoke(void* owner, const Value* arguments) {
        return Call<T, Function>(static_cast<T*>(owner), arguments, std::index_sequence_for<Args...>());
    }

    template <class T, auto Function, size_t... I>
    static Value Call([[maybe_unused]] T* owner, [[maybe_unused]] const Value* arguments, std::index_sequence<I...>) {
        if constexpr (std::is_pointer_v<decltype(Function)>) {
            if constexpr (std::is_void_v<R>) {
                return Function(Pass<Args>(arguments[I])...), Value();
            } else {
                return Function(Pass<Args>(arguments[I])...);
            }
        } else if constexpr (std::is_void_v<R>) {
            return (owner->*Function)(Pass<Args>(arguments[I])...), Value();
        } else {
            return (owner->*Function)(Pass<Args>(arguments[I])...);
        }
    }

    template <class T, auto Function>
    static Value Get(void* owner) {
        return Call<T, Function>(static_cast<T*>(owner), nullptr, {});
    }

    template <class T, auto Function>
    static void Set(void* owner, const Value& value) {
        Call<T, Function>(static_cast<T*>(owner), &value, std::index_sequence<0>());
    }

    using Result = R;
};

template <class R, class... Args>
Signature<R, Args...> DeduceSignature(R (*)(Args...));
template <class R, class C, class... Args>
Signature<R, Args...> DeduceSignature(R (C::*)(Args...));
template <class R, class C, class... Args>
Signature<R, Args...> DeduceSignature(R (C::*)(Args...) const);

template <auto Function>
using SignatureFor = decltype(DeduceSignature(Function));

template <class F>
F* DeduceField(F*);
template <class F, class C>
F* DeduceField(F C::*);
template <class T>
T* DeduceReflected(void (*)(TypeBuilder<T>&));

}  // namespace detail

/// Describes a class to the reflection table, from its `static void Reflect(base::TypeBuilder<T>& type)`:
///
///     type.Base<Component>()
///         .Field<&Door::speed>("speed")
///         .Field<&Door::_key>("key", base::kSerialized)
///         .Property<&Door::IsOpen, &Door::SetOpen>("open")
///         .Method<&Door::Slam>("Slam");
///
/// List only what is authored, copied, dumped or called by name. Static members are listed in the same way.
template <class T>
class TypeBuilder {
public:
    /// A base class or an interface. It is registered by a call of its own.
    template <class B>
    TypeBuilder& Base() {
        _editor.AddBase(&TypeOf<B>, [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); });
        return *this;
    }

    template <auto Member>
    TypeBuilder& Field(const char* name, MemberTraits traits = 0) {
        using F = std::remove_pointer_t<decltype(detail::DeduceField(Member))>;
        static_assert(!std::is_pointer_v<F>, "Refer to objects by Handle or std::shared_ptr.");
        _editor.AddField(name, traits, &TypeOf<std::remove_const_t<F>>, std::is_pointer_v<decltype(Member)>,
                         std::is_const_v<F>, &AddressOf<Member>);
        return *this;
    }

    template <auto Getter, auto Setter = nullptr>
    TypeBuilder& Property(const char* name, MemberTraits traits = 0) {
        using Read = detail::SignatureFor<Getter>;
        void (*setter)(void*, const Value&) = nullptr;
        if constexpr (!std::is_null_pointer_v<decltype(Setter)>) {
            setter = &detail::SignatureFor<Setter>::template Set<T, Setter>;
        }
        _editor.AddProperty(name, traits, detail::kListedType<typename Read::Result>,
                            std::is_pointer_v<decltype(Getter)>, &Read::template Get<T, Getter>, setter);
        return *this;
    }

    template <auto Function>
    TypeBuilder& Method(const char* name, MemberTraits traits = 0) {
        using Signature = detail::SignatureFor<Function>;
        _editor.AddMethod(name, traits, Signature::kParameters, std::is_pointer_v<decltype(Function)>,
                          &Signature::template Invoke<T, Function>);
        return *this;
    }

    /// A public constructor with parameters; one without is found by itself.
    template <class... Args>
        requires(sizeof...(Args) > 0)
    TypeBuilder& Constructor() {
        using Signature = detail::Signature<std::shared_ptr<T>, Args...>;
        _editor.AddConstructor(Signature::kParameters, &Signature::template Invoke<T, &Construct<Args...>>);
        return *this;
    }

    /// A method that runs once data has filled an instance, or a template's copy has, after those of its items.
    template <auto Hook>
    TypeBuilder& AfterLoad() {
        _editor.SetAfterLoad([](void* self) { (static_cast<T*>(self)->*Hook)(); });
        return *this;
    }

private:
    template <auto Member>
    static void* AddressOf([[maybe_unused]] void* owner) {
        if constexpr (std::is_pointer_v<decltype(Member)>) {
            return const_cast<void*>(static_cast<const void*>(Member));
        } else {
            return const_cast<void*>(static_cast<const void*>(&(static_cast<T*>(owner)->*Member)));
        }
    }

    template <class... Args>
    static std::shared_ptr<T> Construct(Args... arguments) {
        return std::make_shared<T>(std::forward<Args>(arguments)...);
    }

    detail::TypeEditor _editor{TypeOf<T>()};
};

/// Names a type, which `describe` describes. A second call does nothing. Main thread only.
template <class T>
void Register(const char* fullName, std::type_identity_t<void (*)(TypeBuilder<T>&)> describe) {
    detail::TypeEditor editor(TypeOf<T>());
    if (!editor.Begin(fullName)) return;
    if constexpr (detail::IsObject<T>) {
        void* (*create)() = nullptr;
        if constexpr (std::is_default_constructible_v<T>) create = &detail::Thunks<T>::Create;
        editor.SetObjectFunctions(create, [](void* self) -> Object* { return static_cast<T*>(self); });
    }
    TypeBuilder<T> builder;
    if (describe) describe(builder);
}

/// Names an enumeration, or a class that its `Reflect` describes. A class that only inherits a `Reflect` is listed as
/// deriving from the class that has it.
template <class T>
void Register(const char* fullName) {
    if constexpr (!requires { &T::Reflect; }) {
        Register<T>(fullName, nullptr);
    } else if constexpr (std::is_same_v<decltype(detail::DeduceReflected(&T::Reflect)), T*>) {
        Register<T>(fullName, &T::Reflect);
    } else {
        using B = std::remove_pointer_t<decltype(detail::DeduceReflected(&T::Reflect))>;
        Register<T>(fullName, [](TypeBuilder<T>& type) { type.template Base<B>(); });
    }
}

}  // namespace base
