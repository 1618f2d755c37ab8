#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "base/text/pattern.h"
#include "engine/ui/graphic.h"

namespace lumbra {

/// Widens or narrows the gaps between the letters of the label on its object. Each line keeps its alignment.
class LetterSpacing : public engine::ui::MeshEffect {
public:
    static constexpr std::string_view SupportedTagRegexPattersn =
        "<b>|</b>|<i>|</i>|<size=.*?>|</size>|<color=.*?>|</color>|<material=.*?>|</material>";

    /// Whether tags are passed over, and not spaced as if they were letters.
    bool useRichText = false;

    /// In hundredths of the font size.
    [[nodiscard]] float spacing() const { return _spacing; }
    void SetSpacing(float spacing);

    void ModifyMesh(engine::ui::Mesh& mesh) override;
    /// `vertices` is a triangle stream with six for each character.
    void ModifyVertices(std::span<engine::ui::Vertex> vertices) const;

    /// The length is in code points.
    static std::vector<base::Match> GetRegexMatchedTagCollection(std::string_view line, int& lineLengthWithoutTags);

    static void Reflect(base::TypeBuilder<LetterSpacing>& type);

private:
    float _spacing = 0;
};

}  // namespace lumbra
