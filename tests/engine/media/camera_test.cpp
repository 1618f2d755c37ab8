/*
 * Checks what a camera sees under both projections, how the main camera is found, and how rendered
 * images reach a temporary texture that is returned to a pool. The tests share one camera, created
 * anew by the fixture.
 */
#include "engine/media/camera.h"

#include "engine/media/render_texture.h"
#include "support/engine/engine_test.h"
#include "support/engine/ui_driver.h"

namespace engine {
namespace {

class CameraTest : public support::EngineTest {
protected:
    Camera& camera = *SceneObject::Create()->AddComponent<Camera>();
};

TEST_F(CameraTest, SeesWhatReachesIntoItsView) {
    // A square view along +x, as wide on each side as it is deep.
    camera.viewport = {0, 0, 720.0f / 1280, 1};
    camera.fieldOfView = 90;
    camera.GetTransform().SetEulerAngles({0, 90, 0});
    // Looking along +x, the right edge lies towards -z. At depth 10 the view spans 20 units, so a
    // height of 5 is (5 + 10) / 20 = 0.75.
    EXPECT_LT(Distance(camera.WorldToViewport({10, 5, -10}), {1, 0.75f, 10}), 0.001f);
    EXPECT_LT(Distance(camera.ScreenToWorld({0, 720, 4}), {4, 4, 4}), 0.001f);

    // The boxes reach 1 unit from their centre. At 11.5 the lower far edge is at height 10.5 and
    // depth 11, inside a perspective view that is 11 high there; at 12.5 it is at 11.5, outside.
    // The last two lie behind the camera and too far away.
    const struct {
        Vector3 centre;
        bool inPerspective, orthographic;
    } cases[] = {{{10, 0, 0}, true, true},    {{10, 11.5f, 0}, true, false}, {{10, 12.5f, 0}, false, false},
                 {{1, 0, 5.5f}, false, true}, {{-2, 0, 0}, false, false},    {{1010, 0, 0}, false, false}};
    for (const auto& [centre, inPerspective, orthographic] : cases) {
        camera.orthographic = false;
        EXPECT_EQ(camera.CanSee({centre, Vector3::All(2)}), inPerspective) << centre.ToString();
        camera.orthographic = true;
        EXPECT_EQ(camera.CanSee({centre, Vector3::All(2)}), orthographic) << centre.ToString();
    }
}

TEST_F(CameraTest, TheMainOneIsTaggedAndEnabled) {
    EXPECT_FALSE(Camera::Main());
    camera.Owner().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main().Get(), &camera);
    camera.SetEnabled(false);
    EXPECT_FALSE(Camera::Main());
}

TEST_F(CameraTest, KeepsAPooledTextureUpToDate) {
    const auto texture = RenderTexture::TakeTemporary(4, 2);
    camera.onRendered += [&] { camera.CopyImageTo(*texture); };
    Step();
    // The next frame renders the same image, and copying it must not count as a change of the
    // texture.
    const auto revision = texture->Revision();
    Step();
    EXPECT_EQ(texture->Revision(), revision);
    camera.background = Color::Red();
    Step();
    EXPECT_EQ(texture->At(3, 1), (Pixel{255, 0, 0, 255}));

    RenderTexture::ReleaseTemporary(texture);
    // The second release must not pool the texture twice, or the last two requests below would
    // both receive it.
    RenderTexture::ReleaseTemporary(texture);
    EXPECT_NE(RenderTexture::TakeTemporary(2, 4), texture);
    EXPECT_EQ(RenderTexture::TakeTemporary(4, 2), texture);
    EXPECT_NE(RenderTexture::TakeTemporary(4, 2), texture);
}

}  // namespace
}  // namespace engine
