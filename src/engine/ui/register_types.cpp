/*
 * Describes the UI types to the reflection system, so that scene data can name them and their
 * values. The classes list their members in Reflect, and RegisterCanvasTypes gives the types the
 * names they are known by. Property takes a getter and a setter, so a write runs the setter's
 * work, while Field points at the member itself. Base names the parent class, whose members are
 * described there and not repeated. As members of their classes, the Reflect functions can also
 * reach private fields.
 */
#include "engine/ui/register_types.h"

#include "base/reflection/type_builder.h"
#include "engine/media/camera.h"
#include "engine/media/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/image.h"

namespace engine::ui {

using base::TypeBuilder;

void RectangleTransform::Reflect(TypeBuilder<RectangleTransform>& type) {
    using T = RectangleTransform;
    // These setters end in Change, so a written value marks the transform and announces a changed
    // rectangle. The size needs no entry, since it follows from the anchors, the size delta and
    // the parent.
    type.Base<Transform>()
        .Property<&T::AnchorMin, &T::SetAnchorMin>("anchorMin")
        .Property<&T::AnchorMax, &T::SetAnchorMax>("anchorMax")
        .Property<&T::Pivot, &T::SetPivot>("pivot")
        .Property<&T::SizeDelta, &T::SetSizeDelta>("sizeDelta")
        .Property<&T::AnchoredPosition, &T::SetAnchoredPosition>("anchoredPosition");
}

void Element::Reflect(TypeBuilder<Element>& type) { type.Base<Component>(); }

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    // The mode and the camera go through setters; the two orders are plain fields.
    type.Base<Element>()
        .Property<&Canvas::GetRenderMode, &Canvas::SetRenderMode>("renderMode")
        .Property<&Canvas::WorldCamera, &Canvas::SetWorldCamera>("camera")
        .Field<&Canvas::_sortingOrder>("sortingOrder")
        .Field<&Canvas::_ownOrder>("ownOrder");
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& type) {
    type.Base<Element>()
        .Field<&CanvasScaler::referenceResolution>("referenceResolution")
        .Field<&CanvasScaler::match>("match");
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& type) {
    // The base is Component and not Element, so a group does not ask for a rectangle transform.
    // Alpha may hold a value outside 0 to 1 here, because Collect clamps it before multiplying.
    type.Base<Component>()
        .Field<&CanvasGroup::alpha>("alpha")
        .Field<&CanvasGroup::interactable>("interactable")
        .Field<&CanvasGroup::takesHits>("takesHits");
}

// There is nothing to store: the clip area is the object's own rectangle, which the transform
// describes.
void RectClip::Reflect(TypeBuilder<RectClip>& type) { type.Base<Element>(); }

void Raycaster::Reflect(TypeBuilder<Raycaster>& type) { type.Base<Component>(); }

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    // The color is written through its setter, the raycast flag and the material are not.
    type.Base<Element>()
        .Property<&Graphic::GetColor, &Graphic::SetColor>("color")
        .Field<&Graphic::raycastTarget>("raycastTarget")
        .Field<&Graphic::_material>("material");
}

void MeshEffect::Reflect(TypeBuilder<MeshEffect>& type) { type.Base<Element>(); }

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Property<&Image::GetSprite, &Image::SetSprite>("sprite")
        .Property<&Image::GetImageType, &Image::SetImageType>("imageType");
}

void RawImage::Reflect(TypeBuilder<RawImage>& type) {
    type.Base<Graphic>().Property<&RawImage::GetTexture, &RawImage::SetTexture>("texture");
}

void LayoutController::Reflect(TypeBuilder<LayoutController>& type) { type.Base<Element>(); }

void SizeFitter::Reflect(TypeBuilder<SizeFitter>& type) {
    type.Base<LayoutController>().Field<&SizeFitter::horizontal>("horizontal").Field<&SizeFitter::vertical>("vertical");
}

void BoundCall::Reflect(TypeBuilder<BoundCall>& type) {
    // There is no Base here, nor in BoundCalls, StateTints and StateSprites: they are described as
    // values that stand on their own, not as components.
    type.Field<&BoundCall::target>("target").Field<&BoundCall::method>("method").Field<&BoundCall::argument>(
        "argument");
}

void BoundCalls::Reflect(TypeBuilder<BoundCalls>& type) { type.Field<&BoundCalls::calls>("calls"); }

void StateTints::Reflect(TypeBuilder<StateTints>& type) {
    type.Field<&StateTints::normal>("normal")
        .Field<&StateTints::highlighted>("highlighted")
        .Field<&StateTints::pressed>("pressed")
        .Field<&StateTints::selected>("selected")
        .Field<&StateTints::disabled>("disabled");
}

