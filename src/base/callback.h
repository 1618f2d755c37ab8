#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "base/handle.h"

namespace base {

template <class Signature>
class Callback;

namespace detail {

/// There is one for each bound method, so its address is the method's identity.
struct MethodTag {
    const std::type_info& declaringType;
    const char* (*signature)();
};

struct CallbackIdentity {
    std::shared_ptr<Lifetime> target;
    const void* function = nullptr;
    const MethodTag* method = nullptr;
};

struct CallbackBody {
    virtual ~CallbackBody();
    CallbackIdentity identity;
};

template <class R, class... Args>
struct Invocable : CallbackBody {
    virtual R Invoke(Args... args) = 0;
};

template <class F, class R, class... Args>
struct Holder final : Invocable<R, Args...> {
    explicit Holder(F held) : function(std::move(held)) {}
    R Invoke(Args... args) override { return function(std::forward<Args>(args)...); }
    F function;
};

template <class Result, class R>
concept Yields =
    (std::is_void_v<R> && std::is_void_v<Result>) || (!std::is_void_v<R> && std::convertible_to<Result, R>);

}  // namespace detail

/// What all callbacks share, whatever their signature.
class CallbackBase {
public:
    CallbackBase() = default;
    CallbackBase(const CallbackBase& other);
    CallbackBase(CallbackBase&& other) noexcept;
    CallbackBase& operator=(CallbackBase other) noexcept;
    ~CallbackBase();

    /// True when a function was assigned, even if its target is gone.
    explicit operator bool() const { return _body != nullptr; }
    /// True when a call would run: there is a function, and its target, if it has one, is not destroyed.
    [[nodiscard]] bool IsAlive() const;
    /// The same method on the same target, the same plain function, or copies of one lambda.
    bool operator==(const CallbackBase& other) const;
    bool operator==(std::nullptr_t) const { return !_body; }

    /// Null without a living target.
    [[nodiscard]] Object* Target() const;
    /// Empty and null unless the callback was made by binding a method.
    [[nodiscard]] std::string_view MethodName() const;
    [[nodiscard]] const std::type_info* DeclaringType() const;

protected:
    /// Holds the function and its target for the length of a call, which may reassign the callback or drop the target.
    struct Call {
        explicit Call(const CallbackBase& callback);
        ~Call();
        std::shared_ptr<detail::CallbackBody> body;
        std::shared_ptr<const Object> target;
    };

    CallbackBase(std::shared_ptr<detail::CallbackBody> body, const Object* target, const void* function,
                 const detail::MethodTag* method = nullptr);
    /// `body` forwards to `original` and compares equal to it.
    CallbackBase(std::shared_ptr<detail::CallbackBody> body, const CallbackBase& original);

private:
    std::shared_ptr<detail::CallbackBody> _body;
};

/// A function with an identity and a weak target: it can be removed from a list by value, and is skipped once its
/// target is destroyed. Calling an empty or skipped callback does nothing and gives a default value.
template <class R, class... Args>
class Callback<R(Args...)> : public CallbackBase {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    Callback(R (*function)(Args...))
        : CallbackBase(function ? Hold(function) : nullptr, nullptr, reinterpret_cast<const void*>(function)) {}

    /// A result is never dropped silently: a callback without one refuses a function that has one.
    template <class F>
        requires(!std::derived_from<F, CallbackBase> && detail::Yields<std::invoke_result_t<F&, Args...>, R>)
    Callback(F function) : CallbackBase(Hold(function), nullptr, AddressOf(function)) {}

    /// Lets a handler take by reference what is passed by value, and the reverse.
    template <class... Others>
        requires(std::same_as<void(std::remove_cvref_t<Others>...), void(std::remove_cvref_t<Args>...)> &&
                 !std::same_as<void(Others...), void(Args...)>)
    Callback(Callback<R(Others...)> other) : CallbackBase(other ? Copy(other) : nullptr, other) {}

    /// Used by `Bind`.
    template <class F>
    Callback(F function, const Object* target, const detail::MethodTag* method)
        : CallbackBase(target ? Hold(function) : nullptr, target, method, method) {}

    R operator()(Args... args) const { return Invoke(*this, std::forward<Args>(args)...); }

private:
    template <class...>
    friend class Event;

    static R Invoke(const CallbackBase& callback, Args... args) {
        const Call call(callback);
        if (!call.body) return R();
        return static_cast<detail::Invocable<R, Args...>&>(*call.body).Invoke(std::forward<Args>(args)...);
    }

    /// The body and its count in one allocation.
    template <class F>
    static std::shared_ptr<detail::CallbackBody> Hold(F& function) {
        return std::make_shared<detail::Holder<F, R, Args...>>(std::move(function));
    }

    template <class F>
    static std::shared_ptr<detail::CallbackBody> Copy(F function) {
        return Hold(function);
    }

    template <class F>
    static const void* AddressOf([[maybe_unused]] const F& function) {
        if constexpr (std::is_pointer_v<F>) return reinterpret_cast<const void*>(function);
        return nullptr;
    }
};

namespace detail {

template <class Method>
struct MethodTraits;

template <class C, class R, class... Args, bool kNoexcept>
struct MethodTraits<R (C::*)(Args...) noexcept(kNoexcept)> {
    using Class = C;
    using Type = Callback<R(Args...)>;

    template <auto Method, class T>
    static auto Caller(T* target) {
        return [target](Args... args) -> R { return (target->*Method)(std::forward<Args>(args)...); };
    }
};

template <class C, class R, class... Args, bool kNoexcept>
struct MethodTraits<R (C::*)(Args...) const noexcept(kNoexcept)> : MethodTraits<R (C::*)(Args...)> {};

template <auto Method>
const char* SignatureOf() {
    return __PRETTY_FUNCTION__;
}

template <auto Method>
inline const MethodTag kMethodTag{typeid(typename MethodTraits<decltype(Method)>::Class), &SignatureOf<Method>};

}  // namespace detail

/// `Bind<&Door::Open>(this)`: equal to every other binding of that method to that object.
template <auto Method, std::derived_from<Object> T>
[[nodiscard]] auto Bind(T* target) {
    using Traits = detail::MethodTraits<decltype(Method)>;
    return typename Traits::Type(Traits::template Caller<Method>(target), target, &detail::kMethodTag<Method>);
}

template <auto Method, class T>
[[nodiscard]] auto Bind(const Handle<T>& target) {
    return Bind<Method>(target.Get());
}

/// `Bind(this, [this] { ... })`: a lambda that is skipped once `target` is destroyed.
template <class F>
[[nodiscard]] auto Bind(const Object* target, F lambda) {
    return typename detail::MethodTraits<decltype(&F::operator())>::Type(std::move(lambda), target, nullptr);
}

}  // namespace base
