/*
 * Checks the helpers that search, change and copy a scene tree, and those for audio clips, cameras
 * and scroll views. A test writes its scene as YAML, Build turns that into live objects, and the
 * helpers are called on them directly. Destruction and routines take effect only when a frame
 * runs, so such tests call Step and check the state around it.
 */
#include <gmock/gmock.h>

#include "base/text/format.h"
#include "engine/data/data_file.h"
#include "engine/media/particles.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/input/input.h"
#include "support/engine/engine_test.h"
#include "support/engine/near.h"
#include "utility/collections/naming.h"
#include "utility/hierarchy/audio_extensions.h"
#include "utility/hierarchy/behaviour_extensions.h"
#include "utility/hierarchy/component_extensions.h"
#include "utility/hierarchy/view_extensions.h"

namespace lumbra::UtilityLibs {
namespace {

using base::Handle;
using engine::AudioClip;
using engine::AudioSource;
using engine::SceneObject;
using engine::Transform;
using testing::ElementsAre;
using Objects = SceneObjectExtensions;

class HierarchyTest : public support::EngineTest {
protected:
    static SceneObject& Build(std::string_view yaml) {
        return *engine::Instantiate(engine::ReadTemplate({"test", yaml}));
    }

    // Joins the names in the order of the recursive walk, so one string checks both the members
    // and their order.
    static std::string Descendants(const SceneObject& root) {
        return base::Join(INamableExtensions::GetNames(Objects::GetChildrenRecursive(root)), " ");
    }

    // The values are interleaved frame by frame and must fill whole frames: four values on two
    // channels make two frames.
    static Handle<AudioClip> Clip(std::string name, int channels, const std::vector<float>& values) {
        const auto clip = std::make_shared<AudioClip>(std::move(name), values.size() / channels, channels, 4);
        std::ranges::copy(values, clip->EditValues().begin());
        return clip;
    }
};

TEST_F(HierarchyTest, ChildrenAreListedFoundSortedAndDestroyed) {
    SceneObject& root = Build(
        "{name: root, children: [{name: c, active: false, children: [{name: z}, {name: a}]}, {name: B}, {name: a}]}");
    // The walk finishes a branch before it moves on and includes inactive objects, so c and its
    // children come ahead of B.
    EXPECT_EQ(Descendants(root), "c z a B a");
    // Depth 2 means that the search met the a below c before root's own a. FindChild looks at
    // direct children only and takes a name, not a path such as c/z.
    EXPECT_EQ(Objects::GetHierarchyDepth(*Objects::FindChildRecursive(root, "a")), 2);
    EXPECT_EQ(Objects::FindChild(root, "a"), Objects::GetChild(root, 2));
    EXPECT_FALSE(Objects::FindChild(root, "c/z"));
    EXPECT_THROW((void)Objects::GetChild(root, 3), base::OutOfRangeError);
    EXPECT_TRUE(TransformExtensions::GetChildrenRecursive(Handle<Transform>()).empty());

    // Sorting ignores case, since by character code B would come before a. The children of c are
    // sorted within c.
    Objects::SortChildrenRecursive(root);
    EXPECT_EQ(Descendants(root), "a B c a z");

    // Destroyed children still count until the frame has run.
    ComponentExtensions::DestroyChildren(root.GetTransform());
    EXPECT_EQ(Objects::GetChildCount(root), 3);
    Step();
    EXPECT_EQ(Objects::GetChildCount(root), 0);
}

TEST_F(HierarchyTest, NewChildrenStandAtTheirParent) {
    SceneObject& root = Build("{name: root, Transform: {localPosition: [1, 2, 3], localScale: [2, 2, 2]}}");
    // An empty name is replaced by that of the primitive, which is why FindOrAddChild then finds
    // Cube instead of adding another.
    const auto cube = Objects::AddChild(root, "", engine::PrimitiveKind::Cube);
    EXPECT_EQ(Objects::FindOrAddChild(root, "Cube"), cube);
    EXPECT_EQ(cube->GetTransform().LocalToParent(), engine::Matrix4{});

    std::vector<Handle<Transform>> targets;
    // Root's scale doubles the local distances. The targets at 3 and -3 are equally near, and the
    // earlier one in the list wins. The one at 2e6 is 4e6 units away, beyond the reach of the
    // search, so alone it yields null.
    for (const float x : {2e6f, 5.0f, 3.0f, -3.0f}) {
        targets.push_back(TransformExtensions::AddChild(root.GetTransform(), "target"));
        targets.back()->SetLocalPosition({x, 0, 0});
    }
    EXPECT_EQ(Objects::GetClosest(root, targets), targets[2]);
    EXPECT_FALSE(Objects::GetClosest(root, std::vector{targets[0]}));
}

TEST_F(HierarchyTest, ComponentsAreCopiedToAnotherObject) {
    SceneObject& from =
        Build("{name: from, Transform: {localPosition: [1, 2, 3]}, AudioSource: {pitch: 2}, AudioListener: {}}");
    SceneObject& to = Build("{name: to}");

    EXPECT_FALSE(Objects::CopyComponent(to, *from.FindComponent<AudioSource>()));
    EXPECT_TRUE(ConsoleHas("Component of type " + base::TypeOf<AudioSource>().FullName() +
                           " was not found on the SceneObject."));

    // The listed type is left out. The Transform is written onto the one already there and not
    // reported, so one component is returned.
    const auto added = Objects::AddCopiedComponents(to, from, {&base::TypeOf<engine::AudioListener>()});
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].As<AudioSource>()->pitch, 2);
    EXPECT_EQ(to.Name(), "to");
    EXPECT_EQ(to.GetTransform().Position(), (engine::Vector3{1, 2, 3}));
    // CopyComponents fills existing counterparts only: by now these are the Transform and the
    // AudioSource, hence 2.
    EXPECT_EQ(Objects::CopyComponents(to, from).size(), 2u);

