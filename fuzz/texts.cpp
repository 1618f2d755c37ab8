#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>

#include "base/text/format.h"
#include "base/text/unicode.h"
#include "base/time/date_time.h"
#include "engine/ui/text/text_layout.h"
#include "engine/ui/text/typeface.h"
#include "targets.h"

namespace fuzz {

void RichText(const std::string& bytes) {
    using namespace engine::ui;
    const std::u32string text = base::ToCodePoints(bytes);
    Require(ApplyMarkup(text, {}).size() == text.size(), "every character keeps its index");

    static const auto typeface = Typeface::FromFolderOrSystem("");
    const TextLayout layout = LayOutText(text, *typeface, {.truncate = false}, 100, 100);
    Require(layout.characters.size() == text.size() && !layout.lines.empty(), "every character has a place");
    Require(std::isfinite(layout.width) && std::isfinite(layout.height), "a text has a finite size");
}

void FormatPattern(const std::string& bytes) {
    using Reals = std::numeric_limits<double>;
    Allowing<base::FormatError>([&] {
        std::ignore = base::Format(bytes, 1234, -0.125, "文本", INT64_MIN, Reals::max(), Reals::denorm_min(),
                                   Reals::quiet_NaN(), 99.995f, base::DateTime(2024, 2, 29, 23, 59, 59, 999), 0.0);
    });
}

}  // namespace fuzz
