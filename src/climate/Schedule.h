// When the unit runs: the hours of the day and the days of the week.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "WeatherYear.h"

namespace zarvik {

enum class ScheduleDays { MondayToFriday, MondayToSaturday, EveryDay };

// Hours from `fromHour` to `toHour` (0 <= from < to <= 24): 8-18 runs from 08:00 to 18:00, that
// is the hours 8..17 counted from 0 (an EPW row's hour 1 is 00:00-01:00, hour 0 here).
struct Schedule {
  int fromHour = 0;
  int toHour = 24;
  ScheduleDays days = ScheduleDays::EveryDay;

  bool operator==(const Schedule&) const = default;
};

// True when the unit runs in the hour `hourOfDay` (0..23) of a day that is `weekday`.
bool RunsAt(const Schedule& schedule, Weekday weekday, int hourOfDay);

// "8-18" (also "08-18", "0-24"), or nullopt when the text is not a valid range.
std::optional<Schedule> ParseScheduleHours(std::string_view text);
// "pn-pt", "pn-sb", "pn-nd", or nullopt.
std::optional<ScheduleDays> ParseScheduleDays(std::string_view text);
// "pn-pt", "pn-sb" or "pn-nd".
std::string_view ScheduleDaysKey(ScheduleDays days);
// "8-18".
std::string ScheduleHoursText(const Schedule& schedule);
// Polish description for reports: "8:00–18:00, poniedziałek–piątek".
std::string ScheduleDescription(const Schedule& schedule);

}  // namespace zarvik
