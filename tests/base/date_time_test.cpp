/*
 * Checks calendar arithmetic, formatting, parsing and time zone conversion of `DateTime` against
 * worked-out values. The cases share no objects, but the last one sets the process's time zone and
 * freezes the wall clock.
 */
#include "base/time/date_time.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "base/text/format.h"

namespace base {
namespace {

using namespace std::chrono_literals;

TEST(DateTime, FollowsTheCalendar) {
    EXPECT_EQ(DateTime::UnixEpoch().Ticks(), 621355968000000000);
    // The 999 milliseconds are dropped, not rounded up to the next second.
    EXPECT_EQ(DateTime(2001, 9, 9, 1, 46, 40, 999).UnixSeconds(), 1'000'000'000);
    EXPECT_EQ(DateTime(2024, 10, 12, 23).DayOfWeek(), Weekday::Saturday);
    EXPECT_EQ(DateTime(2024, 2, 29, 5).AddYears(1), DateTime(2025, 2, 28, 5));
    // 2024 is a leap year, so 29 February lies between the two days. `Date()` drops the nine
    // hours.
    EXPECT_EQ(DateTime(2024, 3, 1, 9).Date() - DateTime(2024, 2, 28), 48h);
    EXPECT_THROW(DateTime(2023, 2, 29), OutOfRangeError);
    // 257 is 1 modulo 256, so a month narrowed to a byte before the check would pass as January.
    EXPECT_THROW(DateTime(2023, 257, 1), OutOfRangeError);
    EXPECT_THROW(DateTime() - 1s, OutOfRangeError);
    EXPECT_THROW(DateTime(9999, 12, 31) + Duration::max(), OutOfRangeError);
}

TEST(DateTime, PrintsByPattern) {
    const DateTime time(2024, 3, 5, 0, 7, 9, 45);
    EXPECT_EQ(Format("{0:yyyy-MM-dd HH:mm:ss.fff}|{0:yyyyMMdd}|{0:T}", time),
              "2024-03-05 00:07:09.045|20240305|00:07:09");
    EXPECT_EQ(time.ToString("yy年M月d日 h:mm tt 'days' \\d"), "24年3月5日 12:07 AM days d");
    EXPECT_EQ(ToText(time), "03/05/2024 00:07:09");
}

TEST(DateTime, ReadsOnlyWellFormedText) {
    const DateTime time(2024, 3, 5, 1, 7, 9, 450);
    EXPECT_EQ(DateTime::TryParseExact(time.ToString("o"), "o"), time);
    EXPECT_EQ(DateTime::TryParse("2024-03-05T09:07:09.45+08:00"), time);
    EXPECT_EQ(DateTime::TryParse("2024/3/5"), time.Date());
    EXPECT_FALSE(DateTime::TryParse("2024-13-05"));
    for (const char* text : {"2015-01-01", "2015011", "201501011", "20150230", "2015+1+1", ""}) {
        EXPECT_FALSE(DateTime::TryParseExact(text, "yyyyMMdd")) << text;
    }
}

TEST(DateTime, LocalTimeUsesTheOffsetOfThatMoment) {
    // One hour ahead of UTC in winter and two in summer, so 23:00 UTC in July is 01:00 on the next
    // day.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    FreezeWallClock(DateTime(2024, 7, 1, 23));
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 7, 2, 1));
    EXPECT_EQ(DateTime(2024, 1, 1).ToLocal(), DateTime(2024, 1, 1, 1));
    // Half an hour before the clocks go forward.
    EXPECT_EQ(DateTime(2024, 3, 31, 1, 30).ToUtc(), DateTime(2024, 3, 31, 0, 30));
}

}  // namespace
}  // namespace base