    EXPECT_EQ(Objects::AddCopiedComponent(to, *from.FindComponent<AudioSource>())->pitch, 2);
    // An object cannot take a second Transform, so its place in the result holds null.
    EXPECT_THAT(Objects::AddCopiedComponents(to, {&from.GetTransform()}), ElementsAre(nullptr));
    EXPECT_EQ(Objects::GetOrAddComponent(to, base::TypeOf<AudioSource>()), added[0]);
    // The object has two sources here. The first one, added[0], is removed, and its handle turns
    // null after the frame.
    ComponentExtensions::RemoveComponent<AudioSource>(to.GetTransform());
    Step();
    EXPECT_FALSE(added[0]);
    EXPECT_THAT(Objects::GetComponents<engine::AudioListener>(std::vector<Handle<SceneObject>>{&to, &from}),
                ElementsAre(nullptr, from.FindComponent<engine::AudioListener>()));
}

TEST_F(HierarchyTest, ACopiedParticleSystemBringsItsOneRenderer) {
    SceneObject& to = Build("{name: to}");
    const auto added =
        Objects::AddCopiedComponents(to, Build("{name: from, ParticleRenderer: {lengthScale: 7}, ParticleSystem: {}}"));
    // The renderer arrives with its system and is not reported. A single one with lengthScale 7
    // shows that its values were copied without adding a duplicate.
    EXPECT_THAT(added, ElementsAre(to.FindComponent<engine::ParticleSystem>()));
    const auto renderers = to.FindComponents<engine::ParticleRenderer>();
    ASSERT_EQ(renderers.size(), 1u);
    EXPECT_EQ(renderers[0]->lengthScale, 7);
}

