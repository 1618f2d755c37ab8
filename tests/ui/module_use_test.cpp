/*
 * Loads a module from its file and lets Cub move to Leader while a Hud plate follows Cub, so that
 * the plate's position in pixels shows the movement and the console shows what was reported on the
 * way.
 */
#include <gmock/gmock.h>

#include "base/files/files.h"
#include "engine/platform/modules.h"
#include "engine/scene/scenes.h"
#include "support/engine/near.h"
#include "support/ui/widget_test.h"
#include "ui/hud/hud.h"

namespace {

using ModuleUse = support::WidgetTest;

TEST_F(ModuleUse, ReflectsOnItsOwnTypeWhileAPlateFollowsWhatItMoves) {
    engine::Modules::Load("Tinkerer", base::ReadFile(TINKERER_MODULE));
    engine::Instantiate(Template("{tag: MainCamera, Camera: {orthographic: true}}"));
    const auto pack = engine::Instantiate(Template(R"(
        children:
          - {name: Leader, Transform: {localPosition: [2, 0, 5]}, Monster: {}}
          - {name: Cub, Transform: {localPosition: [0, 0, 5]}, Monster: {leader: Leader}})"));
    auto& plate = Add<lumbra::UtilityLibs::UI::Hud>("{RectangleTransform: {}, Hud: {}}");
    plate.SetTargetM(&pack->FindChild("Cub")->GetTransform());

    // One unit of the world is 72 pixels.
    Advance(0.5);
    // At 0.5 s Cub is half a unit along, 0.5 * 72 = 36, and by 2.5 s it stands at Leader's x of 2,
    // which is 144.
    EXPECT_NEAR(plate.GetTransform().LocalPosition().x, 36, 2);
    EXPECT_FALSE(engine::Scenes::FindObject("Twin"));

    Advance(2);
    EXPECT_TRUE(support::Near(plate.GetTransform().LocalPosition().XY(), {144, 0}));
    EXPECT_THAT(ConsoleText(), testing::ContainsRegex("level[^0-9]*7.*Leader.*level[^0-9]*7.*Twin"));
}

}  // namespace
