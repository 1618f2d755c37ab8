#include "engine/platform/device.h"

#include <gmock/gmock.h>

#include "base/exception.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/url_opener.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using DeviceTest = support::EngineTest;

TEST_F(DeviceTest, KeepsItsIdAndKnowsItself) {
    const auto id = Device::UniqueId();
    EXPECT_THAT(id, testing::MatchesRegex("[0-9a-f]{32}"));
    Restart();
    EXPECT_EQ(Device::UniqueId(), id);
    EXPECT_THAT(Device::OperatingSystem(), testing::MatchesRegex("Linux [0-9][^\"=]+"));
    EXPECT_GT(Device::MemoryMegabytes(), 100);
}

TEST_F(DeviceTest, TakesItsLanguageFromTheLocale) {
    using enum SystemLanguage;
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"zh_CN.UTF-8", ChineseSimplified}, {"zh_HK", ChineseTraditional}, {"zh", Chinese},
        {"ja_JP.UTF-8", Japanese},          {"fil_PH", Unknown},           {"C", Unknown}};
    for (const auto& [locale, language] : cases) {
        setenv("LC_ALL", locale, 1);
        EXPECT_EQ(Device::Language(), language) << locale;
    }
    static_assert(static_cast<int>(ChineseSimplified) == 40 && static_cast<int>(Unknown) == 43);
}

TEST_F(DeviceTest, CountsMappedBlocksInTheHeap) {
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "The sanitizers bring a heap of their own.";
#endif
    const auto before = Heap::BytesInUse();
    const std::string block(64 << 20, 'x');
    // Without this the optimiser leaves the allocation out.
    [[maybe_unused]] const char* volatile seen = block.data();
    EXPECT_GE(Heap::BytesInUse() - before, std::ssize(block));
}

TEST_F(DeviceTest, OpensPagesButNeverLocalFiles) {
    for (const auto* url : {"", "--help", "/bin/sh", "a b:c", "FILE:///bin/sh"}) EXPECT_FALSE(UrlOpener::Open(url));
    for (const auto* url : {"https://store.example/?a=1;b", "store://game"}) EXPECT_TRUE(UrlOpener::Open(url));
    EXPECT_THAT(openedUrls, testing::ElementsAre("https://store.example/?a=1;b", "store://game"));
}

TEST_F(DeviceTest, AFolderHasOneHolderAtATime) {
    std::optional<FolderLock> first(data / "new");
    EXPECT_THROW(FolderLock(data / "new"), base::IoError);
    first.reset();
    EXPECT_NO_THROW(FolderLock(data / "new"));
}

}  // namespace
}  // namespace engine
