#pragma once

#include <string>
#include <string_view>

#include "engine/scene/object.h"

namespace engine {

/// The exact bytes of a file, which need not be text. Shared by its handles.
class TextAsset : public Object {
public:
    explicit TextAsset(std::string bytes = {}) : _bytes(std::move(bytes)) {}

    [[nodiscard]] const std::string& Bytes() const { return _bytes; }
    /// The bytes without a leading byte order mark.
    [[nodiscard]] std::string Text() const;

    static void Reflect(base::TypeBuilder<TextAsset>& type);

private:
    std::string _bytes;
};

}  // namespace engine
