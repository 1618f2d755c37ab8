#pragma once

#include <string>

namespace engine::ui {

/// What a label shows. Either text may be empty.
struct LabelRecord {
    std::string text;
    std::string tooltip;

    bool operator==(const LabelRecord&) const = default;
};

}  // namespace engine::ui
