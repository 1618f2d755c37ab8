#pragma once

#include <cstdint>
#include <string>

#include "assets/messages/message.h"
#include "base/ordered_map.h"

// The message of "LanguageDataStruct.proto".

namespace lumbra::Framework::Locale {

/// The stored form of a text table.
struct KeyValue : Message<KeyValue> {
    base::OrderedMap<uint32_t, std::string> Texts;

    using Message::MergeFrom;
    /// Throws ArgumentError, and adds nothing, when both have a key.
    void MergeFrom(const KeyValue& other);
};

namespace LanguageDataStructReflection {
[[nodiscard]] const google::protobuf::FileDescriptor& Descriptor();
}

}  // namespace lumbra::Framework::Locale
