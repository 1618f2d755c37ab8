/*
 * Turns the text of nodes into primitive values. ReadScalar serves callers that know the type and
 * writes straight to the address, while ReadUntyped lets the spelling choose. Integers and
 * enumerations both end in TryWriteInteger, which takes a sign and a magnitude, so one path covers
 * signed and unsigned 64-bit numbers.
 */
#include "engine/data/scalars.h"

#include "base/text/format.h"
#include "base/text/parse.h"

namespace engine::data {
namespace {

using base::TypeInfo;
using base::TypeKind;

template <class T>
T Parse(const Place& place, std::string_view expected) {
    const auto value = base::TryParse<T>(place.Text(expected));
    if (!value) place.Fail(base::Format("expected {0}, not \"{1}\"", expected, place.node.text));
    return *value;
}

void ReadInteger(const Place& place, const TypeInfo& type, void* address) {
    constexpr std::string_view kExpected = "a whole number";
    const bool isNegative = place.Text(kExpected).starts_with('-');
    // The sign picks the parser, so that both the lowest int64_t and the highest uint64_t can be
    // read. For "-5" the cast wraps and the unsigned negation gives 5; the same step on the lowest
    // int64_t does not overflow.
    const uint64_t magnitude =
        isNegative ? -static_cast<uint64_t>(Parse<int64_t>(place, kExpected)) : Parse<uint64_t>(place, kExpected);
    if (!type.TryWriteInteger(address, isNegative, magnitude)) place.Fail(place.node.text + " is out of range");
}

// Compares exact names; the list of them is gathered for the error message.
int64_t EnumeratorValue(const Place& place, const TypeInfo& type) {
    std::vector<std::string_view> names;
    for (const auto& [name, value] : type.Enumerators()) {
        if (name == place.node.text) return value;
        names.push_back(name);
    }
    place.Fail(names.empty() ? "expected a whole number" : "expected one of " + base::Join(names, ", "));
}

void ReadEnumeration(const Place& place, const TypeInfo& type, void* address) {
    if (base::TryParse<int64_t>(place.node.text)) return ReadInteger(place, type, address);
    int64_t bits = 0;
    if (place.node.kind == Node::Kind::List) {
        // Names in a list are combined as flags: values 1 and 4 give 5, and an empty list gives 0.
        // Numbers are not accepted inside the list.
        for (const auto& item : place.node.items) bits |= EnumeratorValue(place.Of(item), type);
    } else {
        bits = EnumeratorValue(place, type);
    }
    // The top bit means a negative number just for a signed type. For an unsigned one the same
    // bits are a large magnitude.
    const bool isNegative = type.IsSigned() && bits < 0;
    const auto magnitude = static_cast<uint64_t>(bits);
    if (!type.TryWriteInteger(address, isNegative, isNegative ? -magnitude : magnitude)) place.Fail("out of range");
}

}  // namespace

void ReadScalar(const Place& place, const TypeInfo& type, void* address) {
    switch (type.Kind()) {
        case TypeKind::Boolean: *static_cast<bool*>(address) = Parse<bool>(place, "true or false"); break;
        case TypeKind::Character:
            // The size counts bytes, so a character that takes several in UTF-8 is refused.
            if (place.node.text.size() != 1) place.Fail("expected one character");
            *static_cast<char*>(address) = place.node.text[0];
            break;
        case TypeKind::Integer: ReadInteger(place, type, address); break;
        case TypeKind::Float:
            // A float is parsed as such, not by way of double, so it is rounded once.
            type.WriteFloat(address, type == base::TypeOf<float>() ? Parse<float>(place, "a number")
                                                                   : Parse<double>(place, "a number"));
            break;
        case TypeKind::Enumeration: ReadEnumeration(place, type, address); break;
        // Any kind without a case above is written as a std::string, so a new kind needs its own
        // case. Null gives an empty text.
        default: *static_cast<std::string*>(address) = place.node.kind == Node::Kind::Null ? "" : place.Text("a text");
    }
}

base::Value ReadUntyped(const Place& place) {
    if (place.node.kind == Node::Kind::Null) return {};
    if (place.node.kind == Node::Kind::List) {
        base::Values items;
        for (const auto& item : place.node.items) items.push_back(ReadUntyped(place.Of(item)));
        return items;
    }
    const std::string& text = place.Text("a number, a text or a list");
    // Quotes keep a text such as "12" or "true" from becoming a number or a flag.
    if (place.node.isQuoted) return text;
    if (const auto flag = base::TryParse<bool>(text)) return flag;
    // Tried before float, which would accept whole numbers as well.
    if (const auto whole = base::TryParse<int>(text)) return whole;
    if (const auto real = base::TryParse<float>(text)) return real;
    return text;
}

}  // namespace engine::data
