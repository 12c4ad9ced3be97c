// The climate year against hand sums on weather years made here.
#include "ClimateYear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "ClimateTestSupport.h"
#include "Stations.h"

namespace zarvik {
namespace {

using test::ColdSeason;
using test::ConstantYear;
using test::HeatSeason;
using test::kMc;

// Starting point of most tests here. Only the method and frost protection are set, so the default
// heating limit still applies: tests with mild days have to reset it themselves.
ClimateInputs NoFrost() {
  ClimateInputs inputs;
  inputs.method = YearMethod::Climate;
  inputs.frostProtection = false;
  return inputs;
}

// Defaults give the round-number unit with heat recovery of 0,5 · 1,005 kW/K, so a test passes
// only what it varies. At -10 °C that is 15 K, or 15,075 kW in every heated hour.
ClimateYear YearOf(const WeatherYear& weather, const ClimateInputs& climate,
                   const SeasonInputs& cold = ColdSeason(), const SeasonInputs& heat = HeatSeason(),
                   const AnnualInputs& annual = {}) {
  const ClimateOutcome outcome =
      ComputeClimateYear(weather, cold, heat, annual, climate, kScreenNumbers);
  // EXPECT rather than ASSERT: an ASSERT macro returns without a value and compiles only in void
  // functions. The problem text is printed so that a refused input explains itself.
  EXPECT_TRUE(outcome.year.has_value()) << outcome.problem;
  // After a failure an empty year goes back, so the caller's own checks still run instead of
  // reading an empty optional.
  return outcome.year.value_or(ClimateYear{});
}

// With constant weather the hourly sum must collapse to power times hours. At -10 °C: 1,005 · 0,5
// · 30 = 15,075 kW, times 8760 h = 132 057 kWh. At 30 °C the cold is 1,005 · 0,5 · 6 = 3,015 kW.
TEST(ClimateYearConstantWeather, EqualsTheDesignPowerTimesTheHours) {
  // The design method's Qw at the same outdoor temperature, times the 8760 hours.
  struct Case {
    double outdoor;
    bool heating;
  };
  for (const Case c : {Case{-10.0, true}, Case{5.0, true}, Case{30.0, false}, Case{35.0, false}}) {
    SCOPED_TRACE(c.outdoor);
    SeasonInputs cold = ColdSeason();
    SeasonInputs heat = HeatSeason();
    (c.heating ? heat : cold)[kTZewSlot] = c.outdoor;
    (c.heating ? heat : cold)[kX1Slot] = kHoursPerYear;  // x1: the season lasts the whole year
    const ClimateOutcome outcome = ComputeClimateYear(ConstantYear(c.outdoor), cold, heat,
                                                      AnnualInputs{}, NoFrost(), kScreenNumbers);
    ASSERT_TRUE(outcome.year) << outcome.problem;
    const ClimateYear& year = *outcome.year;
    const double design = c.heating ? outcome.design.heat.energy : outcome.design.cold.energy;
    EXPECT_NEAR(c.heating ? year.heatKwh : year.coldKwh, design, 1e-6);
    // The unused season must add exactly nothing, as no hour of a constant year falls in its
    // range. An exact zero shows that nothing was added and cancelled.
    EXPECT_DOUBLE_EQ(c.heating ? year.coldKwh : year.heatKwh, 0.0);
    EXPECT_EQ(c.heating ? year.heatingHours : year.coolingHours, kHoursPerYear);
    EXPECT_EQ(year.operatingHours, kHoursPerYear);
    EXPECT_EQ(year.bypassHours, 0);
    // The design energy is the sum of both design seasons, whichever of them the weather year
    // reached.
    EXPECT_NEAR(year.designEnergyKwh, outcome.design.heat.energy + outcome.design.cold.energy,
                1e-9);
  }
}

TEST(ClimateYearHeating, TheSetPointCapsWhatTheExchangerGives) {
  // Q = m c · min(n t (T wew - t), t zad - t), T wew 20 °C.
  struct Case {
    double outdoor, efficiency, setpoint, kelvins;
  };
  // At 10 °C and 80 % the exchanger gives 8 K; a set point of 15 °C leaves room for 5 K. At -10 °C
  // and 100 % it could give 30 K, cut to 28 K by the set point 18 °C. At 25 °C the first term is
  // negative, 0,5 · (20 - 25), and must be held at 0 rather than subtract heat.
  for (const Case c : {Case{10, 80, 20, 8}, Case{10, 80, 15, 5}, Case{-10, 50, 20, 15},
                       Case{-10, 100, 18, 28}, Case{19.5, 50, 20, 0.25}, Case{25, 50, 30, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.outdoor << " " << c.efficiency << " " << c.setpoint);
    SeasonInputs heat = HeatSeason();
    heat[kNtSlot] = c.efficiency;
    ClimateInputs climate = NoFrost();
    climate.supplySetpoint = c.setpoint;
    climate.heatingLimit.reset();  // every day heated, whatever its mean
    const ClimateYear year = YearOf(ConstantYear(c.outdoor), climate, ColdSeason(), heat);
    EXPECT_NEAR(year.heatKwh, kHoursPerYear * kMc * c.kelvins, 1e-6);
    // An hour counts as heating because it lies below the set point, even when it recovers
    // nothing. The 25 °C case is also above the cold season's T wew of 24 °C, yet the set point of
    // 30 °C keeps it in the heating range.
    EXPECT_EQ(year.heatingHours, kHoursPerYear);
  }
}

// Both bounds are strict: exactly 20 °C needs no heating and exactly 24 °C gives no cold, so both
// are bypass. With a season switched off its hours move to bypass instead of vanishing from the
// count.
TEST(ClimateYearBypass, HoursBetweenTheRangesAndOfASwitchedOffSeasonRecoverNothing) {
  struct Case {
    double outdoor;
    bool heatSeason, coldSeason;
  };
  // 22 °C: above the set point (20), not above the cold season's T wew (24).
  for (const Case c : {Case{22, true, true}, Case{20, true, true}, Case{24, true, true},
                       Case{-5, false, true}, Case{30, true, false}}) {
    SCOPED_TRACE(c.outdoor);
    AnnualInputs annual;
    annual.heatSeason = c.heatSeason;
    annual.coldSeason = c.coldSeason;
    const ClimateYear year =
        YearOf(ConstantYear(c.outdoor), NoFrost(), ColdSeason(), HeatSeason(), annual);
    EXPECT_DOUBLE_EQ(year.heatKwh, 0.0);
    EXPECT_DOUBLE_EQ(year.coldKwh, 0.0);
    EXPECT_EQ(year.bypassHours, kHoursPerYear);
    EXPECT_EQ(year.heatingHours + year.coolingHours, 0);
  }
}

TEST(ClimateYearSchedule, CountsTheHoursOfTheChosenDaysOnTheFilesCalendar) {
  // 365 days from a Monday: 261 working days, 313 without Sundays; from a Sunday: 260 and 312.
  struct Case {
    const char* hours;
    ScheduleDays days;
    Weekday first;
    int expected;
  };
  // A year of 365 days is 52 weeks and one day, so its first weekday occurs 53 times. From a
  // Monday there are 52 · 5 + 1 = 261 working days, times 10 h = 2610; from a Sunday the extra day
  // is off, which leaves 260 and 2600 h.
  for (const Case c : {Case{"0-24", ScheduleDays::EveryDay, Weekday::Monday, 8760},
                       Case{"8-18", ScheduleDays::MondayToFriday, Weekday::Monday, 2610},
                       Case{"8-18", ScheduleDays::MondayToSaturday, Weekday::Monday, 3130},
                       Case{"8-18", ScheduleDays::MondayToFriday, Weekday::Sunday, 2600},
                       Case{"6-22", ScheduleDays::MondayToSaturday, Weekday::Sunday, 312 * 16},
                       Case{"23-24", ScheduleDays::EveryDay, Weekday::Friday, 365}}) {
    SCOPED_TRACE(::testing::Message() << c.hours << " " << static_cast<int>(c.first));
    ClimateInputs climate = NoFrost();
    climate.schedule = ParseScheduleHours(c.hours).value();
    // The days are set after the hours because assigning the parsed schedule replaces the whole
    // schedule, its days included.
    climate.schedule.days = c.days;
    const WeatherYear weather = ConstantYear(-10.0, 50.0, c.first);
    const ClimateYear year = YearOf(weather, climate);
    EXPECT_EQ(year.operatingHours, c.expected);
    // 15 K is 0,5 · (20 - (-10)). Equal weather in all hours makes the heat proportional to the
    // operating hours, so a wrong calendar shows in the energy as well.
    EXPECT_NEAR(year.heatKwh, c.expected * kMc * 15.0, 1e-6);
    // The fans run in the operating hours only: C2 = e2 (N2 - N1) hours.
    const ClimateOutcome outcome = ComputeClimateYear(weather, ColdSeason(), HeatSeason(),
                                                      AnnualInputs{}, climate, kScreenNumbers);
    ASSERT_TRUE(outcome.annual.figures);
    EXPECT_NEAR(outcome.annual.figures->fanCost, 0.5 * 2.0 * c.expected, 1e-9);
  }
}

TEST(ClimateYearSchedule, RunsOnlyInTheHoursOfTheRange) {
  // The hour's temperature is its hour of the day: 8-18 runs the hours 8..17.
  const WeatherYear weather = test::MadeYear([](int h) {
    return WeatherHour{static_cast<double>(h % 24) - 30.0, 50.0, 101325.0};
  });
  ClimateInputs climate = NoFrost();
  climate.schedule = *ParseScheduleHours("8-18");
  const ClimateYear year = YearOf(weather, climate);
  // 365 days of 10 hours. The temperatures come warmest first: the front is hour 17 at -13 °C, the
  // back hour 8 at -22 °C. Counting hour 18 as well would give 4015 entries and a front of -12 °C.
  ASSERT_EQ(year.operatingTemperatures.size(), 3650U);
  EXPECT_DOUBLE_EQ(year.operatingTemperatures.front(), 17.0 - 30.0);
  EXPECT_DOUBLE_EQ(year.operatingTemperatures.back(), 8.0 - 30.0);
}

// Below the onset the recovered heat stays at its value for the onset temperature; it neither
// grows with the colder air nor drops to zero.
TEST(ClimateYearFrost, HoldsRecoveryAtTheOnsetAndCountsTheHours) {
  // T wew 20 °C at 40 %: dew point about 6 °C, so frost begins where the exhaust leaves at 0 °C:
  // t = 20 - 20 / n t. With n t 80 %: -5 °C, and the hold gives 0,8 · 25 = 20 K.
  SeasonInputs heat = HeatSeason();
  heat[kNtSlot] = 80;
  ClimateInputs climate = NoFrost();
  climate.frostProtection = true;
  const ClimateYear held = YearOf(ConstantYear(-20.0), climate, ColdSeason(), heat);
  ASSERT_TRUE(held.frostBelow);
  EXPECT_NEAR(*held.frostBelow, -5.0, 1e-9);
  EXPECT_EQ(held.frostHours, kHoursPerYear);
  // Without the hold the exchanger would give 0,8 · 40 = 32 K. The set point leaves room for 40 K,
  // so it is the frost hold alone that brings the result down to 20 K.
  EXPECT_NEAR(held.heatKwh, kHoursPerYear * kMc * 20.0, 1e-6);

  // One kelvin above the onset the exhaust leaves at 20 - 0,8 · 24 = 0,8 °C, so recovery is in
  // full and no hour counts as frost.
  const ClimateYear warmer = YearOf(ConstantYear(-4.0), climate, ColdSeason(), heat);
  EXPECT_EQ(warmer.frostHours, 0);
  EXPECT_NEAR(warmer.heatKwh, kHoursPerYear * kMc * 0.8 * 24.0, 1e-6);

  climate.frostProtection = false;
  const ClimateYear unheld = YearOf(ConstantYear(-20.0), climate, ColdSeason(), heat);
  EXPECT_EQ(unheld.frostHours, 0);
  // The onset is empty with protection off, so a reader of the year has to test it before use.
  EXPECT_FALSE(unheld.frostBelow);
  EXPECT_NEAR(unheld.heatKwh, kHoursPerYear * kMc * 32.0, 1e-6);
}

// With the summer humidity reset, the exhaust moisture follows from the cold season's enthalpy,
// about 8,2 g/kg. Outdoor air at 30 °C and 60 % holds about 16,0 g/kg, so the latent part is 0,6 ·
// 0,00785 · 2501 = 11,8 kW beside 3,0 kW of sensible cold.
TEST(ClimateYearSorption, AddsLatentColdOnlyWhenTheOutdoorAirIsMoister) {
  ClimateInputs climate = NoFrost();
  climate.moistureEfficiency = 60;
  climate.summerExhaustRh.reset();
  // Exhaust: 24 °C with the enthalpy 45 kJ/kg; x = (45 - 1,006 · 24) / (2501 + 1,86 · 24).
  const double exhaustX = (45.0 - 1.006 * 24.0) / (2501.0 + 1.86 * 24.0);
  const double sensible = kHoursPerYear * kMc * 0.5 * 6.0;  // 30 °C outdoors
  // Humidity ratio from the vapour pressure: 4246,03 Pa is saturation at 30 °C, 60 % of it is the
  // partial pressure, and 0,622 is the ratio of the molar masses of water and air.
  const double humidX = 0.622 * 0.6 * 4246.03 / (101325.0 - 0.6 * 4246.03);
  const ClimateYear humid = YearOf(ConstantYear(30.0, 60.0), climate);
  EXPECT_NEAR(humid.coldKwh, sensible + kHoursPerYear * 0.6 * (humidX - exhaustX) * 2501.0,
              0.002 * humid.coldKwh);
  // Guards the line above, whose tolerance grows with the result: the latent part must be clearly
  // there, not merely within an error band.
  EXPECT_GT(humid.coldKwh, sensible * 1.5);
  // At 20 % the outdoor air holds about 5,3 g/kg, less than the exhaust. The moisture difference
  // is then negative and must count as zero, not reduce the sensible cold.
  const ClimateYear dry = YearOf(ConstantYear(30.0, 20.0), climate);
  EXPECT_NEAR(dry.coldKwh, sensible, 1e-6);
}

TEST(ClimateYearMonths, SplitTheYearByTheMonthsDays) {
  const ClimateYear year = YearOf(ConstantYear(-10.0), NoFrost());
  double sum = 0.0;
  for (std::size_t m = 0; m < 12; ++m) {
    // January: 31 · 24 · 15,075 = 11 215,8 kWh; February with 28 days: 10 130,4 kWh. An hour put
    // in the neighbouring month would shift both by 15 kWh.
    EXPECT_NEAR(year.months[m].heatKwh, kDaysInMonth[m] * 24 * kMc * 15.0, 1e-6) << m;
    sum += year.months[m].heatKwh;
  }
  // The months must add up to the year, so no hour is lost or counted twice.
  EXPECT_NEAR(sum, year.heatKwh, 1e-6);
}

TEST(ClimateYearMoney, FollowsTheClimateEnergy) {
  const ClimateOutcome outcome = ComputeClimateYear(ConstantYear(-10.0), ColdSeason(), HeatSeason(),
                                                    AnnualInputs{}, NoFrost(), kScreenNumbers);
  ASSERT_TRUE(outcome.year && outcome.annual.figures);
  const AnnualFigures& f = *outcome.annual.figures;
  EXPECT_NEAR(f.energyKwh, outcome.year->heatKwh, 1e-6);
  // Heat 132 057 kWh at 0,2 PLN gives 26 411,40 PLN. The fans cost 0,5 · 2 · 8760 = 8760 PLN,
  // which leaves a yearly saving of 17 651,40 PLN.
  EXPECT_NEAR(f.moneySaved, 0.2 * outcome.year->heatKwh, 1e-6);
  EXPECT_NEAR(f.savingPerYear, 0.2 * outcome.year->heatKwh - 0.5 * 2 * kHoursPerYear, 1e-6);
  // C3 stays the design cold season's: e3 · Qw at 30 °C.
  EXPECT_NEAR(f.chillerSaving, 10 * kMc * 0.5 * 6.0, 1e-9);
  // The recovered heat avoids 0,22 kg/kWh while the fans' electricity emits 0,553 kg/kWh: 29 052,5
  // - 9 688,6 = about 19 364 kg.
  EXPECT_NEAR(f.co2KgPerYear, outcome.year->heatKwh * 0.22 - 2 * kHoursPerYear * 0.553, 1e-6);
}

// A refused input must give no year and a message naming the field. NaN needs its own care, as it
// compares false with both ends of a range. A schedule from 18 to 8 is refused, not read as a
// night shift over midnight.
TEST(ClimateYearInputs, RefusesValuesOutOfRange) {
  struct Case {
    void (*change)(ClimateInputs&);
    const char* fragment;
  };
  for (const Case c : {Case{[](ClimateInputs& in) { in.supplySetpoint = NAN; }, "nawiewu"},
                       Case{[](ClimateInputs& in) { in.exhaustRh = 0; }, "wywiewanego"},
                       Case{[](ClimateInputs& in) { in.moistureEfficiency = 101; }, "wilgoci"},
                       Case{[](ClimateInputs& in) {
                              in.schedule.fromHour = 18;
                              in.schedule.toHour = 8;
                            },
                            "Godziny"}}) {
    ClimateInputs climate = NoFrost();
    c.change(climate);
    const ClimateOutcome outcome = ComputeClimateYear(ConstantYear(0), ColdSeason(), HeatSeason(),
                                                      AnnualInputs{}, climate, kScreenNumbers);
    EXPECT_FALSE(outcome.year);
    EXPECT_NE(outcome.problem.find(c.fragment), std::string::npos) << outcome.problem;
  }
}

// Each row varies what it names: prices and the investment on the year as counted, the efficiency
// through a year counted again, the hours by scaling the counted year's energy and fan hours.
TEST(ClimateSensitivity, EachRowVariesItsInputOnTheCountedYear) {
  // 7919 is prime and does not divide 8760, so h · 7919 mod 8760 takes each value from 0 to 8759
  // once. The year gets evenly spaced temperatures from -15 °C to just below 30 °C in mixed order,
  // with heating, bypass and cooling hours.
  const WeatherYear weather = test::MadeYear([](int h) {
    return WeatherHour{-15.0 + 45.0 * static_cast<double>((h * 7919) % 8760) / 8760.0, 50.0,
                       101325.0};
  });
  const ClimateInputs climate = NoFrost();
  AnnualInputs annual;
  // Must not be zero: the investment row multiplies it, and 0 times a factor would leave the NPV
  // unchanged.
  annual.investment = 2000.0;
  // Built once for a weather year and schedule, then asked repeatedly with other season inputs.
  // The climate inputs passed to Compute must carry the same schedule.
  const SortedClimateHours sorted(weather, climate.schedule);
  // Reduces an outcome to what the money calculation needs: both energies and the fan hours. The
  // outcome must hold a year.
  const auto countedOf = [](const ClimateOutcome& outcome) {
    CountedYear counted;
    counted.coldEnergyKwh = outcome.year->coldKwh;
    counted.heatEnergyKwh = outcome.year->heatKwh;
    counted.fanHours = static_cast<double>(outcome.year->operatingHours);
    return counted;
  };
  const ClimateOutcome base =
      sorted.Compute(ColdSeason(), HeatSeason(), annual, climate, kScreenNumbers);
  ASSERT_TRUE(base.year) << base.problem;

  const SensitivityTable table =
      ComputeClimateSensitivity(weather, ColdSeason(), HeatSeason(), annual, climate);
  for (std::size_t i = 0; i < kSensitivityInputs.size(); ++i) {
    for (std::size_t j = 0; j < kSensitivitySteps.size(); ++j) {
      // A step is a percentage: -20 gives the factor 0,8.
      const double factor = 1.0 + kSensitivitySteps[j] / 100.0;
      // Fresh copies for every cell, so that a change in one row or step does not build up in the
      // next.
      SeasonInputs cold = ColdSeason();
      SeasonInputs heat = HeatSeason();
      AnnualInputs in = annual;
      CountedYear counted = countedOf(base);
      switch (kSensitivityInputs[i]) {
        case SensitivityInput::EnergyPrices:
          // Both seasons carry their own e1 and e2, so both have to be scaled; the counted energy
          // stays as it is.
          for (SeasonInputs* season : {&cold, &heat}) {
            (*season)[kE1Slot] *= factor;
            (*season)[kE2Slot] *= factor;
          }
          break;
        case SensitivityInput::Efficiency:
          cold[kNtSlot] *= factor;
          heat[kNtSlot] *= factor;
          // The year is counted again because the set point cap makes heat no simple multiple of n
          // t. At 10 °C with a set point of 15 °C, raising 80 % to 96 % still gives 5 K.
          counted = countedOf(sorted.Compute(cold, heat, in, climate, kScreenNumbers));
          break;
        case SensitivityInput::Hours:
          // Energies and fan hours scale together. Scaling only the energy would keep the full fan
          // cost for a shorter year.
          counted.coldEnergyKwh *= factor;
          counted.heatEnergyKwh *= factor;
          counted.fanHours *= factor;
          break;
        case SensitivityInput::Investment: in.investment *= factor; break;
      }
      const AnnualOutcome expected = ComputeAnnual(cold, heat, in, counted, kScreenNumbers);
      ASSERT_TRUE(expected.figures) << expected.problem;
      const SensitivityCell& cell = table[i][j];
      SCOPED_TRACE(::testing::Message() << "row " << i << ", step " << j);
      ASSERT_TRUE(cell.npv) << cell.simplePayback.reason;
      // Exact equality on purpose: the table has to do the same arithmetic in the same order as
      // here. Rearranging the factors in either place may break this in the last digit.
      EXPECT_EQ(*cell.npv, expected.figures->npv);
      EXPECT_EQ(cell.simplePayback.value, expected.figures->simplePayback.value);
      // Keeps the comparison from passing on two unchanged results. A step of 0 % among the steps
      // would fail here.
      EXPECT_NE(*cell.npv, base.annual.figures->npv) << "the row varied nothing";
    }
  }
}

// An uncountable year still gives a full table: each cell has no NPV and carries the reason in its
// payback. The humidity 0 itself is refused although the message names the range from 0.
TEST(ClimateSensitivity, AYearThatCannotBeCountedGivesItsProblemInEveryCell) {
  ClimateInputs climate = NoFrost();
  climate.exhaustRh = 0.0;
  const SensitivityTable table =
      ComputeClimateSensitivity(ConstantYear(0.0), ColdSeason(), HeatSeason(), {}, climate);
  for (const auto& row : table) {
    for (const SensitivityCell& cell : row) {
      EXPECT_FALSE(cell.npv);
      EXPECT_EQ(cell.simplePayback.reason, "Wilgotność powietrza wywiewanego: od 0 do 100 %");
    }
  }
}

TEST(SortedClimateHours, GivesTheHourlyLoopsFiguresOnEveryStation) {
  // Rows are filled by position, and the three numbers after the days are all doubles, so swapping
  // set point, efficiency and moisture would compile unnoticed.
  struct Variant {
    const char* hours;
    ScheduleDays days;
    double setpoint, heatEfficiency, moisture;
    bool frost;
    std::optional<double> heatingLimit, winterRh, summerRh;
  };
  const Variant variants[] = {
      {"0-24", ScheduleDays::EveryDay, 20, 50, 0, true, std::nullopt, std::nullopt, std::nullopt},
      {"8-18", ScheduleDays::MondayToFriday, 18, 80, 0, true, 15, std::nullopt, 50},
      {"6-22", ScheduleDays::MondayToSaturday, 22, 100, 40, false, 12, 40, std::nullopt},
      {"0-24", ScheduleDays::EveryDay, 5, 65, 70, true, std::nullopt, 30, 60},
      {"0-24", ScheduleDays::EveryDay, 21, 75, 70, true, 16, 45, 45},
      {"8-18", ScheduleDays::EveryDay, 5, 70, 60, true, 15, 35, std::nullopt},
  };
  // The hour-by-hour loop serves as the reference for the sorted calculation. Each station runs
  // through all variants, which combine set points on both sides of T wew and of the heating
  // limit, frost hold on and off, and humidities given or absent.
  for (const Station& station : BuiltInStations()) {
    for (const Variant& v : variants) {
      SCOPED_TRACE(station.name + " " + v.hours);
      ClimateInputs climate;
      climate.method = YearMethod::Climate;
      climate.schedule = *ParseScheduleHours(v.hours);
      climate.schedule.days = v.days;
      climate.supplySetpoint = v.setpoint;
      climate.frostProtection = v.frost;
      climate.moistureEfficiency = v.moisture;
      climate.heatingLimit = v.heatingLimit;
      climate.winterIndoorRh = v.winterRh;
      climate.summerExhaustRh = v.summerRh;
      SeasonInputs heat = HeatSeason();
      heat[kNtSlot] = v.heatEfficiency;
      SeasonInputs cold = ColdSeason();
      // Below the warmest set point: the cooling range starts at the set point.
      cold[kTWewSlot] = 21;
      const WeatherYear& weather = StationYear(station);
      const ClimateOutcome loop =
          ComputeClimateYear(weather, cold, heat, AnnualInputs{}, climate, kScreenNumbers);
      const SortedClimateHours sorted(weather, climate.schedule);
      const ClimateOutcome fast =
          sorted.Compute(cold, heat, AnnualInputs{}, climate, kScreenNumbers);
      ASSERT_TRUE(loop.year && fast.year) << loop.problem << fast.problem;
      const ClimateYear& a = *loop.year;
      const ClimateYear& b = *fast.year;
      EXPECT_GT(a.heatKwh, 0.0);
      // The two ways add the same hours in a different order, so sums may differ in the last
      // digits. Hour counts are integers and must match exactly.
      EXPECT_NEAR(a.heatKwh, b.heatKwh, 1e-9 * a.heatKwh);
      // Measured against the heat because the cold can be close to zero at a cool station, where a
      // tolerance relative to itself would be too tight.
      EXPECT_NEAR(a.coldKwh, b.coldKwh, 1e-9 * a.heatKwh);
      EXPECT_EQ(a.operatingHours, b.operatingHours);
      EXPECT_EQ(a.heatingHours, b.heatingHours);
      EXPECT_EQ(a.coolingHours, b.coolingHours);
      EXPECT_EQ(a.bypassHours, b.bypassHours);
      EXPECT_EQ(a.frostHours, b.frostHours);
      EXPECT_EQ(a.heatingLimitHours, b.heatingLimitHours);
      // Days off have hours below the set point when it lies above the limit.
      EXPECT_EQ(a.heatingLimitHours > 0, v.heatingLimit && v.setpoint > *v.heatingLimit);
      EXPECT_NEAR(a.humidificationKwh, b.humidificationKwh, 1e-9 * a.heatKwh);
      EXPECT_EQ(a.humidificationKwh > 0, v.winterRh && v.moisture > 0);
      // Sorting by temperature breaks the calendar order. An hour credited to the wrong month
      // leaves the yearly totals right and shows only here.
      for (std::size_t m = 0; m < 12; ++m) {
        EXPECT_NEAR(a.months[m].humidificationKwh, b.months[m].humidificationKwh, 1e-9 * a.heatKwh)
            << m;
        EXPECT_NEAR(a.months[m].heatKwh, b.months[m].heatKwh, 1e-9 * a.heatKwh) << m;
        EXPECT_NEAR(a.months[m].coldKwh, b.months[m].coldKwh, 1e-9 * a.heatKwh) << m;
      }
      ASSERT_TRUE(loop.annual.figures && fast.annual.figures);
      EXPECT_NEAR(loop.annual.figures->npv, fast.annual.figures->npv,
                  1e-6 * std::fabs(loop.annual.figures->npv) + 1e-6);
    }
  }
}

}  // namespace
}  // namespace zarvik

namespace zarvik {
namespace {

using test::ColdSeason;
using test::ConstantYear;
using test::HeatSeason;
using test::kMc;

// Winter days at -5 °C; from day 150 to 249 summer days of 12 °C nights (0-11) and 24 °C days
// (mean 18 °C): their nights lie below the set point but are no heating season.
WeatherYear SummerNightsYear() {
  return test::MadeYear([](int h) {
    const int day = h / 24;
    // Days count from 0, so summer runs from 31 May to 7 September and July, days 181 to 211, lies
    // wholly inside it.
    const bool summer = day >= 150 && day < 250;
    const double t = summer ? (h % 24 < 12 ? 12.0 : 24.0) : -5.0;
    return WeatherHour{t, 50.0, 101325.0};
  });
}

TEST(ClimateYearHeatingLimit, RemovesTheHeatOfDaysAboveIt) {
  ClimateInputs climate;
  climate.method = YearMethod::Climate;
  climate.frostProtection = false;
  AnnualInputs annual;
  annual.coldSeason = false;  // the 24 °C hours are bypass
  const SeasonInputs cold = ColdSeason();
  const WeatherYear weather = SummerNightsYear();
  // Winter: 6360 h · 12,5625 kW = 79 897,5 kWh. The summer nights add 1200 h · 4,02 kW = 4824 kWh
  // when they are heated.
  const double winter = 265 * 24 * kMc * 12.5;  // 0,5 · (20 - (-5))
  const double nights = 100 * 12 * kMc * 4.0;   // 0,5 · (20 - 12)
  struct Case {
    std::optional<double> limit;
    double heat;
    int limitHours;
  };
  // The mean of the whole day decides, not the hour: a 12 °C night is below the limit of 15 °C but
  // belongs to a day with a mean of 18 °C, so it gets no heat. The limit of 18,0 shows that a day
  // exactly at the limit is not heated; at 18,5 it is.
  for (const Case c : {Case{15.0, winter, 1200}, Case{18.5, winter + nights, 0},
                       Case{std::nullopt, winter + nights, 0}, Case{18.0, winter, 1200}}) {
    // -1 in the trace stands for no limit.
    SCOPED_TRACE(c.limit.value_or(-1));
    climate.heatingLimit = c.limit;
    const ClimateOutcome loop =
        ComputeClimateYear(weather, cold, HeatSeason(), annual, climate, kScreenNumbers);
    const ClimateOutcome fast = SortedClimateHours(weather, climate.schedule)
                                    .Compute(cold, HeatSeason(), annual, climate, kScreenNumbers);
    for (const ClimateOutcome* outcome : {&loop, &fast}) {
      ASSERT_TRUE(outcome->year) << outcome->problem;
      EXPECT_NEAR(outcome->year->heatKwh, c.heat, 1e-6);
      EXPECT_EQ(outcome->year->heatingLimitHours, c.limitHours);
      EXPECT_EQ(outcome->year->heatingHours, 265 * 24 + 1200 - c.limitHours);
      // Hours removed by the limit are also bypass hours. The 1200 warm day hours are bypass in
      // each case, and with 6360 winter and 1200 night hours the total stays 8760.
      EXPECT_EQ(outcome->year->bypassHours, 100 * 12 + c.limitHours);
      EXPECT_EQ(outcome->year->heatingLimit, c.limit);
      // June and July: only nights of the summer days; no heat with the limit.
      EXPECT_EQ(outcome->year->months[6].heatKwh > 0.0, c.limitHours == 0);
    }
  }
}

TEST(ClimateYearWinterMoisture, RecoversTheHumidificationOfHeatingHours) {
  // -5 °C, 80 %: 0,8 · 401,7 Pa over ice; indoors 20 °C, 40 %: 0,4 · 2338,8 Pa.
  const double outdoorX = 0.622 * 321.36 / (101325.0 - 321.36);
  const double indoorX = 0.622 * 935.52 / (101325.0 - 935.52);
  // The moisture ratios are about 5,8 g/kg indoors and 2,0 g/kg outdoors, so 1 kg/s · 0,6 ·
  // 0,00382 · 2501 = 5,73 kW, some 50 200 kWh a year.
  const double saved = kHoursPerYear * 1.0 * 0.6 * (indoorX - outdoorX) * 2501.0;
  ClimateInputs climate;
  climate.method = YearMethod::Climate;
  climate.frostProtection = false;
  climate.moistureEfficiency = 60.0;
  climate.winterIndoorRh = 40.0;
  const WeatherYear weather = ConstantYear(-5.0, 80.0);
  const ClimateOutcome loop =
      ComputeClimateYear(weather, ColdSeason(), HeatSeason(), {}, climate, kScreenNumbers);
  const ClimateOutcome fast = SortedClimateHours(weather, climate.schedule)
                                  .Compute(ColdSeason(), HeatSeason(), {}, climate, kScreenNumbers);
  for (const ClimateOutcome* outcome : {&loop, &fast}) {
    ASSERT_TRUE(outcome->year && outcome->annual.figures) << outcome->problem;
    EXPECT_NEAR(outcome->year->humidificationKwh, saved, 0.002 * saved);
    EXPECT_NEAR(outcome->year->months[0].humidificationKwh, saved * 31 / 365, 0.002 * saved);
    const AnnualFigures& f = *outcome->annual.figures;
    // Priced at e2 (0,5 PLN/kWh) beside the heat at e1 (0,2), emitting at the grid's factor.
    EXPECT_NEAR(f.humidificationKwh, outcome->year->humidificationKwh, 1e-9);
    // The humidification is part of the total energy but has its own price, so the money saved
    // cannot be found by multiplying the total by e1.
    EXPECT_NEAR(f.energyKwh, outcome->year->heatKwh + f.humidificationKwh, 1e-6);
    EXPECT_NEAR(f.moneySaved, 0.2 * outcome->year->heatKwh + 0.5 * f.humidificationKwh, 1e-6);
  }
  // Its own price; none without an indoor humidity, a moisture efficiency, or when the outdoor
  // air is moister than the indoor air.
  climate.humidifierPrice = 0.8;
  const ClimateOutcome priced =
      ComputeClimateYear(weather, ColdSeason(), HeatSeason(), {}, climate, kScreenNumbers);
  ASSERT_TRUE(priced.annual.figures);
  EXPECT_NEAR(priced.annual.figures->humidificationMoney, 0.8 * priced.year->humidificationKwh,
              1e-6);
  EXPECT_LT(loop.annual.figures->co2KgPerYear - priced.annual.figures->co2KgPerYear, 1e-9);
  // Each change removes one condition. The last has moister air outdoors: 90 % at 15 °C is about
  // 1535 Pa of vapour against 935,5 Pa indoors, so there is nothing to recover.
  for (const auto& change : std::vector<std::function<void(ClimateInputs&, WeatherYear&)>>{
           [](ClimateInputs&in, WeatherYear&) { in.winterIndoorRh.reset(); },
           [](ClimateInputs&in, WeatherYear&) { in.moistureEfficiency = 0.0; },
           [](ClimateInputs&, WeatherYear&w) { w = ConstantYear(15.0, 90.0); }}) {
    ClimateInputs in = climate;
    // Without this a limit at or below 15 °C would stop the heating in the last case, and the zero
    // would prove nothing about moisture.
    in.heatingLimit.reset();
    WeatherYear w = weather;
    change(in, w);
    const ClimateOutcome none =
        ComputeClimateYear(w, ColdSeason(), HeatSeason(), {}, in, kScreenNumbers);
    ASSERT_TRUE(none.year);
    // Shows that heating hours exist, so the zero below comes from the moisture conditions.
    EXPECT_GT(none.year->heatKwh, 0.0);
    EXPECT_DOUBLE_EQ(none.year->humidificationKwh, 0.0);
  }
}

TEST(ClimateYearSummerExhaust, ItsHumiditySetsTheLatentCold) {
  // 30 °C, 60 % outdoors; the exhaust at 24 °C (2985 Pa) and 50 %.
  const double outdoorX = 0.622 * 0.6 * 4246.03 / (101325.0 - 0.6 * 4246.03);
  const double exhaustX = 0.622 * 0.5 * 2985.0 / (101325.0 - 0.5 * 2985.0);
  const double sensible = kHoursPerYear * kMc * 0.5 * 6.0;
  ClimateInputs climate;
  climate.method = YearMethod::Climate;
  climate.moistureEfficiency = 60.0;
  for (const double rh : {50.0, 90.0}) {
    // A given humidity replaces the moisture from the cold season's enthalpy: 50 % at 24 °C is 9,3
    // g/kg instead of 8,2, so the latent part is 10,1 kW rather than 11,8 kW.
    climate.summerExhaustRh = rh;
    const ClimateYear year = *ComputeClimateYear(ConstantYear(30.0, 60.0), ColdSeason(),
                                                 HeatSeason(), {}, climate, kScreenNumbers)
                                  .year;
    if (rh == 50.0) {
      EXPECT_NEAR(year.coldKwh, sensible + kHoursPerYear * 0.6 * (outdoorX - exhaustX) * 2501.0,
                  0.002 * year.coldKwh);
    } else {
      // 90 % at 24 °C is moister than the outdoor air: sensible cold only.
      EXPECT_NEAR(year.coldKwh, sensible, 1e-6);
    }
  }
  // Given as a humidity ratio instead: the same exhaust air.
  climate.summerExhaustRh = 90.0;
  // The field is in g/kg, hence the factor 1000. The humidity of 90 % stays set on purpose: the
  // ratio has to win over it, or the latent cold would be zero.
  climate.summerExhaustX = exhaustX * 1000.0;
  const ClimateYear byRatio = *ComputeClimateYear(ConstantYear(30.0, 60.0), ColdSeason(),
                                                  HeatSeason(), {}, climate, kScreenNumbers)
                                   .year;
  EXPECT_NEAR(byRatio.coldKwh, sensible + kHoursPerYear * 0.6 * (outdoorX - exhaustX) * 2501.0,
              0.002 * byRatio.coldKwh);
}

TEST(ClimateYearHeatPrice, PricesTheHeatInKwhOrGigajoules) {
  const WeatherYear weather = ConstantYear(-10.0);
  ClimateInputs climate;
  climate.method = YearMethod::Climate;
  climate.frostProtection = false;
  // Returns the heat and the money saved for one price. It changes a copy, so calls do not affect
  // each other or the sensitivity check below.
  const auto money = [&](std::optional<double> price, HeatPriceUnit unit) {
    ClimateInputs in = climate;
    in.heatPrice = price;
    in.heatPriceUnit = unit;
    const ClimateOutcome outcome =
        ComputeClimateYear(weather, ColdSeason(), HeatSeason(), {}, in, kScreenNumbers);
    EXPECT_TRUE(outcome.annual.figures) << outcome.problem;
    return std::pair{outcome.year->heatKwh, outcome.annual.figures->moneySaved};
  };
  // With no heat price the heat is valued at the heating season's e1.
  const auto [heat, atE1] = money(std::nullopt, HeatPriceUnit::Kwh);
  EXPECT_NEAR(atE1, 0.2 * heat, 1e-6);
  EXPECT_NEAR(money(0.35, HeatPriceUnit::Kwh).second, 0.35 * heat, 1e-6);
  // 90 PLN/GJ = 0,324 PLN/kWh.
  EXPECT_NEAR(money(90.0, HeatPriceUnit::Gigajoule).second, 0.324 * heat, 1e-6);
  // The energy prices' row of the sensitivity table varies the heat price too.
  ClimateInputs in = climate;
  in.heatPrice = 90.0;
  in.heatPriceUnit = HeatPriceUnit::Gigajoule;
  const SensitivityTable table =
      ComputeClimateSensitivity(weather, ColdSeason(), HeatSeason(), {}, in);
  AnnualInputs annual;
  SeasonInputs cold = ColdSeason();
  SeasonInputs heatSeason = HeatSeason();
  for (SeasonInputs* season : {&cold, &heatSeason}) {
    (*season)[kE1Slot] *= 0.8;
    (*season)[kE2Slot] *= 0.8;
  }
  CountedYear counted;
  counted.heatEnergyKwh = heat;
  // The cold energy is left alone, as a year at a constant -10 °C has no cooling hours.
  counted.fanHours = kHoursPerYear;
  // The counted heat price is per kWh, already converted from GJ. It lies outside the season
  // slots, so scaling e1 and e2 does not reach it and it needs its own 0,8.
  counted.heatPrice = 0.324 * 0.8;
  const AnnualOutcome expected = ComputeAnnual(cold, heatSeason, annual, counted, kScreenNumbers);
  ASSERT_TRUE(table[0][0].npv && expected.figures);
  // The first row is the energy prices and its first step -20 %. The comparison is relative
  // because the conversion from GJ may round differently from the written 0,324.
  EXPECT_NEAR(*table[0][0].npv, expected.figures->npv, 1e-6 * std::fabs(expected.figures->npv));
}

TEST(ClimateYearInputs, RefusesSeasonInputsOutOfRange) {
  struct Case {
    void (*change)(ClimateInputs&);
    const char* fragment;
  };
  // Optional fields are checked once they hold a value. Infinity passes a test for negative prices
  // alone, so the price needs an upper bound or a test for finite numbers.
  for (const Case c :
       {Case{[](ClimateInputs& in) { in.heatingLimit = NAN; }, "Granica ogrzewania"},
        Case{[](ClimateInputs& in) { in.winterIndoorRh = 0.0; }, "wewnętrznego zimą"},
        Case{[](ClimateInputs& in) { in.summerExhaustRh = 101.0; }, "wywiewanego latem"},
        Case{[](ClimateInputs& in) { in.summerExhaustX = 51.0; }, "Zawartość wilgoci"},
        Case{[](ClimateInputs& in) { in.humidifierPrice = -1.0; }, "nawilżania"},
        Case{[](ClimateInputs& in) { in.heatPrice = INFINITY; }, "Cena ciepła"},
        Case{[](ClimateInputs& in) { in.weatherAltitude = 10000.0; }, "Wysokość stacji"}}) {
    // Default inputs with a single change, so the message found can be traced to that one field.
    ClimateInputs in;
    c.change(in);
    EXPECT_NE(CheckClimateInputs(in).find(c.fragment), std::string::npos) << CheckClimateInputs(in);
  }
}

}  // namespace
}  // namespace zarvik
