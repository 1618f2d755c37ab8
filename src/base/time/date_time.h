#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

/// A span of time in ticks of 100 ns. Any coarser `std::chrono` duration converts to it.
using Duration = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

constexpr double TotalSeconds(Duration span) { return std::chrono::duration<double>(span).count(); }
constexpr double TotalMilliseconds(Duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

enum class Weekday : uint8_t { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A reading of calendar and clock in the years 1 to 9999. It has no zone: its user knows whether it is UTC or local.
/// Whatever would leave that range, or name a day that does not exist, throws OutOfRangeError.
class DateTime {
public:
    /// 0001-01-01 00:00.
    constexpr DateTime() = default;
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    [[nodiscard]] static DateTime Now();
    [[nodiscard]] static DateTime UtcNow();
    [[nodiscard]] static DateTime UnixEpoch();
    [[nodiscard]] static DateTime FromTicks(int64_t ticks);
    /// In UTC.
    [[nodiscard]] static DateTime FromSystemTime(std::chrono::system_clock::time_point time);

    /// Reads the whole text by a pattern of numeric fields, such as "yyyyMMdd".
    [[nodiscard]] static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view pattern);
    /// Reads "2024-10-01", with or without a time after a blank or a "T". A zone ("Z", "+08:00") turns it into UTC.
    [[nodiscard]] static std::optional<DateTime> TryParse(std::string_view text);

    /// Since 0001-01-01 00:00.
    [[nodiscard]] int64_t Ticks() const { return _time.count(); }
    [[nodiscard]] int64_t UnixSeconds() const;
    [[nodiscard]] int64_t UnixMilliseconds() const;

    [[nodiscard]] int Year() const;
    [[nodiscard]] int Month() const;
    [[nodiscard]] int Day() const;
    [[nodiscard]] int Hour() const;
    [[nodiscard]] int Minute() const;
    [[nodiscard]] int Second() const;
    [[nodiscard]] int Millisecond() const;
    [[nodiscard]] Weekday DayOfWeek() const;
    /// The midnight that began this day.
    [[nodiscard]] DateTime Date() const;

    /// February 29 becomes February 28 where it must.
    [[nodiscard]] DateTime AddYears(int years) const;

    /// These use the offset that the device's zone had at that moment.
    [[nodiscard]] DateTime ToLocal() const;
    [[nodiscard]] DateTime ToUtc() const;

    /// The pattern's fields are yyyy, yy, MM, dd, HH, hh, mm, ss (one letter drops the leading zero), f to fffffff and
    /// tt; anything else, and text in quotes, stands for itself. Whole patterns have short names: "d" (date), "t" and
    /// "T" (short and long time), "s" and "o" (ISO 8601 without and with fractions), "G" or none (date and long time).
    [[nodiscard]] std::string ToString(std::string_view pattern = {}) const;

    DateTime operator+(Duration span) const;
    DateTime operator-(Duration span) const;
    Duration operator-(DateTime other) const { return _time - other._time; }
    auto operator<=>(const DateTime&) const = default;

private:
    Duration _time{};
};

/// For tests: stops the clock behind `Now` and `UtcNow`, for all threads, at a UTC time. Absent lets it run again.
void FreezeWallClock(std::optional<DateTime> utc);

}  // namespace base
