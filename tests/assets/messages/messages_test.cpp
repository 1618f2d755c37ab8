/*
 * Compares the message classes with literal protobuf bytes, then checks map order, equality,
 * hashing and merging. The byte strings are spelled out by hand, so a mistake shared by the writer
 * and the parser cannot hide behind a successful round trip.
 */
#include <sstream>

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include "assets/messages/asset_package.h"
#include "assets/messages/key_value.h"
#include "assets/messages/version.h"

namespace lumbra::Framework::Vcs {
namespace {

using namespace std::string_literals;
using Locale::KeyValue;

TEST(Messages, HaveTheStandardWireForm) {
    const Asset asset{.VersionCode = 1, .Md5 = "m", .Size = 2, .Options = 3};
    // Each field is a tag followed by its value, the tag being the field number times 8 plus the
    // wire type. 0x12 is field 2 with a length, here one byte, "m".
    const std::string assetBytes = "\x08\x01\x12\x01m\x18\x02\x20\x03";
    const auto check = []<class T>(const T& message, const std::string& bytes) {
        EXPECT_EQ(message.ToByteArray(), bytes) << message.ToString();
        EXPECT_EQ(T::Parser.ParseFrom(bytes).ToByteArray(), bytes);
    };
    check(Packages(), "");
    check(asset, assetBytes);
    // Size is a float: 1.0 is 00 00 80 3F in little-endian order. An Asset that is set but empty
    // is still written, as 1A 00. The s suffix keeps the zero bytes, at which a plain literal
    // would end.
    check(AssetWithNameAndSize{.Name = "n", .Size = 1, .Asset = Asset()}, "\x0A\x01n\x15\0\0\x80\x3F\x1A\0"s);
    check(AssetFullInfoList{.Assets = {{.Pkg = "p", .Name = "n"}}}, "\x0A\x06\x0A\x01p\x12\x01n");
    // The lengths nest: the asset has 9 bytes, its map entry 3 + 2 + 9 = 14 (0x0E), the package 2
    // + 2 + 14 = 18 (0x12), and the outer entry 3 + 2 + 18 = 23 (0x17).
    check(Packages{.Pkgs = {{"p", {.VersionCode = 7, .Assets = {{"n", asset}}}}}},
          "\x0A\x17\x0A\x01p\x12\x12\x08\x07\x12\x0E\x0A\x01n\x12\x09" + assetBytes);
    check(Version{.Version_ = 4, .FileInfos = {{"n", {.Version = 5, .Md5 = "m"}}}},
          "\x08\x04\x12\x0A\x0A\x01n\x12\x05\x08\x05\x12\x01m");
    check(KeyValue{.Texts = {{1, "xyz"}}}, "\x0A\x07\x08\x01\x12\x03xyz");

    // 0x28 is the tag of field 5, which Asset does not know. It is skipped and not written again.
    EXPECT_EQ(Asset::Parser.ParseFrom(assetBytes + "\x28\x09").ToByteArray(), assetBytes);
    EXPECT_THROW((void)Packages::Parser.ParseFrom("<html>"), MessageParseError);
    EXPECT_TRUE(AssetPackageReflection::Descriptor().FindMessageTypeByName("Packages")->field(0)->is_map());
    EXPECT_EQ((KeyValue{.Texts = {{1, "xyz"}}}).ToString(), R"({"texts":{"1":"xyz"}})");
}

TEST(Messages, MapsKeepTheirOrderButCompareWithoutIt) {
    Package down;
    Package up;
    for (uint32_t i = 0; i < 50; ++i) {
        down.Assets[std::to_string(49 - i)].Size = 49 - i;
        up.Assets[std::to_string(i)].Size = i;
    }
    std::stringstream stream;
    down.WriteTo(stream);
    EXPECT_TRUE(Package::Parser.ParseFrom(stream).Assets == down.Assets);
    EXPECT_TRUE(down == up);
    // Equal messages must have equal hashes, so the hash may not depend on insertion order.
    EXPECT_EQ(down.GetHashCode(), up.GetHashCode());
    up.Assets["7"].Md5 = "other";
    EXPECT_FALSE(down == up);
}

TEST(Messages, MergingOverlaysFieldsButTextTablesMustNotShareKeys) {
    AssetFullInfo info{.Pkg = "p", .Name = "old", .Asset = Asset{.VersionCode = 1}};
    // Nested messages are merged field by field, so versionCode 1 stays beside the new size.
    info.MergeFrom(AssetFullInfo{.Name = "new", .Asset = Asset{.Size = 2}});
    EXPECT_EQ(info.ToString(), R"({"pkg":"p","name":"new","asset":{"versionCode":1,"size":2}})");

    KeyValue table{.Texts = {{2, "a"}, {1, "b"}}};
    const KeyValue other{.Texts = {{3, "c"}, {2, "d"}}};
    // Key 2 is in both tables. The merge throws before it adds key 3, so the table keeps its two
    // entries.
    EXPECT_THROW(table.MergeFrom(other), base::ArgumentError);
    EXPECT_EQ(table.Texts.size(), 2u);
    // Merging from bytes follows the protobuf rule instead: the later value for a key wins, so 2
    // becomes "d".
    table.MergeFrom(other.ToByteArray());
    EXPECT_TRUE(table.Texts == (decltype(table.Texts){{2, "d"}, {1, "b"}, {3, "c"}}));
}

}  // namespace
}  // namespace lumbra::Framework::Vcs
