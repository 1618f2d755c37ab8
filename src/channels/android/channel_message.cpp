/*
 * Reads the channel's JSON messages and makes forms of them that can be logged. Read checks the
 * envelope and parses the text in its "data" member as a payload of its own. Masked builds on
 * Read, and falls back to the mere length when the message cannot be read.
 */
#include "channels/android/channel_message.h"

#include <algorithm>

#include "base/text/format.h"
#include "base/text/parse.h"
#include "base/text/strings.h"
#include "base/text/unicode.h"

namespace lumbra {
namespace {

using base::Json;

constexpr std::string_view kSecrets[] = {"access_token", "image_token", "captcha_code",
                                         "validate",     "seccode",     "order_sign"};

bool IsQooApp(std::string_view callbackType) { return callbackType.starts_with("qoo"); }

// Works on its own copy, so the caller's JSON keeps its secrets. It descends through objects and
// arrays, and replaces a matching member whole, whatever its type.
Json WithoutSecrets(Json value, bool fromQooApp) {
    if (!value.is_structured()) return value;
    for (auto& [name, member] : value.items()) {
        const bool secret = std::ranges::count(kSecrets, name) != 0 || (fromQooApp && name == "data");
        member = secret ? Json("***") : WithoutSecrets(std::move(member), fromQooApp);
    }
    return value;
}

}  // namespace

CallbackData::CallbackData(std::string_view text, bool fromQooApp) : _fromQooApp(fromQooApp) {
    if (base::Contains(text, "{")) _value = base::TryParseJson(text);
}

std::optional<std::string> CallbackData::Text(std::string_view member) const {
    return _value ? base::FindText(*_value, member) : std::nullopt;
}

std::string CallbackData::ToString() const {
    return _value ? base::WriteJson(WithoutSecrets(*_value, _fromQooApp)) : "";
}

std::optional<ChannelMessage> ChannelMessage::Read(const Json& envelope) {
    if (!envelope.is_object()) return std::nullopt;
    // Missing members get defaults, so an empty object reads as a message with an empty type, code
    // 0 and no payload.
    const Json type = envelope.value("callbackType", Json(""));
    const Json data = envelope.value("data", Json(""));
    const Json code = envelope.value("code", Json(0));
    // Read from its text, so that a fraction, a quoted number and one that is too large are all refused.
    const auto number = base::TryParse<int>(base::WriteJson(code));
    if (!type.is_string() || !data.is_string() || !number) return std::nullopt;

    const auto& name = type.get_ref<const std::string&>();
    const auto& text = data.get_ref<const std::string&>();
    return ChannelMessage{name, *number, CallbackData(text, IsQooApp(name)), base::Utf16Length(text)};
}

std::string ChannelMessage::Masked(std::string_view text) {
    const auto envelope = base::TryParseJson(text);
    const auto message = envelope ? Read(*envelope) : std::nullopt;
    if (!message) return LengthOnly(text);

    Json masked = WithoutSecrets(*envelope, false);
    if (message->dataLength > 0) {
        // The member is JSON inside a text, which WithoutSecrets sees as one plain string. So the
        // parsed payload is masked separately and written back, and a text that does not parse is
        // replaced by its length.
        masked["data"] = message->data ? message->data.ToString() : LengthOnly(*base::FindText(*envelope, "data"));
    }
    return base::WriteJson(masked);
}

std::string ChannelMessage::LengthOnly(std::string_view text) {
    return base::Format("({0} characters)", base::Utf16Length(text));
}

}  // namespace lumbra
