/*
 * Turns a value's members into text, or finds one by a dotted path, and logs messages with their
 * origin. Paths are resolved by `Follow`, whose empty result becomes the "not found" text. A dump
 * goes one level deep: members are formatted in place, not dumped in turn.
 */
#include "utility/reflection/dumper.h"

#include "base/reflection/type_info.h"
#include "base/text/format.h"
#include "base/text/strings.h"
#include "engine/loop/console.h"

namespace lumbra::UtilityLibs {
namespace {

using base::MemberInfo;
using base::Value;

// Listings and paths share this filter, so a path cannot reach a member that a dump would hide.
constexpr int kShown = base::MemberFlags::Instance | base::MemberFlags::Public;

std::string LineFor(const MemberInfo& member, const Value& o) {
    return base::Format("\t{0} = {1},\n", member.name, member.Get(o));
}

/// Empty when a segment names no member. The value that it holds may itself be absent.
std::optional<Value> Follow(Value current, std::string_view path) {
    for (const auto& segment : base::Split(path, ".")) {
        // An absent value with segments still to come throws here, rather than counting as not
        // found.
        const MemberInfo* member = current.RequireType().FindMember(segment, kShown);
        if (!member) return std::nullopt;
        current = member->Get(current);
    }
    return std::optional<Value>(std::in_place, std::move(current));
}

std::string NotFound(std::string_view path) { return base::Concat("Field or Property ", path, " not found"); }

}  // namespace

std::string Dumper::Dump(const Value& o) {
    const base::TypeInfo& type = o.RequireType();
    std::string text;
    text.reserve(1024);
    text += base::Format("class {0} =\n", type.FullName());
    text += "{\nfields:\n";
    for (const MemberInfo* field : type.Fields(kShown)) text += LineFor(*field, o);
    text += "properties:\n";
    for (const MemberInfo* property : type.Properties(kShown)) {
        // Getters run code that may throw. `LineFor` finishes before `text` grows, so a failure
        // leaves no half line.
        try {
            text += LineFor(*property, o);
        } catch (const std::exception& error) {
            engine::Console::Error("Dump exception: p.Name=" + property->name);
            engine::Console::Exception(error);
        }
    }
    return text += "}\n";
}

std::string Dumper::Dump(const Value& o, std::string_view fieldName) {
    const auto value = Follow(o, fieldName);
    if (!value) return NotFound(fieldName);
    const base::TypeInfo* type = value->Type();
    // Strings are shown on one line like primitives, and so is an absent value, which has no type
    // to list.
    if (type && !type->IsPrimitive() && !value->Is<std::string>()) return base::Concat(fieldName, " =\n", Dump(*value));
    return base::Format("{0} = {1}", fieldName, *value);
}

Value Dumper::FindField(const Value& o, std::string_view fieldName) {
    const auto value = Follow(o, fieldName);
    return value ? *value : Value(NotFound(fieldName));
}

// The defaults are evaluated where the call is written; a wrapper must pass its own caller's place
// on, or it will log itself.
void Dumper::Debug(const Value& msg, std::source_location caller, const char* method) {
    engine::Console::Log(base::Format("[Debug] {0} at {1}:{2}, {3}()", msg, caller.file_name(), caller.line(), method));
}

}  // namespace lumbra::UtilityLibs
