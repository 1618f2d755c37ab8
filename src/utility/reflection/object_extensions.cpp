/*
 * Reads, writes, calls and copies members that are known only by name at run time, and removes
 * objects or sends them messages. Path functions first let `Follow` walk to the parent of the last
 * segment, then treat that segment as a plain member name or, when reading, as a list index too. A
 * lookup that finds no member passes null along, which `GetValue` turns into an absent value and
 * `SetValue` into no action.
 */
#include "utility/reflection/object_extensions.h"

#include <algorithm>

#include "base/exception.h"
#include "base/text/format.h"
#include "base/text/parse.h"
#include "engine/application.h"
#include "engine/loop/console.h"

namespace lumbra::UtilityLibs::ObjectExtensions {
namespace {

using base::MemberInfo;
using base::Value;

Value ItemAt(const base::Values& items, int index) {
    // Three items allow 0 to 2. The size is unsigned, so a plain comparison would convert the
    // signed index; `std::cmp_greater_equal` compares the true values.
    if (index < 0 || std::cmp_greater_equal(index, items.size())) {
        throw base::OutOfRangeError(base::Format("A list of {0} items has no item {1}.", items.size(), index));
    }
    return items[index];
}

struct PathEnd {
    /// The value that all segments but the last lead to.
    Value parent;
    // A view into the caller's path, valid only as long as that text.
    std::string_view segment;
};

// For "items.2.name" the loop reads `items`, then its item 2, and stops with `name` as the
// segment. A path without a dot returns the value itself as parent.
PathEnd Follow(Value current, std::string_view path) {
    for (size_t dot; (dot = path.find('.')) != std::string_view::npos; path.remove_prefix(dot + 1)) {
        current = GetValueFromMember(current, path.substr(0, dot));
    }
    return {std::move(current), path};
}

// Goes by the namespace in the source name: whatever lies outside `engine::` counts as a script.
bool IsScript(const base::TypeInfo& componentType) { return !componentType.SourceName().starts_with("engine::"); }

bool IsCopyable(const MemberInfo& member) {
    // A private field needs the serialized flag; a property passes whatever its access, as long as
    // it can be written.
    const bool isExposed = !member.IsField() || member.IsPublic() || member.Has(base::kSerialized);
    return isExposed && member.CanWrite() && !member.Has(base::kObsolete);
}

}  // namespace

const MemberInfo* GetMemberInfo(const Value& obj, std::string_view memberName) {
    return obj.RequireType().FindMember(memberName);
}

const MemberInfo* GetMemberInfoAtPath(const Value& obj, std::string_view memberPath) {
    const auto [parent, segment] = Follow(obj, memberPath);
    return GetMemberInfo(parent, segment);
}

Value GetValue(const MemberInfo* memberInfo, const Value& obj) { return memberInfo ? memberInfo->Get(obj) : Value(); }

Value GetValueFromMember(const Value& obj, std::string_view memberName) {
    if (const auto items = obj.Items()) return ItemAt(*items, base::Parse<int>(memberName));
    return GetValue(GetMemberInfo(obj, memberName), obj);
}

Value GetValueFromMemberAtPath(const Value& obj, std::string_view memberPath) {
    const auto [parent, segment] = Follow(obj, memberPath);
    // Equal only when the path has no dot. The value itself is then asked, and if it is a list the
    // segment must be a number.
    if (segment == memberPath) return GetValueFromMember(obj, segment);
    const auto index = base::TryParse<int>(segment);
    // After a dot, a number is an index and anything else a member name: "items.2" gives the third
    // item. A number after something that is not a list is an error, not an absent value.
    if (!index) return GetValue(GetMemberInfo(parent, segment), parent);

    const auto items = parent.Items();
    if (!items) throw base::InvalidCastError(parent.RequireType().FullName() + " is not a list.");
    return ItemAt(*items, *index);
}

void SetValue(const MemberInfo* memberInfo, const Value& obj, const Value& value) {
    if (memberInfo) memberInfo->Set(obj, value);
}

void SetValueToMember(const Value& obj, std::string_view memberName, const Value& value) {
    SetValue(GetMemberInfo(obj, memberName), obj, value);
}

// Indexes may occur along the way, as these steps only read: "items.2.name" sets `name` on the
// third item if that is an object and not a structure.
void SetValueToMemberAtPath(const Value& obj, std::string_view memberPath, const Value& value) {
    const auto [parent, segment] = Follow(obj, memberPath);
    SetValueToMember(parent, segment, value);
}

Value InvokeMethod(const Value& obj, std::string_view methodName, const base::Values& arguments) {
    // Looked up by name alone; the arguments play no part in the choice.
    const base::MethodInfo* method = obj.RequireType().FindMethod(methodName);
    return method ? method->Invoke(obj, arguments) : Value();
}

std::vector<std::string> GetFieldsPropertiesNames(const Value& obj, int flags, const TypeFilter& filter) {
    return TypeExtensions::GetFieldsPropertiesNames(obj.RequireType(), flags, filter);
}

std::vector<std::string> GetFieldsPropertiesNames(const Value& obj, const TypeFilter& filter) {
    return GetFieldsPropertiesNames(obj, AllFlags, filter);
}

void Remove(const base::Handle<engine::Object>& obj) {
    if (engine::Application::IsPlaying()) {
        engine::Destroy(obj);
    } else {
        engine::DestroyImmediate(obj);
    }
}

// Takes `skipped` by value, because the names that components keep are added to the caller's list.
void detail::CopyMembers(const Value& copyTo, const Value& copyFrom, std::vector<std::string> skipped,
                         bool asComponent) {
    const base::TypeInfo& type = copyFrom.RequireType();
    if (asComponent) skipped.insert(skipped.end(), {"name", "tag"});
    // On a script these names are ordinary members, so they are copied there.
    if (asComponent && !IsScript(type)) {
        // A renderer's shared materials are the same ones under another name.
        skipped.insert(skipped.end(), {"mesh", "material", "materials", "sharedMaterial", "sharedMaterials"});
    }

    // Properties follow the fields, so a setter runs when the fields are already copied and has
    // the last word on what both touch.
    for (const auto& group : {type.Fields(), type.Properties()}) {
        for (const MemberInfo* member : group) {
            if (!IsCopyable(*member) || std::ranges::count(skipped, member->name) > 0) continue;
            try {
                member->Set(copyTo, member->Get(copyFrom));
            } catch (const std::exception&) {
                // The target may be of another type, or refuse the value; the other members are still wanted.
                continue;
            }
        }
    }
}

void detail::SendMessage(engine::Component& to, std::string_view methodName, const Value& value,
                         MessageReceiver options) {
    // `Send` must stay on the left: it does the sending, and with the operands swapped an optional
    // message would never go out.
    if (!to.Owner().Send(methodName, value) && options == MessageReceiver::Required) {
        engine::Console::Error(base::Format("The message {0} has no receiver on {1}.", methodName, to.Name()));
    }
}

}  // namespace lumbra::UtilityLibs::ObjectExtensions
