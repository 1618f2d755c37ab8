/*
 * Applies the commands of an effect node to lists of engine components, one unit class for each
 * kind. Most commands go through `ForEach` or `Switch`, which skip the pieces that are missing, so
 * one gap does not keep the rest from playing. The particle unit also keeps a list of renderers
 * that matches its systems by index, for sorting and mirroring. The unit for scripted parts
 * gathers their readiness into a single event.
 */
#include "ui/effects/units.h"

#include <algorithm>

#include "engine/math/scalar.h"
#include "framework/log/d.h"

namespace lumbra {
namespace {

using engine::ParticleSystem;
using engine::ParticleValue;
using engine::ParticleValueMode;
using engine::SkeletalAnimation;
using Children = ParticleSystem::Children;

// What the debug log says of a missing piece.
constexpr std::string_view kSilent;
constexpr std::string_view kNoSystem = "特效粒子组件异常";
constexpr std::string_view kNoSystemToRender = "特效particlesystem异常";
constexpr std::string_view kNoAnimation = "特效animation异常";
constexpr std::string_view kNoAnimator = "特效animator异常";
constexpr std::string_view kNoSkeleton = "特效SkeletonAnimation异常";
constexpr std::string_view kNoMeshRenderer = "特效MeshRenderer异常";
constexpr std::string_view kNoImage = "特效image异常";
constexpr std::string_view kNoTrail = "特效TrailRenderer异常";
constexpr std::string_view kNoPart = "脚本组件异常";

// A skeletal animation also needs its skeleton, because `HasAnimation` reads through it. As a
// plain function, this is preferred to the template below for that type.
bool IsUsable(const Handle<SkeletalAnimation>& piece) { return piece && piece->skeleton; }

template <class T>
bool IsUsable(const Handle<T>& piece) {
    return static_cast<bool>(piece);
}

// Tells whether a piece can be used, and logs one that cannot unless `errorText` is empty. It logs
// on every call, so a missing piece is reported again with each command.
template <class T>
bool Check(const Handle<T>& piece, std::string_view errorText) {
    if (!IsUsable(piece) && !errorText.empty()) D::LogError(errorText);
    return IsUsable(piece);
}

/// Walks a copy of the list, which a part's own code may change.
template <class T, class Action>
void ForEach(std::vector<Handle<T>> pieces, std::string_view errorText, Action action) {
    for (const auto& piece : pieces) {
        if (Check(piece, errorText)) action(*piece);
    }
}

template <class T>
void Switch(const std::vector<Handle<T>>& pieces, std::string_view errorText, bool enabled) {
    ForEach(pieces, errorText, [enabled](T& piece) { piece.SetEnabled(enabled); });
}

/// Makes the constants that `mode` uses `sign` times themselves, less `turn`.
void Mirror(ParticleValue& value, ParticleValueMode mode, float sign, float turn) {
    // Values in other modes, such as curves, stay as they are.
    if (mode == ParticleValueMode::Constant) {
        value = {.mode = mode, .constant = sign * value.constant - turn};
    } else if (mode == ParticleValueMode::TwoConstants) {
        value = {.mode = mode, .min = sign * value.min - turn, .max = sign * value.max - turn};
    }
}

// Turns a system's particles to the other facing by changing their current values, so it must run
// once for each change of facing. With `turn` at -π, a Z rotation of 0.5 becomes 3.64, and the
// next call with π brings back 0.5. Y goes from 0.5 to 2.64 and then to -5.78, which is 0.5 less a
// full turn.
void Mirror(ParticleSystem& system, engine::ParticleRenderer& renderer, float turn) {
    using engine::ParticleShape;
    // Negating twice restores the length, which again relies on facings that alternate.
    if (renderer.shape == ParticleShape::Stretch) renderer.lengthScale = -renderer.lengthScale;
    if (renderer.shape != ParticleShape::Mesh && renderer.shape != ParticleShape::Billboard) return;
    if (renderer.alignment == engine::ParticleAlignment::Local) return;

    // The mode of Z decides for X and Y as well.
    const ParticleValueMode mode = system.startRotationZ.mode;
    if (system.separateRotationAxes) {
        Mirror(system.startRotationX, mode, -1, 0);
        Mirror(system.startRotationY, mode, -1, turn);
    }
    Mirror(system.startRotationZ, mode, 1, turn);
}

}  // namespace

void ParticleSystemUnit::Play() {
    // Children are left out here, so a child system starts with the unit only if it is in the list
    // itself.
    ForEach(pss, kNoSystem, [](ParticleSystem& system) { system.Play(Children::Leave); });
}

void ParticleSystemUnit::Pause() {
    ForEach(pss, kNoSystem, [](ParticleSystem& system) { system.Pause(Children::Include); });
}

void ParticleSystemUnit::Resume() {
    ForEach(pss, kNoSystem, [](ParticleSystem& system) { system.Play(Children::Include); });
}

void ParticleSystemUnit::Seek(float offset) {
    ForEach(pss, kNoSystem, [offset](ParticleSystem& system) { system.time = offset; });
}

void ParticleSystemUnit::Stop() {
    ForEach(pss, kNoSystem, [](ParticleSystem& system) { system.Stop(Children::Leave); });
}

// Collects the renderers once, at the first sorting or mirroring, along with the sorting order
// each had then. Systems that are added to `pss` later are not picked up.
void ParticleSystemUnit::SetupRenderers() {
    if (_psrs) return;
    _psrs.emplace();
    for (const auto& system : pss) {
        const auto renderer =
            Check(system, kNoSystemToRender) ? system->FindComponent<engine::ParticleRenderer>() : nullptr;
        // An entry is added even when the renderer is missing, so that index i means the same
        // system in both lists.
        _psrs->push_back({renderer, renderer ? renderer->sortingOrder : 0});
    }
}

void ParticleSystemUnit::SetSortingOrder(int order) {
    SetupRenderers();
    for (const auto& [renderer, defaultSortingOrder] : *_psrs) {
        // Counting from the stored default keeps calls from adding up: with a default of 3, order
        // 10 gives 13, and order 5 after that gives 8.
        if (renderer) renderer->sortingOrder = defaultSortingOrder + order;
    }
}

void ParticleSystemUnit::SetFacing(int facing) {
    SetupRenderers();
    // The shorter length is the limit because `pss` may have changed since the renderers were
    // collected.
    for (size_t i = 0; i < std::min(pss.size(), _psrs->size()); ++i) {
        const auto& renderer = (*_psrs)[i].renderer;
        if (pss[i] && renderer) Mirror(*pss[i], *renderer, static_cast<float>(facing) * engine::kPi);
    }
}

void AnimationUnit::Play() {
    ForEach(animations, kNoAnimation, [](engine::Animation& animation) {
        // `Stop` disables the component, so it has to be enabled again before it plays.
        animation.SetEnabled(true);
        animation.Play();
    });
}

void AnimationUnit::Resume() { Switch(animations, kNoAnimation, true); }

void AnimationUnit::Seek(float offset) {
    ForEach(animations, kNoAnimation, [offset](engine::Animation& animation) {
        const engine::AnimationState* state = animation.FindState(animation.Name());
        // This leaves only the lambda, so the remaining animations are still moved.
        if (!state) return D::LogError(kNoAnimation);
        // Testing for a zero length avoids a division by zero. In a clip of 2 seconds, offset 1.5
        // gives 0.75, and offset 3 gives 1, the end.
        const bool isPastEnd = offset > state->length || state->length == 0;
        animation.SetNormalizedTime(state->name, isPastEnd ? 1 : offset / state->length);
    });
}

void AnimationUnit::Stop() { Switch(animations, kNoAnimation, false); }

// Hands the play state to the animator's own graph as a boolean. The animator is enabled in both
// cases, even when `play` is false.
void AnimatorUnit::SetPlayParameter(bool play) {
    ForEach(animators, kNoAnimator, [this, play](engine::Animator& animator) {
        animator.SetEnabled(true);
        animator.SetBool(PLAY_TRIGGER, play);
    });
}

// Halts or releases the animators without touching the play parameter. Running again sets the
// speed to 1, whatever it was before.
void AnimatorUnit::SetRunning(bool running) {
    ForEach(animators, kNoAnimator, [running](engine::Animator& animator) {
        animator.speed = running ? 1 : 0;
        animator.SetEnabled(running);
    });
}

void SkeletonAnimationUnit::Play() {
    ForEach(sas, kNoSkeleton, [](SkeletalAnimation& figure) {
        figure.SetEnabled(true);
        // If the skeleton lacks the named animation, nothing is set, yet the component stays
        // enabled and the mesh renderers are still switched on.
        TryPlayAnimation(&figure, figure.Name(), figure.loop);
    });
    Switch(smrs, kNoMeshRenderer, true);
}

// The mesh renderers stay enabled, unlike in `Stop`.
void SkeletonAnimationUnit::Pause() { Switch(sas, kNoSkeleton, false); }

void SkeletonAnimationUnit::Resume() { Switch(sas, kNoSkeleton, true); }

void SkeletonAnimationUnit::Stop() {
    Switch(sas, kNoSkeleton, false);
    Switch(smrs, kNoMeshRenderer, false);
}

// The check for usability comes first, because the lookup reads through both the component and its
// skeleton.
bool SkeletonAnimationUnit::HasAnimation(const Handle<SkeletalAnimation>& component, const std::string& name) {
    return IsUsable(component) && component->skeleton->animations.contains(name);
}

// Sets the animation on track 0. When the name is unknown it returns false and leaves the current
// animation alone.
bool SkeletonAnimationUnit::TryPlayAnimation(const Handle<SkeletalAnimation>& component, const std::string& name,
                                             bool loop) {
    if (!HasAnimation(component, name)) return false;
    component->SetAnimation(0, name, loop);
    return true;
}

void ImageUnit::Play() { Switch(images, kNoImage, true); }

void ImageUnit::Stop() { Switch(images, kNoImage, false); }

void RendererUnit::Play() { Switch(rs, kSilent, true); }

void RendererUnit::Stop() { Switch(rs, kSilent, false); }

void RendererUnit::SetSortingOrder(int order) {
    ForEach(rs, kSilent, [order](engine::Renderer& renderer) { renderer.sortingOrder += order; });
}

void TrailUnit::Play() {
    ForEach(trails, kNoTrail, [](engine::TrailRenderer& trail) {
        trail.SetEnabled(true);
        // Drops the points left from an earlier play, which would otherwise draw a streak from the
        // old position to the new one.
        trail.Clear();
    });
}

void TrailUnit::Stop() { Switch(trails, kNoTrail, false); }

bool ParticleSystemComponentUnit::isPreparing() const {
    return std::ranges::any_of(pscs, [](const auto& part) { return Check(part, kNoPart) && part->isPreparing; });
}

// A missing part counts as ready, so it cannot hold up the effect for good. An empty list is ready
// as well.
bool ParticleSystemComponentUnit::isPrepared() const {
    return std::ranges::all_of(pscs, [](const auto& part) { return !Check(part, kNoPart) || part->isPrepared; });
}

void ParticleSystemComponentUnit::Prepare() {
    if (isPreparing() || isPrepared()) return;
    ForEach(pscs, kNoPart, [this](ParticleSystemComponent& part) {
        // The callback is bound before the call because the base `Prepare` reports from within it.
        part.onPrepared = Bind<&ParticleSystemComponentUnit::OnPrepared>(this);
        part.Prepare();
    });
}

void ParticleSystemComponentUnit::OnPrepared(ParticleSystemComponent&) {
    // Each part reports here, but the event goes on only once no part is left waiting. With three
    // parts, the reports of the first two to get ready pass nothing on.
    if (isPrepared()) onPrepared(*this);
}

void ParticleSystemComponentUnit::Play(ParticleSystemMode mode) {
    // The lengths that the parts return are dropped, since the node's own `duration` sets its end.
    ForEach(pscs, kNoPart, [mode](ParticleSystemComponent& part) { part.Play(mode); });
}

void ParticleSystemComponentUnit::Pause() {
    ForEach(pscs, kNoPart, [](ParticleSystemComponent& part) { part.Pause(); });
}

void ParticleSystemComponentUnit::Resume() {
    ForEach(pscs, kNoPart, [](ParticleSystemComponent& part) { part.Resume(); });
}

void ParticleSystemComponentUnit::Seek(float offset) {
    ForEach(pscs, kNoPart, [offset](ParticleSystemComponent& part) { part.Seek(offset); });
}

void ParticleSystemComponentUnit::Stop() {
    ForEach(pscs, kNoPart, [](ParticleSystemComponent& part) { part.Stop(); });
}

void ParticleSystemComponentUnit::Flip(int dir) {
    ForEach(pscs, kNoPart, [dir](ParticleSystemComponent& part) { part.Flip(dir); });
}

float TimelineUnit::Play() {
    ForEach(timelineDirectors, kSilent, [](engine::TimelineDirector& director) {
        director.SetEnabled(true);
        director.Play();
    });
    // The node does not use this result, so the length of the timelines has no effect on when it
    // stops.
    return 0;
}

void TimelineUnit::Pause() { Switch(timelineDirectors, kSilent, false); }

void TimelineUnit::Resume() { Switch(timelineDirectors, kSilent, true); }

void TimelineUnit::Seek(float offset) {
    ForEach(timelineDirectors, kSilent, [offset](engine::TimelineDirector& director) { director.time = offset; });
}

// Disables and also stops the directors, whereas `Pause` only disables them.
void TimelineUnit::Stop() {
    ForEach(timelineDirectors, kSilent, [](engine::TimelineDirector& director) {
        director.SetEnabled(false);
        director.Stop();
    });
}

}  // namespace lumbra
