/*
 * Turns lists of field references into JSON and back. Writing builds an object from the values
 * pointed to, reading stores parsed members through the same pointers, and std::visit picks the
 * overload that suits the field's type. Inner records hand out their own list through a function,
 * which makes both directions recursive.
 */
#include "account/protocol/record.h"

#include "base/exception.h"
#include "base/json.h"
#include "base/text/parse.h"

namespace lumbra::LumbraSDK {
namespace {

using base::Json;

Json ToJson(const FieldList& fields);
void FromJson(const Json& object, const FieldList& fields);

Json ToJson(const OptionalText* text) { return text->value_or(""); }
Json ToJson(const std::integral auto* number) { return *number; }
Json ToJson(const RecordField::Inner& inner) {
    const auto fields = inner(false);
    return fields ? ToJson(*fields) : Json();
}

Json ToJson(const FieldList& fields) {
    Json object = Json::object();
    for (const RecordField& field : fields) {
        object[std::string(field.name)] = std::visit([](const auto& target) { return ToJson(target); }, field.target);
    }
    return object;
}

// Brings single values to one text form, so the number 200 and the text "200" both fit a number
// field or a text field.
std::string TextOf(const Json& value) {
    if (value.is_structured()) throw base::FormatError("A list or an object stands where a single value belongs.");
    return value.is_string() ? value.get<std::string>() : value.dump();
}

void FromJson(const Json& value, OptionalText* text) { *text = TextOf(value); }

template <std::integral T>
void FromJson(const Json& value, T* number) {
    *number = base::Parse<T>(TextOf(value));
}

// inner(true) puts a new record in place, so members missing from the JSON have defaults instead
// of earlier values. A value that is no object leaves the field as it was.
void FromJson(const Json& value, const RecordField::Inner& inner) {
    if (value.is_object()) FromJson(value, *inner(true));
}

void FromJson(const Json& object, const FieldList& fields) {
    for (const RecordField& field : fields) {
        const Json* value = base::FindMember(object, field.name);
        if (value && !value->is_null()) std::visit([&](const auto& target) { FromJson(*value, target); }, field.target);
    }
}

}  // namespace

// Cuts the names out of the macro's stringified arguments. In "code, msg, data" the first name
// spans 0 to 4, the next 6 to 9, and the last runs to the end because end becomes npos. The views
// point into a string literal, so they outlive the list.
FieldList WithFields(FieldList first, std::string_view names, FieldList fields) {
    size_t end = 0;
    for (RecordField& field : fields) {
        const size_t start = names.find_first_not_of(", ", end);
        end = names.find_first_of(", ", start);
        field.name = names.substr(start, end - start);
        first.push_back(std::move(field));
    }
    return first;
}

std::string WriteFields(const FieldList& fields) { return base::WriteJson(ToJson(fields)); }

void ReadFields(std::string_view json, const FieldList& fields) {
    const Json object = base::ParseJson(json);
    if (!object.is_object()) throw base::FormatError("The text is no JSON object.");
    FromJson(object, fields);
}

}  // namespace lumbra::LumbraSDK