void StateSprites::Reflect(TypeBuilder<StateSprites>& type) {
    // Unlike StateTints, this has no entry for the normal state.
    type.Field<&StateSprites::highlighted>("highlighted")
        .Field<&StateSprites::pressed>("pressed")
        .Field<&StateSprites::selected>("selected")
        .Field<&StateSprites::disabled>("disabled");
}

void Selectable::Reflect(TypeBuilder<Selectable>& type) {
    // Button, Toggle and Slider name this as their base, so an entry added here counts for them as
    // well.
    type.Base<Element>()
        .Field<&Selectable::_interactable>("interactable")
        .Field<&Selectable::transition>("transition")
        .Field<&Selectable::tints>("tints")
        .Field<&Selectable::sprites>("sprites")
        .Field<&Selectable::stateGraphic>("stateGraphic");
}

void Button::Reflect(TypeBuilder<Button>& type) { type.Base<Selectable>().Field<&Button::onClick>("onClick"); }

void Toggle::Reflect(TypeBuilder<Toggle>& type) {
    type.Base<Selectable>()
        .Field<&Toggle::_on>("isOn", base::kSerialized)
        .Field<&Toggle::checkMark>("checkMark")
        .Field<&Toggle::onValueChanged>("onValueChanged");
}

void Slider::Reflect(TypeBuilder<Slider>& type) {
    // The value is a field like its two limits, so no setter compares them and the order in which
    // the three are written does not matter here.
    type.Base<Selectable>()
        .Field<&Slider::minValue>("minValue")
        .Field<&Slider::maxValue>("maxValue")
        .Field<&Slider::_value>("value", base::kSerialized)
        .Field<&Slider::fillPart>("fillPart")
        .Field<&Slider::knob>("knob")
        .Field<&Slider::onValueChanged>("onValueChanged");
}

void ScrollView::Reflect(TypeBuilder<ScrollView>& type) {
    // The base is LayoutController and not Selectable, so a scroll view has no tints, sprites or
    // interactable entry.
    type.Base<LayoutController>()
        .Field<&ScrollView::content>("content")
        .Field<&ScrollView::viewport>("viewport")
        .Field<&ScrollView::horizontal>("horizontal")
        .Field<&ScrollView::vertical>("vertical")
        .Field<&ScrollView::wheelStep>("wheelStep");
}

// Within this list a base stands before the types that name it, as Element before Graphic and
// Graphic before Image. With a new type placed the same way, it does not matter whether Register
// looks up the base at once.
void RegisterCanvasTypes() {
    using base::Register;
    Register<Camera>("Engine.Camera");
    Register<RenderTexture>("Engine.RenderTexture");
    // The names are literals and not taken from the C++ types. Renaming a class leaves them as
    // they are, while a changed literal no longer matches data that holds the old one.
    Register<RectangleTransform>("Engine.UI.RectangleTransform");
    Register<Element>("Engine.UI.Element");
    Register<Canvas>("Engine.UI.Canvas");
    Register<CanvasScaler>("Engine.UI.CanvasScaler");
    Register<CanvasGroup>("Engine.UI.CanvasGroup");
    Register<RectClip>("Engine.UI.RectClip");
    Register<Raycaster>("Engine.UI.Raycaster");
    Register<Graphic>("Engine.UI.Graphic");
    Register<MeshEffect>("Engine.UI.MeshEffect");
    Register<Image>("Engine.UI.Image");
    Register<RawImage>("Engine.UI.RawImage");
    Register<LayoutController>("Engine.UI.LayoutController");
    Register<SizeFitter>("Engine.UI.SizeFitter");

    Register<BoundCall>("Engine.UI.BoundCall");
    Register<BoundCalls>("Engine.UI.BoundCalls");
    // Each instantiation is a C++ type of its own and so needs its own entry and name. An event
    // with another argument type takes a further line.
    Register<BindableEvent<>>("Engine.UI.BindableEvent");
    Register<BindableEvent<bool>>("Engine.UI.BindableBoolEvent");
    Register<BindableEvent<float>>("Engine.UI.BindableFloatEvent");
    Register<BindableEvent<std::string>>("Engine.UI.BindableTextEvent");

    Register<StateTints>("Engine.UI.StateTints");
    Register<StateSprites>("Engine.UI.StateSprites");
    Register<Selectable>("Engine.UI.Selectable");
    Register<Button>("Engine.UI.Button");
    Register<Toggle>("Engine.UI.Toggle");
    Register<Slider>("Engine.UI.Slider");
    Register<ScrollView>("Engine.UI.ScrollView");
}

}  // namespace engine::ui
