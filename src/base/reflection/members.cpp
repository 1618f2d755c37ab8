/*
 * Reads, writes and calls reflected members. The part of the object that declares the member is
 * found, incoming values are converted to the declared types, and a stored function pointer
 * reaches the member itself.
 */
#include "base/reflection/members.h"

#include "base/exception.h"
#include "base/reflection/type_info.h"
#include "base/text/format.h"

namespace base {

void* Declaration::OwnerIn(const Value& object) const { return isStatic ? nullptr : object.Require(*declaringType); }

Value MemberInfo::Get(const Value& object) const {
    void* owner = OwnerIn(object);
    return IsField() ? type->Read(address(owner)) : getter(owner);
}

void MemberInfo::Set(const Value& object, const Value& value) const {
    if (!CanWrite()) throw ArgumentError(Format("{0}.{1} cannot be written.", declaringType->FullName(), name));
    void* owner = OwnerIn(object);
    if (IsField()) {
        type->Write(address(owner), value);
    } else {
        // For a field `Write` does the conversion; a setter gets the value as it is given, so it
        // is converted here.
        setter(owner, type->Convert(value));
    }
}

Value MethodInfo::Invoke(const Value& object, const Values& arguments) const {
    if (arguments.size() != parameters.size()) {
        throw ArgumentError(Format("{0}.{1} takes {2} arguments, not {3}.", declaringType->FullName(), name,
                                   parameters.size(), arguments.size()));
    }
    // Holds the converted arguments until the call returns. One that does not fit throws before
    // the method has run.
    Values converted;
    for (size_t i = 0; i < arguments.size(); ++i) converted.push_back(parameters[i]->Convert(arguments[i]));
    return invoker(OwnerIn(object), converted.data());
}

}  // namespace base
