/*
 * Converts records to YAML and back with templates that choose their path by the field's type at
 * compile time. FromText parses the text into nodes, and ReadRecord fills a fresh record by
 * calling Read for the values, which returns to ReadRecord for nested records. ToText mirrors this
 * through WriteRecord and Write. Both directions get the fields from kKeys by way of ForEachField,
 * so they agree on the keys.
 */
#pragma once

#include <concepts>
#include <string>

#include <yaml-cpp/emitter.h>

#include "assets/manifests/record.h"
#include "base/reflection/shape.h"
#include "base/text/parse.h"
#include "base/time/date_time.h"
#include "engine/data/node.h"

// Turns records into YAML and back. The reflection table is not used, because it belongs to the main thread until all
// is registered, and records are read on workers during start-up.

namespace lumbra::BuildTool::yaml {

// The template arguments are deduced from the member pointer: Key{"length", &PatchFile::length}
// has int64_t as its T.
template <class Record, class T>
struct Key {
    const char* name;
    T Record::* field;
};

/// Each record specialises this with the tuple of its keys, in the order in which they are written.
template <class Record>
constexpr auto kKeys = nullptr;

template <class Record, class Visit>
void ForEachField(Record& record, const Visit& visit) {
    // The writer passes a const record, so const is stripped to find the table. The fold visits
    // the keys from left to right.
    std::apply([&](const auto&... keys) { (visit(keys.name, record.*keys.field), ...); },
               kKeys<std::remove_const_t<Record>>);
}

using base::detail::IsTextMap;
using base::detail::kIsA;
using engine::data::Node;
using engine::data::Place;

template <class T>
concept Scalar = std::integral<T> || std::same_as<T, std::string> || std::same_as<T, base::DateTime>;

template <Scalar T>
T ReadScalar(const Place& place) {
    // Null gives the type's own zero or empty value, not the initial value of the record's field.
    // Optional fields do not get here with a null, since Read makes them absent first.
    if (place.node.kind == Node::Kind::Null) return {};
    const std::string& text = place.Text("a single value");
    std::optional<T> value;
    if constexpr (std::same_as<T, std::string>) {
        value = text;
    } else if constexpr (std::same_as<T, base::DateTime>) {
        value = base::DateTime::TryParse(text);
    } else {
        value = base::TryParse<T>(text);
    }
    // Fail has to leave by throwing, because the next line dereferences `value`.
    if (!value) place.Fail("'" + text + "' does not fit the field");
    return *std::move(value);
}

// Declared ahead because ReadRecord and Read call each other.
template <class T>
T Read(const Place& place);

template <class Record>
Record ReadRecord(const Place& place) {
    place.Expect(Node::Kind::Map, "fields");
    Record record;
    for (const auto& item : place.node.items) {
        bool isKnown = false;
        ForEachField(record, [&]<class T>(const char* name, T& field) {
            // Leaves just this visit, and the fold goes on to the next key.
            if (item.key != name) return;
            // Replaces the initial value as a whole, so entries are not merged with what the field
            // held.
            field = Read<T>(place.Of(item));
            isKnown = true;
        });
        if (!isKnown) place.Of(item).Fail("there is no such field");
    }
    return record;
}

/// Throws DataError.
template <class T>
T Read(const Place& place) {
    const bool isNull = place.node.kind == Node::Kind::Null;
    if constexpr (Scalar<T>) {
        return ReadScalar<T>(place);
    } else if constexpr (kIsA<T, std::optional>) {
        return isNull ? T() : T(Read<typename T::value_type>(place));
    } else if constexpr (kIsA<T, std::vector>) {
        // Null skips the check and is read as an empty list, and the map branch below does
        // likewise. For an optional list or map, the branch above has already turned null into an
        // absent one.
        if (!isNull) place.Expect(Node::Kind::List, "a list");
        T list;
        for (const auto& item : place.node.items) list.push_back(Read<typename T::value_type>(place.Of(item)));
        return list;
    } else if constexpr (IsTextMap<T>) {
        if (!isNull) place.Expect(Node::Kind::Map, "a map");
        T map;
        for (const auto& item : place.node.items) map.emplace(item.key, Read<typename T::mapped_type>(place.Of(item)));
        return map;
    } else {
        return ReadRecord<T>(place);
    }
}

template <class T>
void Write(YAML::Emitter& out, const T& value);

template <class Record>
void WriteRecord(YAML::Emitter& out, const Record& record) {
    out << YAML::BeginMap;
    ForEachField(record, [&]<class T>(const char* name, const T& field) {
        if constexpr (kIsA<T, std::optional>) {
            // Presence decides, not content: a present empty text or list is written.
            if (field) Write(out << name, *field);
        } else {
            // Compared with T(), not with the field's initial value. Keep the two equal for plain
            // fields, or a field at T() would be left out and read back as its initial value.
            if (field != T()) Write(out << name, field);
        }
    });
    out << YAML::EndMap;
}

/// In block style, with quotes only where they are needed: the patch downloader reads lists line by line.
template <class T>
void Write(YAML::Emitter& out, const T& value) {
    // Has to precede the Scalar branch, which would match DateTime as well.
    if constexpr (std::same_as<T, base::DateTime>) {
        out << value.ToString("o");
    } else if constexpr (Scalar<T>) {
        out << value;
    } else if constexpr (kIsA<T, std::optional>) {
        // Reached for entries of lists and maps, where an absent one keeps its place as null.
        // WriteRecord drops absent fields before this.
        if (value) return Write(out, *value);
        out << YAML::Null;
    } else if constexpr (kIsA<T, std::vector>) {
        // An empty list is written as `[]`, so that it reads back as empty and not as null. The
        // style holds for this list alone.
        out << (value.empty() ? YAML::Flow : YAML::Block) << YAML::BeginSeq;
        for (const auto& item : value) Write(out, item);
        out << YAML::EndSeq;
    } else if constexpr (IsTextMap<T>) {
        out << (value.empty() ? YAML::Flow : YAML::Block) << YAML::BeginMap;
        for (const auto& [key, item] : value) Write(out << key, item);
        out << YAML::EndMap;
    } else {
        WriteRecord(out, value);
    }
}

template <class Record>
Record FromText(const std::string& source, const std::string& text) {
    const engine::DataFile file{source, text};
    const auto root = engine::data::ParseDocument(file);
    // The root of the document must itself be the map of the record's fields.
    return ReadRecord<Record>({file, *root});
}

template <class Record>
std::string ToText(const Record& record) {
    YAML::Emitter out;
    WriteRecord(out, record);
    // The yaml-cpp emitter records an error in its state instead of throwing, so it is checked
    // here, before SaveFile touches the disk.
    if (!out.good()) throw base::FormatError(out.GetLastError());
    // The emitter does not end its output with a line break.
    return std::string(out.c_str(), out.size()) + '\n';
}

}  // namespace lumbra::BuildTool::yaml
