/*
 * Records how work ended, wakes its waiters once, and reports an error on destruction if
 * RequireSuccess never ran.
 */
#include "engine/async/future.h"

#include "base/exception.h"
#include "engine/loop/console.h"

namespace engine::detail {

OutcomeBase::~OutcomeBase() {
    if (!_error || _wasErrorSeen) return;
    try {
        std::rethrow_exception(_error);
    } catch (const base::CancelledError&) {
        return;
    } catch (...) {
        ReportCurrentException();
    }
}

void OutcomeBase::Finish(std::exception_ptr error) {
    if (std::exchange(_isDone, true)) return;
    _error = std::move(error);
    // The list is moved out first, so the loop does not depend on `_waiters` staying unchanged.
    for (const Waker& waiter : std::exchange(_waiters, {})) waiter.Wake();
}

void OutcomeBase::RequireSuccess() {
    if (!_isDone) throw base::InvalidOperationError("The work has not finished.");
    // Set before the throw, so the destructor stays silent.
    _wasErrorSeen = true;
    if (_error) std::rethrow_exception(_error);
}

}  // namespace engine::detail
