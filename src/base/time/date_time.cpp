/*
 * Does calendar and clock arithmetic on a single tick count since 0001-01-01, from which year,
 * hour and the other parts are worked out on request. The constructor checks its parts, and
 * FromTicks checks the count that sums and differences produce, so a result outside the years 1 to
 * 9999 throws. Conversions between UTC and local time clamp to that range instead. The state
 * shared between threads is an atomic tick count that can stop the clock.
 */
#include "base/time/date_time.h"

#include <algorithm>
#include <atomic>
#include <ctime>

#include "base/exception.h"

namespace base {
namespace {

using namespace std::chrono;

constexpr sys_days kFirstDay = year(1) / January / 1;
// The first tick past the range, so valid times lie below it.
constexpr Duration kEnd = sys_days(year(10000) / January / 1) - kFirstDay;
constexpr Duration kUnixEpoch = sys_days() - kFirstDay;

// Valid ticks are not negative, so -1 cannot be mistaken for a frozen time.
constexpr int64_t kRunning = -1;
std::atomic<int64_t> frozenTicks = kRunning;

void RequireInRange(bool inRange) {
    if (!inRange) throw OutOfRangeError("There is no such date and time in the years 1 to 9999.");
}

bool Within(int value, int first, int last) { return value >= first && value <= last; }

sys_days DayOf(Duration time) { return kFirstDay + floor<days>(time); }

seconds ZoneOffsetAt(DateTime utc) {
    const time_t time = utc.UnixSeconds();
    tm local{};
    localtime_r(&time, &local);
    return seconds(local.tm_gmtoff);
}

// A zone offset can push a time near either end out of the range; it then stops at the first or
// last valid tick instead of throwing.
DateTime Clamped(Duration time) {
    return DateTime::FromTicks(std::clamp(time, Duration(), kEnd - Duration(1)).count());
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const year_month_day date = std::chrono::year(year) / month / day;
    // The ints themselves are checked because the chrono types store narrower values, in which a
    // month of 257 could pass for another. What remains for ok() is a day such as February 30.
    RequireInRange(Within(year, 1, 9999) && Within(month, 1, 12) && Within(day, 1, 31) && date.ok());
    RequireInRange(Within(hour, 0, 23) && Within(minute, 0, 59) && Within(second, 0, 59) &&
                   Within(millisecond, 0, 999));
    _time = sys_days(date) - kFirstDay + hours(hour) + minutes(minute) + seconds(second) + milliseconds(millisecond);
}

DateTime DateTime::Now() { return UtcNow().ToLocal(); }

DateTime DateTime::UtcNow() {
    // Read once, so that a thread that restarts the clock between the test and the use cannot send
    // -1 to FromTicks.
    const int64_t frozen = frozenTicks;
    return frozen == kRunning ? FromSystemTime(system_clock::now()) : FromTicks(frozen);
}

DateTime DateTime::UnixEpoch() { return FromTicks(kUnixEpoch.count()); }

DateTime DateTime::FromTicks(int64_t ticks) {
    RequireInRange(ticks >= 0 && ticks < kEnd.count());
    DateTime result;
    result._time = Duration(ticks);
    return result;
}

DateTime DateTime::FromSystemTime(system_clock::time_point time) {
    return UnixEpoch() + floor<Duration>(time.time_since_epoch());
}

// Rounds down, also before 1970: half a second before the epoch is -1, not 0.
int64_t DateTime::UnixSeconds() const { return floor<seconds>(_time - kUnixEpoch).count(); }
int64_t DateTime::UnixMilliseconds() const { return floor<milliseconds>(_time - kUnixEpoch).count(); }

int DateTime::Year() const { return static_cast<int>(year_month_day(DayOf(_time)).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(year_month_day(DayOf(_time)).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(year_month_day(DayOf(_time)).day())); }
int DateTime::Hour() const { return static_cast<int>(_time / 1h % 24); }
int DateTime::Minute() const { return static_cast<int>(_time / 1min % 60); }
int DateTime::Second() const { return static_cast<int>(_time / 1s % 60); }
int DateTime::Millisecond() const { return static_cast<int>(_time / 1ms % 1000); }
Weekday DateTime::DayOfWeek() const { return static_cast<Weekday>(weekday(DayOf(_time)).c_encoding()); }

DateTime DateTime::Date() const { return *this - _time % days(1); }

DateTime DateTime::AddYears(int years) const {
    // This bound keeps the sum below from overflowing and still spans the whole range; the
    // constructor rejects a target year outside it.
    RequireInRange(Within(years, -9999, 9999));
    const int target = Year() + years;
    const bool lostLeapDay = Month() == 2 && Day() == 29 && !year(target).is_leap();
    // The time of day is added back as a duration, which keeps ticks finer than the constructor's
    // milliseconds.
    return DateTime(target, Month(), lostLeapDay ? 28 : Day()) + _time % days(1);
}

DateTime DateTime::ToLocal() const { return Clamped(_time + ZoneOffsetAt(*this)); }

DateTime DateTime::ToUtc() const {
    // The offset belongs to the UTC moment, which is what we are after; a first guess gets close enough to find it.
    const DateTime guess = Clamped(_time - ZoneOffsetAt(*this));
    return Clamped(_time - ZoneOffsetAt(guess));
}

DateTime DateTime::operator+(Duration span) const {
    // Checked before adding, since a huge span could overflow the 64-bit sum. A very negative span
    // cannot, as the time is at least zero, and FromTicks rejects the result.
    RequireInRange(span < kEnd);
    return FromTicks((_time + span).count());
}

DateTime DateTime::operator-(Duration span) const {
    // Negating the lowest 64-bit value would overflow, so such spans are refused first.
    RequireInRange(span > -kEnd);
    return *this + -span;
}

void FreezeWallClock(std::optional<DateTime> utc) { frozenTicks = utc ? utc->Ticks() : kRunning; }

}  // namespace base
