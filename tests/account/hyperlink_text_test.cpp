/*
 * Checks the links in a label by their pixels, their mesh and the clicks they answer. Show sets
 * the text and runs a step, so that MiddleOf can turn a column and a line of the fresh layout into
 * a screen position. Each clicked name is added to one string with a blank behind it, which also
 * records the order.
 */
#include "account/ui/hyperlink_text.h"

#include <gmock/gmock.h>

#include "engine/ui/display/screen.h"
#include "support/engine/engine_test.h"
#include "support/engine/ui_driver.h"

namespace lumbra::LumbraSDK {
namespace {

using engine::Vector2;

/// A label five characters wide and three lines high.
class Hyperlinks : public support::EngineTest {
protected:
    static constexpr float kSize = 40;

    Hyperlinks() {
        label.SetFontSize(kSize);
        label.hyperlickCallback += [this](const std::string& name) { clicked += name + " "; };
    }

    void Show(std::string text) {
        label.SetText(std::move(text));
        Step();
    }

    // The label is 210 by 160, so its top left corner is at (-105, 80) from the centre. The middle
    // of column 1 is at -105 + 1.5 * 40 = -45. Fractions are allowed.
    [[nodiscard]] Vector2 MiddleOf(float column, float line) const {
        const float lineHeight = label.Layout().lines[0].height;
        return support::CenterOf(label) + Vector2{-105 + (column + 0.5f) * kSize, 80 - (line + 0.5f) * lineHeight};
    }

    /// Whether a row of pixels in the lower half of the line is of the link colour all the way between two columns.
    [[nodiscard]] bool IsUnderlined(int line, float from, float to) const {
        const auto picture = engine::ui::Screen::Capture();
        for (float y = MiddleOf(0, line).y; y > MiddleOf(0, line + 0.6f).y; --y) {
            int coloured = 0, all = 0;
            for (float x = MiddleOf(from, line).x; x < MiddleOf(to, line).x; ++x, ++all) {
                // Positions count upwards and picture rows downwards, hence the flip.
                const engine::Pixel pixel = picture->At(x, picture->Height() - 1 - y);
                coloured += pixel.r > 150 && pixel.b < 80;
            }
            if (coloured == all) return true;
        }
        return false;
    }

    HyperlinkText& label = support::AddElement<HyperlinkText>(support::MakeCanvas(), {}, {210, 160});
    std::string clicked;
};

TEST_F(Hyperlinks, AreUnderlinedAndClickableOnEveryLine) {
    Show("<a href=policy>隐私政策及服务</a>和<a href=terms>条款</a>请阅读");
    EXPECT_TRUE(IsUnderlined(0, 0, 4));
    EXPECT_TRUE(IsUnderlined(1, 0, 1));
    EXPECT_FALSE(IsUnderlined(1, 1, 3));
    EXPECT_FALSE(IsUnderlined(2, 0, 1));

    // The first line holds five characters of the policy link and the second its last two, then 和
    // and the terms link. The clicks on 和 and on the third line must add nothing.
    for (const Vector2 place : {Vector2{4, 0}, {0, 1}, {2, 1}, {4, 1}, {1, 2}})
        support::ClickAt(MiddleOf(place.x, place.y));
    EXPECT_EQ(clicked, "policy policy terms ");
}

TEST_F(Hyperlinks, EndWhereTheTextIsCutOff) {
    Show("<a href=a>一二</a>\n\n三四五<a href=b>六七八九十</a><a href=c>百</a>");
    const size_t glyphs = label.Layout().characters.size();
    // Glyphs and underlines take four vertices each. The third line ends after 七, so b shows two
    // characters and c none.
    EXPECT_EQ(label.GetMesh().vertices.size(), 4 * (glyphs + 2)) << "an underline for a, and one for what shows of b";
}

TEST_F(Hyperlinks, LetAReceiverChangeTheText) {
    label.onHrefClick() += [this](std::string name) {
        // Replaces the text before the name is used, so the name must outlive the old link. The
        // new address contains a blank and makes no link: the second click adds nothing.
        label.SetText("<a href=has blank>无</a>");
        clicked += name;
    };
    Show("<a href=long-enough-to-live-on-the-heap>隐私</a>");
    support::ClickAt(MiddleOf(0, 0));
    support::ClickAt(MiddleOf(0, 0));
    EXPECT_EQ(clicked, "long-enough-to-live-on-the-heap long-enough-to-live-on-the-heap");
}

}  // namespace
}  // namespace lumbra::LumbraSDK
