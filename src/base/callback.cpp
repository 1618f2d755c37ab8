/*
 * Stamps, compares and guards type-erased callbacks. The constructors write an identity (target
 * lifetime, function address, method tag) into a shared body, which copies then share; equality
 * and the accessors read only that identity. Calls go through Call, which first checks that the
 * callback is alive, then holds both body and target until the function returns.
 */
#include "base/callback.h"

namespace base {

detail::CallbackBody::~CallbackBody() = default;

CallbackBase::CallbackBase(std::shared_ptr<detail::CallbackBody> body, const Object* target, const void* function,
                           const detail::MethodTag* method)
    : _body(std::move(body)) {
    if (!_body) return;
    // Without a function address the body's own address stands in, so a lambda equals just the
    // callbacks copied from it or forwarding to it.
    _body->identity = {target ? target->GetLifetime() : nullptr, function ? function : _body.get(), method};
}

CallbackBase::CallbackBase(std::shared_ptr<detail::CallbackBody> body, const CallbackBase& original)
    : _body(std::move(body)) {
    if (_body) _body->identity = original._body->identity;
}

CallbackBase::CallbackBase(const CallbackBase& other) = default;
CallbackBase::CallbackBase(CallbackBase&& other) noexcept = default;
CallbackBase::~CallbackBase() = default;

CallbackBase& CallbackBase::operator=(CallbackBase other) noexcept {
    // The old body leaves with `other`, after the new one is in place, so self-assignment does no
    // harm.
    _body.swap(other._body);
    return *this;
}

bool CallbackBase::IsAlive() const { return _body && !(_body->identity.target && _body->identity.target->HasEnded()); }

bool CallbackBase::operator==(const CallbackBase& other) const {
    if (!_body || !other._body) return _body == other._body;
    const auto& mine = _body->identity;
    const auto& theirs = other._body->identity;
    return mine.function == theirs.function && mine.target == theirs.target;
}

Object* CallbackBase::Target() const {
    return IsAlive() && _body->identity.target ? _body->identity.target->Peek() : nullptr;
}

std::string_view CallbackBase::MethodName() const {
    if (!_body || !_body->identity.method) return {};
    // The compiler ends the signature with "[Method = &Door::Open]".
    std::string_view signature = _body->identity.method->signature();
    // Drops the closing bracket; what follows the last colon of "Door::Open" is "Open".
    signature.remove_suffix(1);
    return signature.substr(signature.rfind(':') + 1);
}

const std::type_info* CallbackBase::DeclaringType() const {
    return _body && _body->identity.method ? &_body->identity.method->declaringType : nullptr;
}

CallbackBase::Call::Call(const CallbackBase& callback) {
    if (!callback.IsAlive()) return;
    body = callback._body;
    if (const Object* object = callback.Target()) target = object->Pin();
}

CallbackBase::Call::~Call() = default;

}  // namespace base
