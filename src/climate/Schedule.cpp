// The schedule: which hours of which days the unit runs, and its texts.
#include "Schedule.h"

#include <array>
#include <charconv>

namespace zarvik {
namespace {

// Converts an operating schedule to and from text and decides whether a given hour falls inside
// it. One table pairs each set of days with its short key and its Polish description; parsing, key
// lookup and description scan that table, while RunsAt switches on the enum, so a new set of days
// needs both a row and a case. Parsing the hours leaves the days at their default, and the days
// are parsed by a separate call.
struct DaysName {
  ScheduleDays days;
  std::string_view key;
  std::string_view description;
};

constexpr std::array<DaysName, 3> kDaysNames{{
    {ScheduleDays::MondayToFriday, "pn-pt", "poniedziałek–piątek"},
    {ScheduleDays::MondayToSaturday, "pn-sb", "poniedziałek–sobota"},
    {ScheduleDays::EveryDay, "pn-nd", "codziennie"},
}};

// The whole text has to be digits of a number, so "8h" is refused while "08" gives 8. The range is
// checked by the caller.
std::optional<int> Hour(std::string_view text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool RunsAt(const Schedule& schedule, Weekday weekday, int hourOfDay) {
  // The end hour is exclusive: with 8-18 the hour 17 runs and the hour 18 does not.
  if (hourOfDay < schedule.fromHour || hourOfDay >= schedule.toHour) return false;
  switch (schedule.days) {
    // This comparison needs Saturday and Sunday to be the last two values of Weekday.
    case ScheduleDays::MondayToFriday: return weekday < Weekday::Saturday;
    case ScheduleDays::MondayToSaturday: return weekday != Weekday::Sunday;
    case ScheduleDays::EveryDay: return true;
  }
  return false;
}

std::optional<Schedule> ParseScheduleHours(std::string_view text) {
  text = Trimmed(text);
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::optional<int> from = Hour(Trimmed(text.substr(0, dash)));
  const std::optional<int> to = Hour(Trimmed(text.substr(dash + 1)));
  // 24 is accepted as an exclusive end. Requiring from < to refuses empty ranges and ranges over
  // midnight, such as 22-6.
  if (!from || !to || *from < 0 || *to > kHoursPerDay || *from >= *to) return std::nullopt;
  Schedule schedule;
  schedule.fromHour = *from;
  schedule.toHour = *to;
  return schedule;
}

std::optional<ScheduleDays> ParseScheduleDays(std::string_view text) {
  text = Trimmed(text);
  for (const DaysName& name : kDaysNames) {
    if (name.key == text) return name.days;
  }
  return std::nullopt;
}

std::string_view ScheduleDaysKey(ScheduleDays days) {
  for (const DaysName& name : kDaysNames) {
    if (name.days == days) return name.key;
  }
  return {};
}

std::string ScheduleHoursText(const Schedule& schedule) {
  return std::to_string(schedule.fromHour) + "-" + std::to_string(schedule.toHour);
}

std::string ScheduleDescription(const Schedule& schedule) {
  std::string text =
      std::to_string(schedule.fromHour) + ":00–" + std::to_string(schedule.toHour) + ":00, ";
  for (const DaysName& name : kDaysNames) {
    if (name.days == schedule.days) text += name.description;
  }
  return text;
}

}  // namespace zarvik
