#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// Lists a record's fields in the order of its JSON text. The service rebuilds that text to check a sign, so names and
/// order are part of the protocol.
#define RECORD_FIELDS(...) \
    ::lumbra::LumbraSDK::FieldList Fields() { return ::lumbra::LumbraSDK::WithFields({}, #__VA_ARGS__, {__VA_ARGS__}); }
/// The same, after the fields of `Base`.
#define DERIVED_RECORD_FIELDS(Base, ...)                                                     \
    ::lumbra::LumbraSDK::FieldList Fields() {                                                \
        return ::lumbra::LumbraSDK::WithFields(Base::Fields(), #__VA_ARGS__, {__VA_ARGS__}); \
    }

namespace lumbra::LumbraSDK {

using OptionalText = std::optional<std::string>;

struct RecordField;
using FieldList = std::vector<RecordField>;

/// Something that the service sends or receives as a JSON object.
template <class T>
concept Record = requires(T record) {
    { record.Fields() } -> std::same_as<FieldList>;
};

/// Refers to one field of a record, which must outlive it.
struct RecordField {
    /// Gives the fields of an inner record, or nothing without one. With true it makes a new one first.
    using Inner = std::function<std::optional<FieldList>(bool renew)>;

    RecordField(OptionalText& text) : target(&text) {}
    RecordField(int32_t& number) : target(&number) {}
    RecordField(int64_t& number) : target(&number) {}
    template <Record T>
    RecordField(std::shared_ptr<T>& inner)
        : target([&inner](bool renew) {
              if (renew) inner = std::make_shared<T>();
              return inner ? std::optional(inner->Fields()) : std::nullopt;
          }) {}

    std::variant<OptionalText*, int32_t*, int64_t*, Inner> target;
    std::string_view name;
};

/// `first`, then `fields` under the names of a comma-separated list.
[[nodiscard]] FieldList WithFields(FieldList first, std::string_view names, FieldList fields);

/// A compact object. An absent text is written as "", and only what JSON demands is escaped.
[[nodiscard]] std::string WriteFields(const FieldList& fields);

/// Numbers and numeric texts stand for each other, and a null or missing member leaves its field alone. Throws
/// FormatError or OverflowError for a text that is no JSON object, and for a member that does not fit its field.
void ReadFields(std::string_view json, const FieldList& fields);

}  // namespace lumbra::LumbraSDK
