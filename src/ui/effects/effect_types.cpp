/*
 * Makes the effect classes known to reflection under string names. The units have their fields
 * listed in lambdas here, while the node, the player and several components bring a `Reflect` of
 * their own. The names are plain strings, so renaming a class or a member in the code does not
 * rename it here.
 */
#include "base/reflection/type_builder.h"
#include "ui/effects/effect_helpers.h"
#include "ui/effects/particle_system_player.h"
#include "ui/effects/video_player.h"
#include "ui/widget_types.h"

namespace lumbra {

void ParticleSystemComponent::Reflect(base::TypeBuilder<ParticleSystemComponent>& type) {
    type.Base<Component>().Field<&ParticleSystemComponent::delay>("delay").Field<&ParticleSystemComponent::duration>(
        "duration");
}

void RegisterEffectTypes() {
    using base::Register;
    // Only the list of systems is registered. The renderers that the unit keeps beside it are
    // derived from that list on first use.
    Register<ParticleSystemUnit>("ParticleSystemUnit", [](base::TypeBuilder<ParticleSystemUnit>& type) {
        type.Field<&ParticleSystemUnit::pss>("pss");
    });
    Register<AnimationUnit>("AnimationUnit", [](base::TypeBuilder<AnimationUnit>& type) {
        type.Field<&AnimationUnit::animations>("animations");
    });
    Register<AnimatorUnit>("AnimatorUnit", [](base::TypeBuilder<AnimatorUnit>& type) {
        type.Field<&AnimatorUnit::animators>("animators");
    });
    // The two lists are separate because they are switched separately: a pause disables `sas` and
    // leaves `smrs` on.
    Register<SkeletonAnimationUnit>("SkeletonAnimationUnit", [](base::TypeBuilder<SkeletonAnimationUnit>& type) {
        type.Field<&SkeletonAnimationUnit::sas>("sas").Field<&SkeletonAnimationUnit::smrs>("smrs");
    });
    Register<ImageUnit>("ImageUnit",
                        [](base::TypeBuilder<ImageUnit>& type) { type.Field<&ImageUnit::images>("images"); });
    Register<RendererUnit>("RendererUnit",
                           [](base::TypeBuilder<RendererUnit>& type) { type.Field<&RendererUnit::rs>("rs"); });
    Register<TrailUnit>("TrailUnit",
                        [](base::TypeBuilder<TrailUnit>& type) { type.Field<&TrailUnit::trails>("trails"); });
    Register<ParticleSystemComponentUnit>("ParticleSystemComponentUnit",
                                          [](base::TypeBuilder<ParticleSystemComponentUnit>& type) {
                                              type.Field<&ParticleSystemComponentUnit::pscs>("pscs");
                                          });
    Register<TimelineUnit>("TimelineUnit", [](base::TypeBuilder<TimelineUnit>& type) {
        type.Field<&TimelineUnit::timelineDirectors>("timelineDirectors");
    });
    // A node is a plain object rather than a component, and its fields hold the nine unit types
    // registered above.
    Register<ParticleSystemNode>("ParticleSystemNode");
    Register<ParticleSystemPlayer>("ParticleSystemPlayer");

    Register<ParticleSystemComponent>("ParticleSystemComponent");
    // This name spells out the inner namespaces but leaves out `lumbra`.
    Register<Framework::ParticleSystem::VideoPlayer>("Framework.ParticleSystem.VideoPlayer");

    Register<Delay>("Delay");
    Register<Duration>("Duration");
    Register<FlipableCamera>("FlipableCamera");
    Register<InspectParticle>("InspectParticle");
    Register<ParticleSystemNodeSkeletonAnimation>("ParticleSystemNodeSkeletonAnimation");
}

}  // namespace lumbra
