#include "Schedule.h"
namespace zarvik {
bool RunsAt(const Schedule&, Weekday, int) { return true; }
std::optional<Schedule> ParseScheduleHours(std::string_view) { return {}; }
std::optional<ScheduleDays> ParseScheduleDays(std::string_view) { return {}; }
std::string_view ScheduleDaysKey(ScheduleDays) { return {}; }
std::string ScheduleHoursText(const Schedule&) { return {}; }
std::string ScheduleDescription(const Schedule&) { return {}; }
}  // namespace zarvik
