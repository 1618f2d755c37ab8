/*
 * Lists the settings of the mesh effects for access by name and enters the effects into the
 * reflection table. State that the effects work out while running, such as measured extents and
 * outlines, is left out of the lists.
 */
#include "base/reflection/type_builder.h"
#include "ui/mesh/circle_image.h"
#include "ui/mesh/gradient.h"
#include "ui/mesh/graphic_scroller.h"
#include "ui/mesh/letter_spacing.h"
#include "ui/mesh/uv_flip.h"
#include "ui/mesh/visible_area.h"
#include "ui/widget_types.h"

namespace lumbra {

using base::Register;
using base::TypeBuilder;

void Framework::UI::Gradient::Reflect(TypeBuilder<Gradient>& type) {
    type.Base<engine::ui::MeshEffect>()
        .Field<&Gradient::orientation>("orientation")
        .Field<&Gradient::gradient>("gradient");
}

// A new pps affects the motion only once the content is measured again, because the duration is
// stored then. Refresh is listed so that a caller working by name can bring that about.
void Framework::UI::GraphicScroller::Reflect(TypeBuilder<GraphicScroller>& type) {
    type.Base<engine::ui::MeshEffect>()
        .Field<&GraphicScroller::orientation>("orientation")
        .Field<&GraphicScroller::pps>("pps")
        .Field<&GraphicScroller::waiting>("waiting")
        .Field<&GraphicScroller::paddingStart>("paddingStart")
        .Field<&GraphicScroller::paddingEnd>("paddingEnd")
        .Field<&GraphicScroller::alphaBorder>("alphaBorder")
        .Method<&GraphicScroller::Refresh>("Refresh");
}

void Framework::UI::VisibleArea::Reflect(TypeBuilder<VisibleArea>& type) {
    type.Base<engine::ui::MeshEffect>().Field<&VisibleArea::width>("width").Field<&VisibleArea::height>("height");
}

// These are plain fields, so writing one does not itself request a new mesh; the value is used
// when the mesh is next built.
void CircleImage::Reflect(TypeBuilder<CircleImage>& type) {
    type.Base<engine::ui::MeshEffect>()
        .Field<&CircleImage::centerXOffset>("centerXOffset")
        .Field<&CircleImage::centerYOffset>("centerYOffset")
        .Field<&CircleImage::fillPercent>("fillPercent")
        .Field<&CircleImage::fill>("fill")
        .Field<&CircleImage::thickness>("thickness")
        .Field<&CircleImage::segements>("segements")
        .Field<&CircleImage::angle>("angle")
        .Field<&CircleImage::rectScale>("rectScale");
}

// The spacing appears twice: "m_spacing" reaches the stored field directly, while "spacing" goes
// through SetSpacing, which asks for a new mesh when the value changes.
void LetterSpacing::Reflect(TypeBuilder<LetterSpacing>& type) {
    type.Base<engine::ui::MeshEffect>()
        .Field<&LetterSpacing::useRichText>("useRichText")
        .Field<&LetterSpacing::_spacing>("m_spacing", base::kSerialized)
        .Property<&LetterSpacing::spacing, &LetterSpacing::SetSpacing>("spacing", base::kDerived);
}

void RegisterMeshEffectTypes() {
    Register<Framework::UI::Gradient>("Framework.UI.Gradient");
    Register<Framework::UI::GraphicScroller>("Framework.UI.GraphicScroller");
    Register<Framework::UI::VisibleArea>("Framework.UI.VisibleArea");
    // UVFlip has no fields and no Reflect of its own, so there is no list for it above.
    Register<UVFlip>("UVFlip");
    Register<CircleImage>("CircleImage");
    Register<LetterSpacing>("LetterSpacing");
}

}  // namespace lumbra
