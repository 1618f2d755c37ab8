#pragma once

#include <string>
#include <vector>

#include "engine/ui/bindable_event.h"
#include "engine/ui/input/handlers.h"
#include "engine/ui/text/text.h"

namespace lumbra::LumbraSDK {

/// A label whose text may hold links, written `<a href=NAME>TEXT</a>`. It colours and underlines each TEXT, and reports
/// the NAME of the one that is clicked. Main thread only.
class HyperlinkText : public engine::ui::Text, public engine::ui::ClickHandler {
public:
    using HrefClickEvent = engine::ui::BindableEvent<std::string>;

    /// A link as it was last drawn. The indexes count vertices: four for each character of the output text.
    struct HyperlinkInfo {
        int startIndex = 0;
        int endIndex = 0;
        std::string name;
        /// One for each line, in the label's own space.
        std::vector<engine::Rect> boxes;
        /// Where each of those lines begins.
        std::vector<int> linefeedIndexList;
    };

    static constexpr engine::Pixel innerTextColor{220, 155, 32, 255};

    /// Told of clicks while the label is enabled.
    base::Event<const std::string&> hyperlickCallback;

    [[nodiscard]] HrefClickEvent& onHrefClick() { return m_OnHrefClick; }
    /// The text with its markup.
    [[nodiscard]] const std::string& GetHyperlinkInfo() const { return GetText(); }

    void SetVerticesDirty() override;
    void OnPointerClick(const engine::ui::PointerEvent& event) override;

    static void Reflect(base::TypeBuilder<HyperlinkText>& type);

protected:
    /// Lists the links of `source`, and gives it with a colour tag in the place of each.
    virtual std::string GetOutputText(const std::string& source);

    [[nodiscard]] const std::string& DisplayedText() const override { return m_OutputText; }
    void OnPopulateMesh(engine::ui::Mesh& mesh) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnHyperlinkTextInfo(std::string name);
    void DrawUnderLine(engine::ui::Mesh& mesh);
    void MeshUnderLine(engine::ui::Mesh& mesh, engine::Vector2 start, engine::Vector2 end);

    std::string m_OutputText;
    std::vector<HyperlinkInfo> m_HrefInfos;
    HrefClickEvent m_OnHrefClick;
};

}  // namespace lumbra::LumbraSDK
