#include <cstdlib>

#include "account/sdk_config.h"
#include "account/utility/common_utility.h"
#include "account/utility/encryption.h"
#include "account/utility/holiday_utility.h"
#include "engine/platform/preferences.h"
#include "support/engine/engine_test.h"

namespace lumbra::LumbraSDK {
namespace {

using namespace CommonUtility;
using base::DateTime;
using namespace std::chrono_literals;

TEST(InputChecks, KnowAccountsNamesAndIdentityNumbers) {
    const std::tuple<bool (*)(std::string_view), std::vector<const char*>, std::vector<const char*>> checks[] = {
        {&IsPhoneNumberOrEmailAddress,
         {"13800138000", "１３８００１３８０００", "740318265", "o'neil+x@a-b.cn", "旅人@例子.中国"},
         {"", "1380013800", "138001380001", "a@b", "a b@c.cn"}},
        {&CheckName, {"张三", "阿依·古丽"}, {"张", "Zhang", "张 三", "一二三四五六七八九十一二三四五六七"}},
        {&CheckIdentifire,
         {"11010519491231002X", "110105202402310021"},
         {"01010519491231002X", "11010519491331002X", "11010519491231002"}},
    };
    for (const auto& [check, accepted, refused] : checks) {
        for (const char* text : accepted) EXPECT_TRUE(check(text)) << text;
        for (const char* text : refused) EXPECT_FALSE(check(text)) << text;
    }
    SdkSettings::testAccount.Set("");
    EXPECT_FALSE(IsPhoneNumberOrEmailAddress("") || IsPhoneNumberOrEmailAddress("740318265"));
}

class Dates : public testing::Test {
protected:
    Dates() {
        setenv("TZ", "CST-8", 1);
        tzset();
        base::FreezeWallClock(DateTime(2024, 6, 15, 12, 59));
    }
};

TEST_F(Dates, GiveTheAgeStageFromTheBirthdayOn) {
    using enum RealIDStage;
    const std::pair<OptionalText, RealIDStage> cases[] = {{std::nullopt, None},   {"", None},
                                                          {"0", Childen},         {"1990-01-01", Childen},
                                                          {"20160616", Childen},  {"20160615", Teenager},
                                                          {"20080701", Teenager}, {"20080615", Younger},
                                                          {"20060616", Younger},  {"20060531", Adult}};
    for (const auto& [birthday, stage] : cases) EXPECT_EQ(GetUserAge(birthday), stage) << birthday.value_or("none");
}

TEST_F(Dates, ConvertToTimeStampsAndBack) {
    const DateTime morning(2024, 1, 1, 8);
    EXPECT_EQ(GetTimeStamp(morning + 500ms), 1704067200);
    EXPECT_EQ(GetTimeStamp(morning + 1500ms), 1704067202);
    EXPECT_THROW((void)GetTimeStamp(DateTime(2039, 1, 1)), base::OverflowError);
    EXPECT_EQ(GetDateTime(1704067200), morning);
    EXPECT_EQ(GetDateTime("1704067200"), morning);
    for (const char* bad : {"", "1.5", "922337203685", "922337203686"})
        EXPECT_THROW((void)GetDateTime(bad), base::Exception) << bad;
}

TEST_F(Dates, TellWhenMinorsMayPlay) {
    const std::pair<DateTime, bool> days[] = {{{2024, 10, 1}, true},   {{2024, 10, 10}, false}, {{2024, 10, 11}, true},
                                              {{2024, 10, 12}, false}, {{2024, 10, 13}, true},  {{2025, 10, 1}, false}};
    for (const auto& [day, allowed] : days) EXPECT_EQ(HolidayUtility::CheckHoliday(day), allowed) << day.ToString();
    EXPECT_TRUE(HolidayUtility::CheckLoginTime());
    base::FreezeWallClock(DateTime(2024, 6, 15, 13));
    EXPECT_FALSE(HolidayUtility::CheckLoginTime());
}

TEST(Digests, TellTextsBytesAndRecordsApart) {
    EXPECT_EQ(EncryptUtil::GetMd5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(EncryptUtil::GetMd5Hash(std::span<const std::byte>()), "");
    EXPECT_EQ(EncryptUtil::GetMd5Hash("what do ya want for nothing?", "Jefe"), "750c783e6ab0b503eaa86e310a5db738");
    EXPECT_EQ(EncryptUtil::GetMd5Hash("", ""), "74e6f7298a9c2d168935f58c001bad88");
    EXPECT_EQ(EncryptUtil::GetMd5Hash(AccessKeyData{}, "k"), EncryptUtil::GetMd5Hash(R"({"accessKey":""})", "k"));
}

TEST(Rsa, TakesItsKeysAsXml) {
    const std::string publicParts =
        "<Modulus>uKN93CdPjN24Qt9f55ti6TFXXFpm3GsDba9Z7e6L5Gf6Sq/OMPXrlvUUl7vLEd3YebhQO7zhSHkn6iQrOjMjKLrUkZ9YP/gxVhBMh"
        "HjiGu8LMd4mUrgtvH3QoObGu8/8VQccInM0PqSDCXhhtw2G+fP0dIUhID43z5mAETpkAxs=</Modulus><Exponent>AQAB</Exponent>";
    const std::string privateParts =
        "<P>4OJ4O8MT7H2dL0BU3xgy0shVtaKxFfJOECyBU/JyQK3p1dzxBSwvPE7RCMOPv2M52W/QaUP38usCWhxqLfC2YQ==</P><Q>0i980wGceu5d"
        "pREZawz9ajevbF0jhnLnHxnuDAKcTBkb1VqwQV2mhcZSufWbPgdzN4VSyPUxWO7PyZwzumpy+w==</Q><DP>SRiTqCkycq4px1ALxjAhZO4FHf"
        "LxyIZn5U3yA41MocVlukQEe3/vIpUj0MtwD+96wDhd77lOAMFulEekI6aYQQ==</DP><DQ>R1yeKdoTMd26Z6/djG4VoDmV0tnwlNZwSCv6mZN"
        "NU7z2qUKoMxlDz4mdTsvn0HChGsmmaNpuzb4PSGlDWtiHfw==</DQ><InverseQ>xhocbGRF5zju79VLQ7XJsXvZwBNbhg5fohQukIxO/BMpsD"
        "Xa5Oj4WNuK3w647f1NDnh0KTZR9My1oSnJazUwiw==</InverseQ><D>a/T0DzhQ9A1jwn33BmW9ZJm7+bzF7dUIUSa5DzxuQSNmnirDBa+Ui1"
        "RLMRjVeGHdQ/Y3u2YJ1yU36FgzijkCMb0A1ihWjxfXvSuJ+QNk5Fkr3YE5hHzcN/j9Jk4s5QCp9/fD2J90GBVkqm4X2aVF1tLW9AbkqGg3+o3W"
        "C6CImkE=</D>";
    const auto key = [](const std::string& parts) { return "<RSAKeyValue>" + parts + "</RSAKeyValue>"; };

    const std::string cipher = RSAHelperUtility::EncryptData("密码", key(publicParts));
    EXPECT_EQ(RSAHelperUtility::DecryptData(cipher, key(publicParts + privateParts)), "密码");
    EXPECT_THROW((void)RSAHelperUtility::DecryptData(cipher, key(publicParts)), base::Exception);
    EXPECT_THROW((void)RSAHelperUtility::EncryptData(std::string(118, 'x'), key(publicParts)), base::Exception);
    for (const std::string& bad : {publicParts.substr(1), key("")})
        EXPECT_THROW((void)RSAHelperUtility::EncryptData("x", bad), base::FormatError);
}

using SavedPassword = support::EngineTest;

TEST_F(SavedPassword, ReplacesThePlainCopyOfAnEarlierVersion) {
    engine::Preferences::SetText("sdkPassword", "old-secret");
    EXPECT_EQ(GetPassWord(), "old-secret");
    SetPassWord("new-secret");
    Restart();
    EXPECT_EQ(GetPassWord(), "new-secret");
    for (const auto& [name, bytes] : data.Contents()) EXPECT_EQ(bytes.find("-secret"), std::string::npos) << name;
}

}  // namespace
}  // namespace lumbra::LumbraSDK
