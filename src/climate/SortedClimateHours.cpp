// The climate year without a loop over the hours: each month's operating hours sorted by outdoor
// temperature with prefix sums, so that each linear piece of the recovered power is one count
// and one sum between two binary searches.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "ClimateModel.h"
#include "ClimateYear.h"

namespace zarvik {

using namespace climate_detail;

namespace {

// Operating hours sorted by temperature: of a month, or of one day.
struct MonthHours {
  std::vector<double> temperatures;    // ascending
  std::vector<double> prefix;          // prefix[i]: the sum of temperatures[0..i-1]
  std::vector<double> humidityRatios;  // in the order of `temperatures`
  std::vector<double> pressures;       // in the order of `temperatures`
};

struct Hour {
  double t;
  double x;
  double p;
  // By temperature, then humidity: the order the sums of each piece are added in.
  bool operator<(const Hour& other) const {
    return t != other.t ? t < other.t : (x != other.x ? x < other.x : p < other.p);
  }
};

MonthHours Sorted(std::vector<Hour> hours) {
  std::sort(hours.begin(), hours.end());
  MonthHours sorted;
  sorted.prefix.push_back(0.0);
  for (const Hour& hour : hours) {
    sorted.temperatures.push_back(hour.t);
    sorted.prefix.push_back(sorted.prefix.back() + hour.t);
    sorted.humidityRatios.push_back(hour.x);
    sorted.pressures.push_back(hour.p);
  }
  return sorted;
}

// The index is also the number of hours strictly colder than t; an hour exactly at t is left out.
std::size_t FirstNotBelow(const MonthHours& month, double t) {
  return static_cast<std::size_t>(
      std::lower_bound(month.temperatures.begin(), month.temperatures.end(), t) -
      month.temperatures.begin());
}

// The index is also the number of hours at or below t, so an hour exactly at the cooling limit
// does not count as cooling.
std::size_t FirstAbove(const MonthHours& month, double t) {
  return static_cast<std::size_t>(
      std::upper_bound(month.temperatures.begin(), month.temperatures.end(), t) -
      month.temperatures.begin());
}

// The breakpoints of the recovered heat, ascending: frost onset, T wew, where the set point starts
// to cap. Made once per unit, used for each month or day.
struct HeatBreaks {
  std::array<double, 3> values{};
  std::size_t count = 0;
};

HeatBreaks BreaksOf(const UnitModel& model) {
  HeatBreaks breaks;
  const auto add = [&breaks](double value) { breaks.values.at(breaks.count++) = value; };
  if (model.frostOnset) add(*model.frostOnset);
  add(model.heatExhaust);
  if (model.heatEfficiency != 1.0) {
    add((model.setpoint - model.heatEfficiency * model.heatExhaust) / (1.0 - model.heatEfficiency));
  }
  std::sort(breaks.values.begin(),
            breaks.values.begin() + static_cast<std::ptrdiff_t>(breaks.count));
  return breaks;
}

// The heat of the month's heating hours: the recovered power is linear between the breakpoints,
// so each piece is α n + β Σt.
double HeatOfMonth(const MonthHours& month, const UnitModel& model, const HeatBreaks& breaks,
                   std::size_t end) {
  double energy = 0.0;
  double lo = -std::numeric_limits<double>::infinity();
  std::size_t first = 0;
  const auto piece = [&](double hi, std::size_t last) {
    if (last > first) {
      const double probe = std::isinf(lo) ? hi - 1.0 : (lo + hi) / 2.0;
      const auto count = static_cast<double>(last - first);
      const double sum = month.prefix[last] - month.prefix[first];
      if (model.Frost(probe)) {
        energy += model.HeatPower(probe) * count;
      } else {
        const double byEfficiency = model.heatEfficiency * (model.heatExhaust - probe);
        const double bySetpoint = model.setpoint - probe;
        if (std::min(byEfficiency, bySetpoint) > 0.0) {
          if (byEfficiency < bySetpoint) {
            energy += model.heatMc * model.heatEfficiency * (model.heatExhaust * count - sum);
          } else {
            energy += model.heatMc * (model.setpoint * count - sum);
          }
        }
      }
    }
    lo = hi;
    first = std::max(first, last);
  };
  for (std::size_t i = 0; i < breaks.count; ++i) {
    const double b = breaks.values.at(i);
    if (!(b < model.setpoint) || !(b > lo)) continue;
    piece(b, std::min(FirstNotBelow(month, b), end));
  }
  piece(model.setpoint, end);
  return energy;
}

// The heating hours of sorted hours (all of them heated): their count, frost hours, heat and
// the humidification saved.
struct Heating {
  int hours = 0;
  int frost = 0;
  double heatKwh = 0.0;
  double humidificationKwh = 0.0;
};

Heating HeatingOf(const MonthHours& hours, const UnitModel& model, const HeatBreaks& breaks) {
  Heating heating;
  const std::size_t end = FirstNotBelow(hours, model.setpoint);
  heating.hours = static_cast<int>(end);
  if (model.frostOnset)
    heating.frost = static_cast<int>(std::min(FirstNotBelow(hours, *model.frostOnset), end));
  heating.heatKwh = HeatOfMonth(hours, model, breaks, end);
  if (model.winterMoistureFlow > 0.0) {
    for (std::size_t i = 0; i < end; ++i)
      heating.humidificationKwh +=
          model.WinterMoisturePower(hours.humidityRatios[i], hours.pressures[i]);
  }
  return heating;
}

}  // namespace

struct SortedClimateHours::Data {
  std::array<MonthHours, 12> months;
  // Each day's operating hours, for the months whose days are not all heated.
  std::vector<MonthHours> days;
  std::vector<double> dayMeans;
  std::array<int, 12> firstDay{};
  int operatingHours = 0;
};

SortedClimateHours::SortedClimateHours(const WeatherYear& weather, const Schedule& schedule)
    : data_(std::make_unique<Data>()) {
  std::array<std::vector<Hour>, 12> hours;
  std::vector<std::vector<Hour>> days(kDaysPerYear);
  const int count = std::min(static_cast<int>(weather.hours.size()), kHoursPerYear);
  for (int h = 0; h < count; ++h) {
    const auto day = static_cast<std::size_t>(h / kHoursPerDay);
    if (day >= weather.weekdays.size() ||
        !RunsAt(schedule, weather.weekdays[day], h % kHoursPerDay))
      continue;
    const WeatherHour& air = weather.hours[static_cast<std::size_t>(h)];
    const Hour hour{air.dryBulb,
                    OutdoorHumidityRatio(air.dryBulb, air.relativeHumidity, air.pressure),
                    air.pressure};
    hours[static_cast<std::size_t>(MonthOfHour(h))].push_back(hour);
    days[day].push_back(hour);
    ++data_->operatingHours;
  }
  for (std::size_t m = 0; m < 12; ++m) data_->months[m] = Sorted(std::move(hours[m]));
  data_->days.reserve(days.size());
  for (std::vector<Hour>& day : days) data_->days.push_back(Sorted(std::move(day)));
  data_->dayMeans = DailyMeans(weather);
  int first = 0;
  for (std::size_t m = 0; m < 12; ++m) {
    data_->firstDay[m] = first;
    first += kDaysInMonth[m];
  }
}

// Defaulted here and not in the header, because unique_ptr needs the complete Data to destroy it.
SortedClimateHours::~SortedClimateHours() = default;
SortedClimateHours::SortedClimateHours(SortedClimateHours&&) noexcept = default;
SortedClimateHours& SortedClimateHours::operator=(SortedClimateHours&&) noexcept = default;

int SortedClimateHours::OperatingHours() const { return data_->operatingHours; }

ClimateOutcome SortedClimateHours::Compute(const SeasonInputs& cold, const SeasonInputs& heat,
                                           const AnnualInputs& annual, const ClimateInputs& climate,
                                           NumberStyle style, bool compareDesign) const {
  if (std::string problem = CheckClimateInputs(climate); !problem.empty()) {
    ClimateOutcome outcome;
    outcome.problem = std::move(problem);
    return outcome;
  }
  const UnitModel model = MakeUnitModel(cold, heat, annual, climate);
  ClimateYear year;
  year.operatingHours = data_->operatingHours;
  const double coolingLimit = model.CoolingLimit();
  const HeatBreaks breaks = BreaksOf(model);
  for (std::size_t m = 0; m < 12; ++m) {
    const MonthHours& month = data_->months[m];
    const std::size_t n = month.temperatures.size();
    const std::size_t heatingEnd = FirstNotBelow(month, model.setpoint);
    const std::size_t coolingStart = std::max(FirstAbove(month, coolingLimit), heatingEnd);
    int heating = 0;
    int cooling = 0;
    if (model.heatOn) {
      // The month at once when each of its days is heated; else the heated days added, or the
      // month less its days off, whichever takes fewer days.
      const auto firstDay = static_cast<std::size_t>(data_->firstDay[m]);
      const auto days = static_cast<std::size_t>(kDaysInMonth[m]);
      std::size_t heated = 0;
      for (std::size_t d = firstDay; d < firstDay + days; ++d)
        heated += model.HeatingDay(data_->dayMeans[d]) ? 1U : 0U;
      Heating sum;
      const auto add = [&sum](const Heating& part, int sign) {
        sum.hours += sign * part.hours;
        sum.frost += sign * part.frost;
        sum.heatKwh += sign * part.heatKwh;
        sum.humidificationKwh += sign * part.humidificationKwh;
      };
      if (heatingEnd == 0 || heated == 0) {
        // no heating hour in the month
      } else if (heated == days) {
        sum = HeatingOf(month, model, breaks);
      } else {
        const bool fromMonth = 2 * heated >= days;
        if (fromMonth) sum = HeatingOf(month, model, breaks);
        for (std::size_t d = firstDay; d < firstDay + days; ++d) {
          if (model.HeatingDay(data_->dayMeans[d]) == fromMonth) continue;
          add(HeatingOf(data_->days[d], model, breaks), fromMonth ? -1 : 1);
        }
        // What is left after the subtraction is never below 0 but for rounding.
        sum.heatKwh = std::max(0.0, sum.heatKwh);
        sum.humidificationKwh = std::max(0.0, sum.humidificationKwh);
      }
      heating = sum.hours;
      year.frostHours += sum.frost;
      year.heatingLimitHours += static_cast<int>(heatingEnd) - sum.hours;
      year.months[m].heatKwh = sum.heatKwh;
      year.months[m].humidificationKwh = sum.humidificationKwh;
      year.humidificationKwh += sum.humidificationKwh;
    }
    if (model.coldOn) {
      cooling = static_cast<int>(n - coolingStart);
      const auto count = static_cast<double>(n - coolingStart);
      const double sum = month.prefix[n] - month.prefix[coolingStart];
      double recovered = model.coldMc * model.coldEfficiency * (sum - model.coldExhaust * count);
      if (model.moistureFlow > 0.0) {
        for (std::size_t i = coolingStart; i < n; ++i)
          recovered += model.MoisturePower(month.humidityRatios[i], month.pressures[i]);
      }
      year.months[m].coldKwh = recovered;
    }
    year.heatingHours += heating;
    year.coolingHours += cooling;
    year.bypassHours += static_cast<int>(n) - heating - cooling;
    year.heatKwh += year.months[m].heatKwh;
    year.coldKwh += year.months[m].coldKwh;
  }
  return FinishOutcome(std::move(year), model, cold, heat, annual, climate, style, compareDesign);
}

}  // namespace zarvik
