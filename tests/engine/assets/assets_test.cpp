/*
 * Tests textures, sprites and the loading of built-in resources. Pictures go through PNG and back,
 * sprites turn pixel rectangles into texture coordinates, and Resources finds files by a path
 * without extension together with the requested type.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "engine/assets/material.h"
#include "engine/assets/resources.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/scene/instantiate.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

TEST(Texture, SurvivesPngExactly) {
    Texture texture(3, 2, {10, 20, 30, 255});
    const auto revision = texture.Revision();
    // Index 5 in a picture 3 wide is column 2 of row 1, hence At(2, 1) below. With an alpha of 7,
    // the colour would lose precision if it were premultiplied on the way.
    texture.EditPixels()[5] = {200, 100, 50, 7};
    EXPECT_GT(texture.Revision(), revision);

    const Handle<Texture> decoded = Texture::FromPng(texture.ToPng());
    EXPECT_EQ(decoded->Size(), (Vector2{3, 2}));
    EXPECT_TRUE(std::ranges::equal(decoded->Pixels(), texture.Pixels()));
    EXPECT_EQ(decoded->At(2, 1), (Pixel{200, 100, 50, 7}));
}

TEST(Texture, RefusesBrokenPictures) {
    const std::string png = Texture(8, 8).ToPng();
    // The width follows the 8-byte signature and the length and type of the first chunk, 4 bytes
    // each, so it starts at byte 16.
    const std::string huge = std::string(png).replace(16, 4, "\x7f\xff\xff\xff");
    std::string damaged = png;
    // The closing chunk takes the last 12 bytes, so this flips a bit in the checksum of the chunk
    // before it.
    damaged[png.size() - 16] ^= 1;
    for (const std::string& bytes : {std::string(), std::string(64, '\0'), png.substr(0, 40), huge, damaged}) {
        EXPECT_THROW((void)Texture::FromPng(bytes), base::FormatError);
    }
}

TEST(Sprite, MapsItsRectangleAndBorderToTextureCoordinates) {
    // The rectangle runs from 4 to 12 of 16 across and from 2 to 6 of 8 upwards, giving 0.25 and
    // 0.75. The border leaves 6 to 8 and 3 to 4, giving 0.375 and 0.5.
    const Sprite sprite(std::make_shared<Texture>(16, 8), {4, 2, 8, 4}, {2, 1, 4, 2});
    EXPECT_EQ(sprite.OuterUv(), (Vector4{0.25f, 0.25f, 0.75f, 0.75f}));
    EXPECT_EQ(sprite.InnerUv(), (Vector4{0.375f, 0.375f, 0.5f, 0.5f}));
    // The sprite outlives its texture and must not divide by its size any more.
    DestroyImmediate(sprite.texture);
    EXPECT_EQ(sprite.OuterUv(), Vector4{});
}

using BuiltInResources = support::EngineTest;

TEST_F(BuiltInResources, AreFoundByPathAndType) {
    builtin.Write("resources/ui/logo.png", Texture(4, 2).ToPng());
    // Shares its path with the picture, so the type decides which file is loaded. The byte order
    // mark must not show up in the text.
    builtin.Write("resources/ui/logo.txt", "\xEF\xBB\xBFhello");
    builtin.Write("resources/skin.asset.yaml", "{type: Material, shader: Flat, textures: {_MainTex: ui/logo}}");
    builtin.Write("resources/row.template.yaml", "{name: other, children: [{name: Label}]}");
    builtin.Write("secret.txt", "outside");

    const auto texture = Resources::Load<Texture>("ui/logo");
    EXPECT_EQ(texture->Name(), "logo");
    EXPECT_EQ(Resources::Load<Material>("skin")->GetTexture(), texture);
    EXPECT_EQ(Resources::Load<Sprite>("ui/logo")->NativeSize(), (Vector2{4, 2}));
    EXPECT_EQ(Resources::Load<TextAsset>("ui/logo")->Text(), "hello");
    EXPECT_FALSE(Instantiate(Resources::Load<SceneObject>("row"))->IsDormant());

    // A wrong type, a missing file and a path that leaves the resources folder all give null,
    // without an error in the console.
    EXPECT_FALSE(Resources::Load<Sprite>("skin"));
    EXPECT_FALSE(Resources::Load<Object>("missing"));
    EXPECT_FALSE(Resources::Load<TextAsset>("../secret"));
    EXPECT_EQ(ConsoleText(LogType::Error), "");
}

}  // namespace
}  // namespace engine
