/*
 * Checks that a Hud places itself on the canvas over a target in the world, mirrors the target's
 * activity and plays its broken state, and that HudManager makes such elements from templates. The
 * placement test moves the target, advances time and compares local positions, so the expected
 * numbers are world units times the camera's pixels per unit.
 */
#include "engine/loop/time.h"
#include "support/engine/near.h"
#include "support/ui/widget_test.h"
#include "ui/hud/hud_manager.h"

namespace lumbra::UtilityLibs::UI {
namespace {

using engine::SceneObject;
using support::Near;

/// The main camera shows one unit of the world as 72 pixels.
class HudTest : public support::WidgetTest {
protected:
    HudTest() { engine::Instantiate(Template("{tag: MainCamera, Camera: {orthographic: true}}")); }

    Hud& AddHud(const std::string& fields) {
        auto& hud =
            Add<Hud>("{RectangleTransform: {}, Hud: {" + fields + "}, children: [{name: Plate}, {name: Gone}]}");
        hud.SetTargetM(&target);
        return hud;
    }

    static engine::Vector2 PlaceOf(const Hud& hud) { return hud.GetTransform().LocalPosition().XY(); }

    engine::Transform& target = SceneObject::Create("Monster")->GetTransform();
};

TEST_F(HudTest, FollowsItsTargetAtItsRateInRealTime) {
    engine::Time::SetScale(0);
    engine::Instantiate(Template("{tag: Wide, Camera: {orthographic: true, orthographicSize: 10}}"));
    target.SetPosition({1, 2, 5});
    // An orthographicSize of 10 shows a unit as 36 pixels, so x = -1 lands at -36 for this element
    // and at -72 for one on the main camera.
    const Hud& always = AddHud("cameraTag: Wide");
    const Hud& slow = AddHud("UpdateRate: 0.5");
    const Hud& once = AddHud("UpdateOnce: true");
    Step();
    target.SetPosition({-1, 0, 5});
    // After 0.4 s the 0.5 s rate is not yet due and slow keeps 1 * 72, 2 * 72; at 0.6 s it has
    // caught up.
    Advance(0.4);
    EXPECT_TRUE(Near(PlaceOf(always), {-36, 0}));
    EXPECT_TRUE(Near(PlaceOf(slow), {72, 144}));
    Advance(0.2);
    EXPECT_TRUE(Near(PlaceOf(slow), {-72, 0}));
    EXPECT_TRUE(Near(PlaceOf(once), {72, 144}));
}

TEST_F(HudTest, MirrorsTheTargetsActivityWhateverIsMissing) {
    Hud& hud = AddHud("FollowTargetActivity: true, FollowTargetActivityList: [Gone, Plate]");
    // Gone comes before Plate in the list, so the missing entry must not stop the update from
    // reaching Plate.
    engine::DestroyImmediate(hud.Owner().FindChild("Gone"));
    engine::DestroyImmediate(hud.MainCamera);
    hud.Down();
    for (const bool active : {false, true}) {
        target.Owner().SetActive(active);
        Step();
        EXPECT_EQ(hud.Owner().FindChild("Plate")->IsActive(), active);
    }
}

TEST_F(HudTest, PlaysTheBrokenStateBothWays) {
    Hud& hud = Add<Hud>("{Animation: {states: [[Idle], [BrokenShow, 2]]}, Hud: {BrokeAnimation: .}}");
    const float& time = hud.BrokeAnimation->FindState("BrokenShow")->time;
    hud.Down();
    Advance(0.5);
    EXPECT_NEAR(time, 0.5, 1e-3);
    Advance(2);
    EXPECT_FALSE(hud.BrokeAnimation->IsPlaying("BrokenShow"));
    // Normal plays the two-second state backwards from its end: 2 - 0.5 = 1.5.
    hud.Normal();
    Advance(0.5);
    EXPECT_NEAR(time, 1.5, 1e-3);
}

TEST_F(HudTest, TheManagerMakesElementsOrSaysWhyNot) {
    auto& manager = Add<HudManager>("{name: Root, RectangleTransform: {}, HudManager: {}}");
    Step();
    EXPECT_TRUE(manager.CreateHud(true).second->Message().starts_with(
        "SceneObject.Instantiate failed! HudTemplate=, HudRoot=Root"));
    // nullptr selects the overload that takes a scene object, not the bool one.
    EXPECT_EQ(manager.CreateHud(nullptr).second->Message(), "sceneObject can not be null value!");

    manager.HudTemplate = Template("{name: Player, Hud: {}}");
    manager.HudMonsterTemplate = Template("{name: Bare}");
    EXPECT_FALSE(manager.CreateHud(false).first);
    EXPECT_TRUE(ConsoleHas("GetComponent 'Hud' failed! HudTemplate=Player"));
    EXPECT_EQ(manager.CreateHud(true).first->Name(), "Player");

    target.SetPosition({1, 2, 3});
    const auto [hud, error] = manager.CreateHud(&target.Owner());
    EXPECT_FALSE(error);
    EXPECT_TRUE(Near(hud->GetTransform().Position(), {1, 2, 3}));
    // The Bare instance stays under the root although no Hud was found on it, which makes three
    // with the two elements made after it.
    EXPECT_EQ(manager.GetTransform().ChildCount(), 3);
}

}  // namespace
}  // namespace lumbra::UtilityLibs::UI