TEST_F(HierarchyTest, ClipsAreMixedWholeAndSplitByChannel) {
    // A mono clip feeds both channels, and the longer clip sets the length: 1 + 10 and 2 + 10,
    // then 3 + 20 and 4 + 20, then 30 alone twice.
    const auto mix = AudioClipExtensions::Add(*Clip("a", 2, {1, 2, 3, 4}), *Clip("b", 1, {10, 20, 30}));
    EXPECT_EQ(mix->Name(), "a + b");
    EXPECT_THAT(mix->Values(), ElementsAre(11, 12, 23, 24, 30, 30));

    std::vector<float> left, right;
    // Only frames 1 and 2 come out, so the 12 of frame 0 is absent and both sides stay equally
    // long.
    AudioClipExtensions::GetUntangledData(*mix, left, right, 1, 5);
    EXPECT_THAT(left, ElementsAre(23, 30));
    EXPECT_THAT(right, ElementsAre(24, 30));
    // Mono data goes to the left, and the right list is emptied of what the previous call put
    // there.
    AudioClipExtensions::GetUntangledData(*Clip("c", 1, {1, 2, 3}), left, right);
    EXPECT_THAT(left, ElementsAre(1, 2, 3));
    EXPECT_TRUE(right.empty());
}

TEST_F(HierarchyTest, ASourceIsCopiedToTheListener) {
    const auto source = Build("{name: speaker, AudioSource: {volume: 0.25}}").FindComponent<AudioSource>();
    source->clip = Clip("beep", 1, {0, 0, 0, 0});
    source->SetSamplePosition(2);
    EXPECT_FALSE(AudioSourceExtensions::PlayOnListener(source));
    EXPECT_TRUE(ConsoleHas("No listener was found in the scene."));

    SceneObject& ears = Build("{name: ears, AudioListener: {}}");
    // The copy becomes a child of the listener, named after the clip, and takes over volume and
    // playing position.
    const auto copy = AudioSourceExtensions::PlayOnListener(source);
    EXPECT_EQ(ears.FindChild("beep").Get(), &copy->Owner());
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_EQ(copy->volume, 0.25f);
    EXPECT_EQ(copy->SamplePosition(), 2);
}

TEST_F(HierarchyTest, ACameraSeesToItsEdgesAndBehindItself) {
    const auto camera = Build("{name: eye, Transform: {localPosition: [0, 0, -10]}, Camera: {orthographic: true}}")
                            .FindComponent<engine::Camera>();
    // The view reaches 5 units up, edge included. Depth is not tested: z -20 lies behind the
    // camera, which stands at -10.
    EXPECT_TRUE(CameraExtensions::WorldPointInView(*camera, {0, 5, -20}));
    EXPECT_FALSE(CameraExtensions::WorldPointInView(*camera, {0, 5.1f, 0}));
    EXPECT_FALSE(CameraExtensions::ScreenPointInView(*camera, {-1, 0}));

    // The injected move is read in the frame that Step runs. The 3 passed below is a world z; as a
    // distance from the camera it would give -7.
    engine::ui::Input::Inject(engine::ui::MouseMove{camera->PixelRect().Center()});
    Step();
    EXPECT_TRUE(support::Near(CameraExtensions::GetWorldMousePosition(*camera, 3), {0, 0, 3}));
}

TEST_F(HierarchyTest, RoutinesFinishTheirWorkAtTheEndOfTheFrame) {
    const auto view = Build(R"(
name: view
RectangleTransform: {sizeDelta: [100, 100]}
ScrollView: {content: list, horizontal: false}
children: [{name: list, RectangleTransform: {sizeDelta: [300, 300]}}])")
                          .FindComponent<engine::ui::ScrollView>();
    ScrollRectExtensions::ScrollToPosition(*view, 1);
    EXPECT_EQ(view->NormalizedPosition(engine::ui::Axis::Vertical), 1);
    EXPECT_EQ(view->NormalizedPosition(engine::ui::Axis::Horizontal), 0.5f);

    // Both calls only start routines. The content grows afterwards, yet the view ends at the
    // bottom of the new height, and the changed flag is still set until the frame is over.
    ScrollRectExtensions::ScrollViewToBottom(view);
    BehaviourExtensions::SetTransformHasChanged(*view, false);
    view->content->SetSizeDelta({300, 900});
    EXPECT_TRUE(view->GetTransform().HasChanged());
    Step();
    EXPECT_EQ(view->NormalizedPosition(engine::ui::Axis::Vertical), 0);
    EXPECT_FALSE(view->GetTransform().HasChanged());
}

}  // namespace
}  // namespace lumbra::UtilityLibs
