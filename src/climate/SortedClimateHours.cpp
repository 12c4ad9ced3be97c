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

struct MonthHours {
  std::vector<double> temperatures;    // ascending
  std::vector<double> prefix;          // prefix[i]: the sum of temperatures[0..i-1]
  std::vector<double> humidityRatios;  // in the order of `temperatures`
};

std::size_t FirstNotBelow(const MonthHours& month, double t) {
  return static_cast<std::size_t>(
      std::lower_bound(month.temperatures.begin(), month.temperatures.end(), t) -
      month.temperatures.begin());
}

std::size_t FirstAbove(const MonthHours& month, double t) {
  return static_cast<std::size_t>(
      std::upper_bound(month.temperatures.begin(), month.temperatures.end(), t) -
      month.temperatures.begin());
}

// The heat of the month's heating hours: the recovered power is linear between the breakpoints
// (frost onset, where the set point starts to cap, T wew), so each piece is α n + β Σt.
double HeatOfMonth(const MonthHours& month, const UnitModel& model, std::size_t end) {
  // At most three breakpoints, on the stack: this runs twelve times for every unit's year.
  std::array<double, 3> points{};
  std::size_t used = 0;
  if (model.frostOnset) points[used++] = *model.frostOnset;
  points[used++] = model.heatExhaust;
  if (model.heatEfficiency != 1.0) {
    points[used++] =
        (model.setpoint - model.heatEfficiency * model.heatExhaust) / (1.0 - model.heatEfficiency);
  }
  const std::span<double> breaks(points.data(), used);
  std::sort(breaks.begin(), breaks.end());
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
  for (const double b : breaks) {
    if (!(b < model.setpoint) || !(b > lo)) continue;
    piece(b, std::min(FirstNotBelow(month, b), end));
  }
  piece(model.setpoint, end);
  return energy;
}

}  // namespace

struct SortedClimateHours::Data {
  std::array<MonthHours, 12> months;
  int operatingHours = 0;
};

SortedClimateHours::SortedClimateHours(const WeatherYear& weather, const Schedule& schedule)
    : data_(std::make_unique<Data>()) {
  std::array<std::vector<std::pair<double, double>>, 12> hours;
  const int count = std::min(static_cast<int>(weather.hours.size()), kHoursPerYear);
  for (int h = 0; h < count; ++h) {
    const auto day = static_cast<std::size_t>(h / kHoursPerDay);
    if (day >= weather.weekdays.size() ||
        !RunsAt(schedule, weather.weekdays[day], h % kHoursPerDay))
      continue;
    const WeatherHour& air = weather.hours[static_cast<std::size_t>(h)];
    hours[static_cast<std::size_t>(MonthOfHour(h))].emplace_back(
        air.dryBulb, OutdoorHumidityRatio(air.dryBulb, air.relativeHumidity, air.pressure));
    ++data_->operatingHours;
  }
  for (std::size_t m = 0; m < 12; ++m) {
    std::sort(hours[m].begin(), hours[m].end());
    MonthHours& month = data_->months[m];
    // Exactly the month's hours: a portfolio keeps many of these and counts their bytes.
    month.temperatures.reserve(hours[m].size());
    month.prefix.reserve(hours[m].size() + 1);
    month.humidityRatios.reserve(hours[m].size());
    month.prefix.push_back(0.0);
    for (const auto& [t, x] : hours[m]) {
      month.temperatures.push_back(t);
      month.prefix.push_back(month.prefix.back() + t);
      month.humidityRatios.push_back(x);
    }
  }
}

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
  for (std::size_t m = 0; m < 12; ++m) {
    const MonthHours& month = data_->months[m];
    const std::size_t n = month.temperatures.size();
    const std::size_t heatingEnd = FirstNotBelow(month, model.setpoint);
    const std::size_t coolingStart = std::max(FirstAbove(month, coolingLimit), heatingEnd);
    int heating = 0;
    int cooling = 0;
    if (model.heatOn) {
      heating = static_cast<int>(heatingEnd);
      if (model.frostOnset)
        year.frostHours +=
            static_cast<int>(std::min(FirstNotBelow(month, *model.frostOnset), heatingEnd));
      year.months[m].heatKwh = HeatOfMonth(month, model, heatingEnd);
    }
    if (model.coldOn) {
      cooling = static_cast<int>(n - coolingStart);
      const auto count = static_cast<double>(n - coolingStart);
      const double sum = month.prefix[n] - month.prefix[coolingStart];
      double recovered = model.coldMc * model.coldEfficiency * (sum - model.coldExhaust * count);
      if (model.moistureFlow > 0.0) {
        for (std::size_t i = coolingStart; i < n; ++i)
          recovered += model.MoisturePower(month.humidityRatios[i]);
      }
      year.months[m].coldKwh = recovered;
    }
    year.heatingHours += heating;
    year.coolingHours += cooling;
    year.bypassHours += static_cast<int>(n) - heating - cooling;
    year.heatKwh += year.months[m].heatKwh;
    year.coldKwh += year.months[m].coldKwh;
  }
  return FinishOutcome(std::move(year), model, cold, heat, annual, style, compareDesign);
}

}  // namespace zarvik
