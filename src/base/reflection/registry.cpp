/*
 * Keeps one table of types behind a mutex, searchable by `type_info`, by full name and by simple
 * name. TypeOf interns an entry that has a shape but no registration yet. `TypeEditor::Begin` then
 * names the entry and lists it in both name maps, and the other editor calls add its bases,
 * members and methods. A look-up by name therefore finds types only once Begin has run, while one
 * by `type_info` also finds bare entries.
 */
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include "base/exception.h"
#include "base/reflection/type_builder.h"
#include "base/reflection/type_info.h"

namespace base {
namespace {

/// Each library and module has its own `type_info` for a shared type, so types are told apart by name. The exception
/// is a type in an unnamed namespace, whose name says nothing of the file that it belongs to.
struct SameType {
    bool operator()(const std::type_info* a, const std::type_info* b) const {
        // Equal pointers match even for a type in an unnamed namespace, so it still finds its own
        // entry. The marker is how the Itanium C++ ABI spells such a namespace in a mangled name.
        return a == b || (*a == *b && !std::strstr(a->name(), "_GLOBAL__N_"));
    }
    size_t operator()(const std::type_info* id) const { return id->hash_code(); }
};

struct Registry {
    std::mutex mutex;
    // Entries of this map stay at their address when it grows. The other two maps and the
    // references that `Intern` returns depend on that.
    std::unordered_map<const std::type_info*, TypeInfo, SameType, SameType> byId;
    std::map<std::string, const TypeInfo*, std::less<>> byFullName;
    // Types from different namespaces may share a simple name; `FindType` reports that as
    // ambiguous.
    std::multimap<std::string, const TypeInfo*, std::less<>> bySimpleName;
};

Registry& TheRegistry() {
    // Never freed: values in other static objects point into it until the very end.
    static auto* registry = new Registry;
    return *registry;
}

std::vector<const TypeInfo*> TypesOf(std::initializer_list<detail::TypeGetter> getters) {
    std::vector<const TypeInfo*> types;
    for (const auto getter : getters) types.push_back(&getter());
    return types;
}

}  // namespace

const TypeInfo* FindType(std::string_view name) {
    auto& registry = TheRegistry();
    const std::scoped_lock lock(registry.mutex);
    if (const auto found = registry.byFullName.find(name); found != registry.byFullName.end()) return found->second;
    const auto [first, last] = registry.bySimpleName.equal_range(name);
    if (first == last) return nullptr;
    if (const auto second = std::next(first); second != last) {
        throw AmbiguousMatchError(std::string(name) + " may be " + first->second->FullName() + " or " +
                                  second->second->FullName() + ".");
    }
    return first->second;
}

const TypeInfo* FindType(const std::type_info& id) {
    auto& registry = TheRegistry();
    const std::scoped_lock lock(registry.mutex);
    const auto found = registry.byId.find(&id);
    return found == registry.byId.end() ? nullptr : &found->second;
}

const TypeInfo& TypeOfObject(const Object& object) {
    if (const TypeInfo* own = FindType(typeid(object)); own && own->IsRegistered()) return *own;

    // This may intern Object, which locks the mutex, so it has to come before the lock below: one
    // thread cannot lock a `std::mutex` twice.
    const TypeInfo* nearest = &TypeOf<Object>();
    auto& registry = TheRegistry();
    const std::scoped_lock lock(registry.mutex);
    for (const auto& [name, type] : registry.byFullName) {
        // A candidate must derive from the best one so far, so the result only moves towards more
        // derived types. With B derived from A, the order A, B ends at B, and B, A stays at B. Of
        // two unrelated matches the first by full name wins.
        if (type->IsObject() && type->Describes(object) && type->IsA(*nearest)) nearest = type;
    }
    return *nearest;
}

namespace detail {

TypeInfo& Intern(const Shape& shape) {
    auto& registry = TheRegistry();
    const std::scoped_lock lock(registry.mutex);
    // When the type already has an entry, that one is returned and the new shape is ignored.
    return registry.byId.try_emplace(shape.id, shape).first->second;
}

bool TypeEditor::Begin(const char* fullName) {
    auto& registry = TheRegistry();
    const std::scoped_lock lock(registry.mutex);
    // Registering the same type again changes nothing and returns false. A name taken by another
    // type throws before this entry is touched.
    if (_type.IsRegistered()) return false;
    if (!registry.byFullName.emplace(fullName, &_type).second) {
        throw ArgumentError("Another type is already registered as " + std::string(fullName) + ".");
    }
    _type._name = fullName;
    registry.bySimpleName.emplace(_type.Name(), &_type);
    return true;
}

void TypeEditor::SetObjectFunctions(void* (*create)(), Object* (*toObject)(void*)) {
    _type._create = create;
    _type._toObject = toObject;
}

void TypeEditor::SetAfterLoad(void (*hook)(void*)) { _type._afterLoad = hook; }

void TypeEditor::AddBase(TypeGetter type, void* (*cast)(void*)) { _type._bases.push_back({&type(), cast}); }

void TypeEditor::AddField(const char* name, MemberTraits traits, TypeGetter type, bool isStatic, bool isConstant,
                          void* (*address)(void*)) {
    _type._members.push_back({{name, &_type, traits, isStatic}, &type(), isConstant, address});
}

void TypeEditor::AddProperty(const char* name, MemberTraits traits, TypeGetter type, bool isStatic,
                             Value (*getter)(void*), void (*setter)(void*, const Value&)) {
    // The null is the address; it makes `IsField` false, so that access goes through the getter
    // and setter.
    _type._members.push_back({{name, &_type, traits, isStatic}, &type(), false, nullptr, getter, setter});
}

void TypeEditor::AddMethod(const char* name, MemberTraits traits, std::initializer_list<TypeGetter> parameters,
                           bool isStatic, Value (*invoker)(void*, const Value*)) {
    _type._methods.push_back({{name, &_type, traits, isStatic}, TypesOf(parameters), invoker});
}

void TypeEditor::AddConstructor(std::initializer_list<TypeGetter> parameters, Value (*invoker)(void*, const Value*)) {
    // Marked as static, so that `OwnerIn` gives null and `Invoke` needs no object.
    _type._constructors.push_back({{_type.Name(), &_type, 0, true}, TypesOf(parameters), invoker});
}

}  // namespace detail
}  // namespace base
