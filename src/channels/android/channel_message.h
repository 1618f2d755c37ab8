#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace lumbra {

/// The payload of a channel message, if it has one.
class CallbackData {
public:
    CallbackData() = default;
    /// Only a JSON text with a brace in it is a payload. QooApp's has a secret under the name "data".
    CallbackData(std::string_view text, bool fromQooApp);

    explicit operator bool() const { return _value.has_value(); }
    /// Absent unless that member is a text.
    [[nodiscard]] std::optional<std::string> Text(std::string_view member) const;
    /// For logs: its JSON text with the secrets masked.
    [[nodiscard]] std::string ToString() const;

private:
    std::optional<base::Json> _value;
    bool _fromQooApp = false;
};

/// A message of the channel SDK: `{"callbackType": text, "code": integer, "data": text}`, each member optional.
struct ChannelMessage {
    /// Absent when a member is of another type.
    [[nodiscard]] static std::optional<ChannelMessage> Read(const base::Json& envelope);

    /// For logs, which bug reports upload: a message with its secrets masked.
    [[nodiscard]] static std::string Masked(std::string_view text);
    /// All that may be told of a text in which the secrets cannot be found.
    [[nodiscard]] static std::string LengthOnly(std::string_view text);

    std::string callbackType;
    int code = 0;
    CallbackData data;
    /// Of the "data" text, in UTF-16 units.
    size_t dataLength = 0;
};

}  // namespace lumbra
