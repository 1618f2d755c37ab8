#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "base/exception.h"

namespace google::protobuf {
class Descriptor;
class FileDescriptor;
}  // namespace google::protobuf

namespace lumbra {

struct MessageParseError : base::FormatError {
    using FormatError::FormatError;
};

/// Both throw MessageParseError. Fields that the schema does not define are dropped.
template <class T>
struct MessageParser {
    [[nodiscard]] T ParseFrom(std::string_view bytes) const;
    [[nodiscard]] T ParseFrom(std::istream& input) const;
};

/// The operations of a Protocol Buffers message, for the plain record `T` that stands for it. The generated classes
/// stay behind these, in "message.cpp". Maps keep the order in which their keys were first added or read. Any thread.
template <class T>
struct Message {
    static constexpr MessageParser<T> Parser{};
    [[nodiscard]] static const google::protobuf::Descriptor& Descriptor();

    [[nodiscard]] std::string ToByteArray() const;
    void WriteTo(std::ostream& output) const;
    [[nodiscard]] size_t CalculateSize() const { return ToByteArray().size(); }

    /// As if the other's bytes followed this one's. After a MessageParseError nothing has changed.
    void MergeFrom(std::string_view input);
    void MergeFrom(const T& other) { MergeFrom(other.ToByteArray()); }

    [[nodiscard]] T Clone() const { return Self(); }

    /// By value, whatever the order of the maps.
    [[nodiscard]] bool Equals(const T& other) const;
    friend bool operator==(const T& left, const T& right) { return left.Equals(right); }
    [[nodiscard]] size_t GetHashCode() const;

    /// JSON, for diagnostics.
    [[nodiscard]] std::string ToString() const;

private:
    [[nodiscard]] const T& Self() const { return static_cast<const T&>(*this); }
};

}  // namespace lumbra
