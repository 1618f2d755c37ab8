#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scenes.h"
#include "utility/reflection/type_extensions.h"

namespace lumbra::UtilityLibs {

/// Whether a message that nothing receives is reported to the console.
enum class MessageReceiver { Required, Optional };

/// Members of any registered type by name, or by a path such as "items.2.name". For tools and rare calls: nothing is
/// cached. A structure is changed in place only when it is passed by address. An absent `obj` is a NullReferenceError.
namespace ObjectExtensions {

inline constexpr int AllFlags = base::MemberFlags::All;
inline constexpr int AllPublicFlags = AllFlags & ~base::MemberFlags::NonPublic;
inline constexpr int AllNonPublicFlags = AllFlags & ~base::MemberFlags::Public;
inline constexpr int AllStaticFlags = AllFlags & ~base::MemberFlags::Instance;
inline constexpr int AllInstanceFlags = AllFlags & ~base::MemberFlags::Static;

/// The field of that name, else the property, else null.
[[nodiscard]] const base::MemberInfo* GetMemberInfo(const base::Value& obj, std::string_view memberName);
[[nodiscard]] const base::MemberInfo* GetMemberInfoAtPath(const base::Value& obj, std::string_view memberPath);

// A member that does not exist reads as absent. A list is only indexed: any other name is a FormatError.
[[nodiscard]] base::Value GetValue(const base::MemberInfo* memberInfo, const base::Value& obj);
[[nodiscard]] base::Value GetValueFromMember(const base::Value& obj, std::string_view memberName);
[[nodiscard]] base::Value GetValueFromMemberAtPath(const base::Value& obj, std::string_view memberPath);

template <class T>
[[nodiscard]] T GetValue(const base::MemberInfo* memberInfo, const base::Value& obj) {
    return GetValue(memberInfo, obj).As<T>();
}
template <class T>
[[nodiscard]] T GetValueFromMember(const base::Value& obj, std::string_view memberName) {
    return GetValueFromMember(obj, memberName).As<T>();
}
template <class T>
[[nodiscard]] T GetValueFromMemberAtPath(const base::Value& obj, std::string_view memberPath) {
    return GetValueFromMemberAtPath(obj, memberPath).As<T>();
}

// Writing a member that does not exist does nothing.
void SetValue(const base::MemberInfo* memberInfo, const base::Value& obj, const base::Value& value);
void SetValueToMember(const base::Value& obj, std::string_view memberName, const base::Value& value);
/// A structure along the path is a copy, and a list's item is no member: neither write reaches `obj`.
void SetValueToMemberAtPath(const base::Value& obj, std::string_view memberPath, const base::Value& value);

/// Absent when there is no such method, or it has no result.
base::Value InvokeMethod(const base::Value& obj, std::string_view methodName, const base::Values& arguments = {});

[[nodiscard]] std::vector<std::string> GetFieldsPropertiesNames(const base::Value& obj, int flags,
                                                                const TypeFilter& filter = {});
[[nodiscard]] std::vector<std::string> GetFieldsPropertiesNames(const base::Value& obj, const TypeFilter& filter = {});

/// At the end of the frame while the application plays, otherwise at once.
void Remove(const base::Handle<engine::Object>& obj);

/// Only an editor links objects to their templates, so there is nothing to do here.
inline void DisconnectTemplate(const base::Handle<engine::Object>& /*obj*/) {}

namespace detail {

void CopyMembers(const base::Value& copyTo, const base::Value& copyFrom, std::vector<std::string> skipped,
                 bool asComponent);
void SendMessage(engine::Component& to, std::string_view methodName, const base::Value& value, MessageReceiver options);

}  // namespace detail

/// Copies the public and serialized fields and the writable properties, passing over any that fails. A component keeps
/// its name and tag, and one of the engine's own also its mesh and materials.
template <class T>
void Copy(T* copyTo, const T* copyFrom, std::vector<std::string> parametersToIgnore = {}) {
    detail::CopyMembers(copyTo, copyFrom, std::move(parametersToIgnore), std::is_base_of_v<engine::Component, T>);
}
template <class T>
void Copy(const base::Handle<T>& copyTo, const base::Handle<T>& copyFrom,
          std::vector<std::string> parametersToIgnore = {}) {
    Copy<T>(copyTo.Get(), copyFrom.Get(), std::move(parametersToIgnore));
}

/// Sends the message to the object of every active `T`, and returns those components.
template <std::derived_from<engine::Component> T>
std::vector<base::Handle<T>> SendMessageToObjectsOfType(const base::Value& obj, std::string_view methodName,
                                                        const base::Value& value, bool sendToSelf,
                                                        MessageReceiver options) {
    std::vector<base::Handle<T>> reached;
    for (const auto& component : engine::Scenes::FindComponents<T>()) {
        // An earlier receiver may have destroyed it.
        if (!component || (!sendToSelf && component.GetObject() == obj.GetObject())) continue;
        detail::SendMessage(*component, methodName, value, options);
        reached.push_back(component);
    }
    return reached;
}

/// The message's argument is `obj` itself.
template <std::derived_from<engine::Component> T>
std::vector<base::Handle<T>> SendMessageToObjectsOfType(const base::Value& obj, std::string_view methodName,
                                                        bool sendToSelf, MessageReceiver options) {
    return SendMessageToObjectsOfType<T>(obj, methodName, obj, sendToSelf, options);
}

}  // namespace ObjectExtensions
}  // namespace lumbra::UtilityLibs
