/*
 * Keeps what pinning the owner gave for as long as the frame lives, and stores an escaped error
 * until the result is taken.
 */
#include "engine/async/task.h"

namespace engine::detail {

PromiseBase::PromiseBase(const base::Object* owner) : _owner(owner ? owner->Pin() : nullptr) {}

PromiseBase::~PromiseBase() = default;

void PromiseBase::unhandled_exception() noexcept { _error = std::current_exception(); }

void PromiseBase::RethrowError() const {
    if (_error) std::rethrow_exception(_error);
}

}  // namespace engine::detail
