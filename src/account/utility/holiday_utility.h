#pragma once

#include <string>
#include <vector>

#include "base/time/date_time.h"

namespace lumbra::LumbraSDK {

/// When minors may play. The lists hold dates as "yyyyMMdd", and know the year 2024.
class HolidayUtility {
public:
    static std::vector<std::string> holiDays;
    /// Weekend days on which people work.
    static std::vector<std::string> workDays;

    /// True from Friday to Sunday unless it is a work day, and on holidays.
    [[nodiscard]] static bool CheckHoliday(base::DateTime date);
    /// True from 20:00 until 21:00, local time.
    [[nodiscard]] static bool CheckLoginTime();
};

}  // namespace lumbra::LumbraSDK
