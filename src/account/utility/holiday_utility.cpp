/*
 * Answers two separate questions, whether a day is free and whether the hour allows play, from
 * lists of dates and the local clock.
 */
#include "account/utility/holiday_utility.h"

#include <algorithm>

namespace lumbra::LumbraSDK {

std::vector<std::string> HolidayUtility::holiDays{
    "20240101", "20240209", "20240210", "20240211", "20240212", "20240213", "20240214", "20240215",
    "20240216", "20240217", "20240404", "20240405", "20240406", "20240501", "20240502", "20240503",
    "20240504", "20240505", "20240610", "20240915", "20240916", "20240917", "20241001", "20241002",
    "20241003", "20241004", "20241005", "20241006", "20241007"};

std::vector<std::string> HolidayUtility::workDays{"20240204", "20240218", "20240407", "20240428",
                                                  "20240511", "20240914", "20240929", "20241012"};

bool HolidayUtility::CheckHoliday(base::DateTime date) {
    const std::string text = date.ToString("yyyyMMdd");
    // The weekend here starts on Friday. On those three days only workDays is consulted, on the
    // others only holiDays: Sunday 20240204 gives false, Monday 20240212 true.
    const bool isWeekend = date.DayOfWeek() >= base::Weekday::Friday || date.DayOfWeek() == base::Weekday::Sunday;
    return isWeekend ? std::ranges::count(workDays, text) == 0 : std::ranges::count(holiDays, text) != 0;
}

bool HolidayUtility::CheckLoginTime() { return base::DateTime::Now().Hour() == 20; }

}  // namespace lumbra::LumbraSDK
