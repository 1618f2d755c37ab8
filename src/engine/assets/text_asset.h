#pragma once

#include <string>
#include <utility>

#include "engine/scene/object.h"

namespace engine {

/// The exact bytes of a file, which need not be text. Shared by its handles.
class TextAsset : public Object {
public:
    explicit TextAsset(std::string bytes = {}) : _bytes(std::move(bytes)) {}

    [[nodiscard]] const std::string& Bytes() const { return _bytes; }
    /// The bytes as valid UTF-8, without a byte-order mark.
    [[nodiscard]] std::string Text() const;

    static void Reflect(base::TypeBuilder<TextAsset>& type);

private:
    std::string _bytes;
};

}  // namespace engine
