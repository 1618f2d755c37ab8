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

constexpr float kUnderlineRoom = 4;
constexpr float kUnderlineOverhang = 1;

int VertexCountOf(std::string_view text) { return kCorners * static_cast<int>(base::CodePointCount(text)); }

Vector2 PositionOf(const Mesh& mesh, int vertex) {
    return {mesh.vertices[vertex].position.x, mesh.vertices[vertex].position.y};
}

void FindBoxes(HyperlinkText::HyperlinkInfo& link, const Mesh& mesh, const engine::ui::TextLayout& layout) {
    link.boxes.clear();
    link.linefeedIndexList.clear();
    for (int i = link.startIndex; i < std::min(link.endIndex, mesh.VertexCount()); i += kCorners) {
        // A glyph's quad ends with its ink, so the box takes in the room for the underline below it.
        const Vector2 min = PositionOf(mesh, i + BottomLeft) - Vector2{0, kUnderlineRoom};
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
    DrawUnderLine(mesh);
}

void HyperlinkText::DrawUnderLine(Mesh& mesh) {
    for (const HyperlinkInfo& link : m_HrefInfos) {
        for (const Rect& box : link.boxes) MeshUnderLine(mesh, box.Min(), {box.XMax(), box.y});
    }
}

void HyperlinkText::MeshUnderLine(Mesh& mesh, Vector2 start, Vector2 end) {
    auto quad = GlyphQuad(U'—');
    // The dash keeps its own weight, in the middle of its room.
    const float weight = std::min(quad[TopLeft].position.y - quad[BottomLeft].position.y, kUnderlineRoom);
    const float margin = (kUnderlineRoom - weight) / 2;
    quad[BottomLeft].position = {start.x - kUnderlineOverhang, start.y + margin};
    quad[BottomRight].position = {end.x + kUnderlineOverhang, end.y + margin};
    quad[TopRight].position = {end.x + kUnderlineOverhang, end.y + margin + weight};
    quad[TopLeft].position = {start.x - kUnderlineOverhang, start.y + margin + weight};

    // Only the middle of the dash is stretched: its ends are faint.
    const float middle = (quad[TopLeft].uv.x + quad[TopRight].uv.x) / 2;
    for (engine::ui::Vertex& vertex : quad) {
        vertex.color = innerTextColor;
        vertex.uv.x = middle;
    }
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
