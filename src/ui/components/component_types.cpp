/*
 * Gathers the reflection tables of the small components and registers their types. Each table
 * pairs a member with the string by which it is found, and that string need not match the member's
 * own name. A member left out of its table is not reachable through it. Changing a string
 * therefore breaks whatever looks the member or type up by the old one, even though the code still
 * compiles.
 */
#include "base/reflection/type_builder.h"
#include "ui/components/animator_state_events.h"
#include "ui/components/auto_set_canvas_camera.h"
#include "ui/components/behaviour_extended.h"
#include "ui/components/change_mesh_renderer_order.h"
#include "ui/components/event_handlers.h"
#include "ui/components/fade.h"
#include "ui/components/frame_sequence.h"
#include "ui/components/render_camera_to_image.h"
#include "ui/components/slider_text.h"
#include "ui/widget_types.h"

namespace lumbra {

using base::Register;
using base::TypeBuilder;

void Framework::FrameSequence::Reflect(TypeBuilder<FrameSequence>& type) {
    type.Base<engine::Component>().Field<&FrameSequence::sprites>("sprites").Field<&FrameSequence::interval>(
        "interval");
}

// A plain value type, not a component, so it names no base. It is registered separately below.
void UtilityLibs::RenderCameraToImage::Size::Reflect(TypeBuilder<Size>& type) {
    type.Field<&Size::x>("x").Field<&Size::y>("y");
}

void UtilityLibs::RenderCameraToImage::Reflect(TypeBuilder<RenderCameraToImage>& type) {
    type.Base<engine::Component>()
        .Field<&RenderCameraToImage::rawImage>("rawImage")
        .Field<&RenderCameraToImage::rtSize>("rtSize")
        .Field<&RenderCameraToImage::replacement>("replacement");
}

// Format is a field of this class here, not the text formatting function.
void SliderText::Reflect(TypeBuilder<SliderText>& type) {
    type.Base<engine::Component>()
        .Field<&SliderText::slider>("slider")
        .Field<&SliderText::text>("text")
        .Field<&SliderText::Format>("Format")
        .Method<&SliderText::OnSliderValueChanged>("OnSliderValueChanged");
}

// The member is private, so its table must be a member function to reach it. It is registered
// without the underscore and with the serialized flag, as are the private fields of Fade; the
// public fields pass no flag.
void AutoSetCanvasCamera::Reflect(TypeBuilder<AutoSetCanvasCamera>& type) {
    type.Base<engine::Component>().Field<&AutoSetCanvasCamera::_cameraTag>("cameraTag", base::kSerialized);
}

// Both values are read once, when the component is created. Setting them through reflection later
// leaves the renderers as they are.
void ChangeMeshRendererOrder::Reflect(TypeBuilder<ChangeMeshRendererOrder>& type) {
    type.Base<engine::Component>()
        .Field<&ChangeMeshRendererOrder::bgRender>("bgRender")
        .Field<&ChangeMeshRendererOrder::sortingOrder>("sortingOrder");
}

void BehaviourEventHandler::Reflect(TypeBuilder<BehaviourEventHandler>& type) {
    type.Base<engine::Component>()
        .Field<&BehaviourEventHandler::OnStartEvent>("OnStartEvent")
        .Field<&BehaviourEventHandler::OnDestroyEvent>("OnDestroyEvent")
        .Field<&BehaviourEventHandler::OnEnableEvent>("OnEnableEvent")
        .Field<&BehaviourEventHandler::OnDisableEvent>("OnDisableEvent");
}

// The callback is left out because code assigns it; only the method that bound calls aim at is
// exposed.
void InvokeToCodeEventHandler::Reflect(TypeBuilder<InvokeToCodeEventHandler>& type) {
    type.Base<engine::Component>().Method<&InvokeToCodeEventHandler::Invoke>("Invoke");
}

// The stored switch value is the state before the first toggle. Starting from false, the first
// call raises the on event; starting from true, the off event. Writing the field directly raises
// neither.
void ToggleEventHandler::Reflect(TypeBuilder<ToggleEventHandler>& type) {
    type.Base<engine::Component>()
        .Field<&ToggleEventHandler::IsOn>("IsOn")
        .Field<&ToggleEventHandler::OnToggleOnEvent>("OnToggleOnEvent")
        .Field<&ToggleEventHandler::OnToggleOffEvent>("OnToggleOffEvent")
        .Method<&ToggleEventHandler::OnToggle>("OnToggle");
}

// The registered state matters at the start: if it already says that a fade-in is complete, a
// fade-in is skipped and its callback runs at once. Play and Setup can be called by name, while
// FadeIn and FadeOut, which take callbacks, are not registered.
void Fade::Reflect(TypeBuilder<Fade>& type) {
    type.Base<engine::Component>()
        .Field<&Fade::_fadeType>("fadeType", base::kSerialized)
        .Field<&Fade::_fadeTargetType>("fadeTargetType", base::kSerialized)
        .Field<&Fade::_target>("target", base::kSerialized)
        .Field<&Fade::Duration>("Duration")
        .Field<&Fade::PlayOnEnable>("PlayOnEnable")
        .Field<&Fade::OnAfterFadeIn>("OnAfterFadeIn")
        .Field<&Fade::OnAfterFadeOut>("OnAfterFadeOut")
        .Field<&Fade::fadeState>("fadeState")
        .Method<&Fade::Play>("Play")
        .Method<&Fade::Setup>("Setup");
}

// Types in a nested namespace carry it in their name, joined with a dot, while those directly in
// the outer one, such as SliderText, have no prefix. The behaviour base and the two animator types
// declare no table of their own and are registered by name alone.
void RegisterSmallComponentTypes() {
    Register<Framework::FrameSequence>("Framework.FrameSequence");
    Register<UtilityLibs::BehaviourExtended>("UtilityLibs.BehaviourExtended");
    Register<UtilityLibs::AnimatorStateEventAdaptor>("UtilityLibs.AnimatorStateEventAdaptor");
    Register<UtilityLibs::AnimatorStateEventListener>("UtilityLibs.AnimatorStateEventListener");
    Register<UtilityLibs::RenderCameraToImage::Size>("UtilityLibs.RenderCameraToImage.Size");
    Register<UtilityLibs::RenderCameraToImage>("UtilityLibs.RenderCameraToImage");
    Register<SliderText>("SliderText");
    Register<AutoSetCanvasCamera>("AutoSetCanvasCamera");
    Register<ChangeMeshRendererOrder>("ChangeMeshRendererOrder");
    Register<BehaviourEventHandler>("BehaviourEventHandler");
    Register<InvokeToCodeEventHandler>("InvokeToCodeEventHandler");
    Register<ToggleEventHandler>("ToggleEventHandler");
    Register<Fade>("Fade");
}

}  // namespace lumbra
