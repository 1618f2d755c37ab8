#pragma once

#include <string_view>
#include <vector>

#include "base/event.h"
#include "base/reflection/fwd.h"

namespace lumbra::UtilityLibs {

/// What an event or a single callback would call. Without any entry the delegate counts as absent.
struct InvocationList {
    InvocationList(const base::EventBase& event) : entries(event.Handlers()) {}
    InvocationList(const base::CallbackBase& callback) : entries(callback ? 1 : 0, callback) {}

    std::vector<base::CallbackBase> entries;
};

/// Only bound methods have names: a lambda or a plain function never matches.
namespace DelegateExtensions {

/// The method must be declared by exactly that type, or by the run-time type of `obj`: an inherited one is not.
[[nodiscard]] bool Contains(const InvocationList& del, const base::TypeInfo& type, std::string_view methodName);
[[nodiscard]] bool Contains(const InvocationList& del, const base::Object& obj, std::string_view methodName);
/// Throws NullReferenceError for an absent delegate.
[[nodiscard]] bool Contains(const InvocationList& del, std::string_view methodName);

}  // namespace DelegateExtensions
}  // namespace lumbra::UtilityLibs
