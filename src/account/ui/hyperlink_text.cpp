#include "account/ui/hyperlink_text.h"

#include <algorithm>

#include "base/text/pattern.h"
#include "base/text/unicode.h"
#include "engine/loop/console.h"

namespace lumbra::LumbraSDK {
namespace {

using engine::Rect;
using engine::Vector2;
using engine::ui::Mesh;

constexpr int kCorners = 4;
enum Corner { TopLeft, TopRight, BottomRight, BottomLeft };

constexpr float kUnderlineHeight = 4;
/// On both sides, so that the pieces under neighbouring characters meet.
constexpr float kUnderlineOverhang = 1;

int VertexCountOf(std::string_view text) { return kCorners * static_cast<int>(base::CodePointCount(text)); }

Vector2 PositionOf(const Mesh& mesh, int vertex) {
    return {mesh.vertices[vertex].position.x, mesh.vertices[vertex].position.y};
}

void FindBoxes(HyperlinkText::HyperlinkInfo& link, const Mesh& mesh, const engine::ui::TextLayout& layout) {
    link.boxes.clear();
    link.linefeedIndexList.clear();
    for (int i = link.startIndex; i < std::min(link.endIndex, mesh.VertexCount()); i += kCorners) {
        const Vector2 min = PositionOf(mesh, i + BottomLeft);
        const Vector2 max = PositionOf(mesh, i + TopRight);
        const size_t character = i / kCorners;
        if (link.boxes.empty() || layout.LineOf(character) != layout.LineOf(character - 1)) {
            link.linefeedIndexList.push_back(i);
            link.boxes.push_back(Rect::FromCorners(min, max));
        } else {
            Rect& box = link.boxes.back();
            box = Rect::FromCorners(engine::Min(box.Min(), min), engine::Max(box.Max(), max));
        }
    }
}

}  // namespace

void HyperlinkText::SetVerticesDirty() {
    Text::SetVerticesDirty();
    m_OutputText = GetOutputText(GetText());
}

std::string HyperlinkText::GetOutputText(const std::string& source) {
    static const base::Pattern s_HrefRegex(R"(<a href=([^>\n\s]+)>(.*?)(</a>))", {.dotMatchesLineEnds = true});

    m_HrefInfos.clear();
    std::string output;
    size_t position = 0;
    for (const base::Match& match : s_HrefRegex.FindAll(source)) {
        output += source.substr(position, match.Start() - position) + "<color=#dc9b20>";
        const int start = VertexCountOf(output);
        m_HrefInfos.push_back({start, start + VertexCountOf(match[2]) - 1, match[1]});
        output += match[2] + "</color>";
        position = match.End();
    }
    return output + source.substr(position);
}

void HyperlinkText::OnPopulateMesh(Mesh& mesh) {
    Text::OnPopulateMesh(mesh);
    if (m_HrefInfos.empty()) return;

    const engine::ui::TextLayout layout = Layout();
    for (HyperlinkInfo& link : m_HrefInfos) FindBoxes(link, mesh, layout);
    DrawUnderLine(mesh, mesh.VertexCount());
}

void HyperlinkText::DrawUnderLine(Mesh& mesh, int glyphVertices) {
    for (const HyperlinkInfo& link : m_HrefInfos) {
        for (size_t line = 0; line < link.boxes.size(); ++line) {
            const bool isLast = line + 1 == link.boxes.size();
            const int end = isLast ? std::min(link.endIndex, glyphVertices) : link.linefeedIndexList[line + 1];
            const float lowest = link.boxes[line].y;
            for (int i = link.linefeedIndexList[line]; i < end; i += kCorners) {
                MeshUnderLine(mesh, {PositionOf(mesh, i + BottomLeft).x, lowest},
                              {PositionOf(mesh, i + BottomRight).x, lowest});
            }
        }
    }
}

void HyperlinkText::MeshUnderLine(Mesh& mesh, Vector2 start, Vector2 end) {
    auto quad = GlyphQuad(U'—');
    const float left = start.x - kUnderlineOverhang;
    const float right = end.x + kUnderlineOverhang;
    quad[0].position = {left, start.y};
    quad[1].position = {right, end.y};
    quad[2].position = {right, end.y + kUnderlineHeight};
    quad[3].position = {left, start.y + kUnderlineHeight};
    for (engine::ui::Vertex& vertex : quad) vertex.color = innerTextColor;
    mesh.AddQuad(quad);
}

void HyperlinkText::OnPointerClick(const engine::ui::PointerEvent& event) {
    const auto point = Rectangle().ScreenToLocal(event.position, event.pressCamera);
    if (!point) return;
    for (const HyperlinkInfo& link : m_HrefInfos) {
        // The event takes a copy of the name, since a receiver may change the text.
        if (std::ranges::any_of(link.boxes, [&](const Rect& box) { return box.Contains(*point); })) {
            return m_OnHrefClick.Raise(link.name);
        }
    }
}

void HyperlinkText::OnEnable() {
    Text::OnEnable();
    m_OnHrefClick += base::Bind<&HyperlinkText::OnHyperlinkTextInfo>(this);
}

void HyperlinkText::OnDisable() {
    Text::OnDisable();
    m_OnHrefClick -= base::Bind<&HyperlinkText::OnHyperlinkTextInfo>(this);
}

void HyperlinkText::OnHyperlinkTextInfo(std::string name) {
    engine::Console::Log("超链接信息：" + name);
    hyperlickCallback.Raise(name);
}

}  // namespace lumbra::LumbraSDK
