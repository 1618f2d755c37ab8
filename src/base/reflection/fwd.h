#pragma once

// All that a class's header needs to declare `static void Reflect(base::TypeBuilder<T>& type)`.
namespace base {

class TypeInfo;
class Value;

template <class T>
class TypeBuilder;

}  // namespace base
