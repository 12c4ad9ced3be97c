// The ranges of the investment inputs and the plausibility warning of the seasons.
#include "AnnualChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Annual.h"

namespace zarvik {
namespace {

// Pins two levels of checking on the annual inputs: ranges whose violation yields a problem text,
// and implausible but usable values that yield a warning. The range tests go field by field and
// then through the whole group, where one problem is reported at a time. The warning cases start
// from one plausible pair of seasons, let a case alter its own copies, and expect the direct check
// and the full computation to return the same text. Texts are compared in full, so wording, the
// order of findings and the number format are all fixed here.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One call and its exact answer; an empty text is compared like the others, so an accepted value
// must produce no message at all.
struct RangeCase {
  AnnualField field;
  double value;
  std::string problem;  // empty: in range
};

TEST(AnnualRange, EachFieldAcceptsItsRangeAndSaysWhatItNeeds) {
  const std::string years = "musi być liczbą całkowitą od 1 do 100";
  const std::string rate = "musi być liczbą od -99 do 1000 (%)";
  const std::string emission = "musi być liczbą nie mniejszą od 0";
  const std::string eer = "musi być liczbą większą od 0";
  const RangeCase cases[] = {
      {AnnualField::Investment, -5000, emission},  // no price is negative
      {AnnualField::Investment, 0, ""},
      {AnnualField::Investment, kInf, emission},
      {AnnualField::Investment, kNaN, emission},
      {AnnualField::Years, 1, ""},
      {AnnualField::Years, 100, ""},
      {AnnualField::Years, 0, years},
      {AnnualField::Years, 101, years},
      {AnnualField::Years, 2.5, years},
      {AnnualField::Years, kNaN, years},
      {AnnualField::Rate, -99, ""},
      {AnnualField::Rate, 1000, ""},
      {AnnualField::Rate, -99.5, rate},
      {AnnualField::Rate, kNaN, rate},
      {AnnualField::Escalation, 1000.5, rate},
      {AnnualField::Escalation, 0, ""},
      {AnnualField::GridEmission, 0, ""},
      {AnnualField::GridEmission, -0.001, emission},
      {AnnualField::HeatEmission, kInf, emission},
      {AnnualField::CoolingEer, 0.01, ""},
      {AnnualField::CoolingEer, 0, eer},
      {AnnualField::CoolingEer, kInf, eer},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the streamed field and
  // value identify the row, as all share one source line.
  for (const RangeCase& c : cases) {
    EXPECT_EQ(AnnualRangeProblem(c.field, c.value), c.problem)
        << AnnualFieldName(c.field) << " = " << c.value;
  }
}

TEST(AnnualRange, TheGroupNamesItsFirstInputOutOfRange) {
  AnnualInputs inputs;
  EXPECT_EQ(CheckAnnualInputs(inputs), "");
  // Two inputs are wrong at once, and the rate is reported although the EER was set first: the
  // order belongs to the check, not to the assignments.
  inputs.coolingEer = -1;
  inputs.ratePercent = 2000;
  EXPECT_EQ(CheckAnnualInputs(inputs), "Stopa dyskontowa musi być liczbą od -99 do 1000 (%)");
  // With the rate back in range, the EER left at -1 surfaces.
  inputs.ratePercent = 6;
  EXPECT_EQ(CheckAnnualInputs(inputs), "EER musi być liczbą większą od 0");
}

// The worked example: x1 2000 h in summer and 5000 h in winter, fans 8760 h.
constexpr SeasonInputs kCold{0,    24,   46, 16500, 1.2,   93,  38, 76,
                             2000, 8760, 15, 22,    0.033, 0.1, 250};
// Positions follow the slot numbers, with index 0 as filler: index 8 holds x1 and index 9 holds
// x2. The baseline must stay free of findings, here 2000 + 5000 = 7000 h against 8760 h, or the
// cases would report more than their own change.
constexpr SeasonInputs kHeat{0,    26,   -10, 16500, 1.2,   93,  38, 76,
                             5000, 8760, 15,  22,    0.033, 0.1, 250};

// The change is a plain function pointer, so its lambdas cannot capture. The name becomes part of
// the test's name and must be unique, using only letters, digits and underscores.
struct WarningCase {
  const char* name;
  void (*change)(SeasonInputs& cold, SeasonInputs& heat, AnnualInputs& inputs);
  std::string warning;
  NumberStyle style = kScreenNumbers;  // of the numbers in the warning
};

class PlausibilityWarnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(PlausibilityWarnings, NameEachImplausibleInputOfTheSeasonsCounted) {
  SeasonInputs cold = kCold;
  SeasonInputs heat = kHeat;
  AnnualInputs inputs;
  GetParam().change(cold, heat, inputs);
  EXPECT_EQ(PlausibilityWarning(cold, heat, inputs, GetParam().style), GetParam().warning);
  // The figures are still computed, with the same warning beside them.
  const AnnualOutcome outcome = ComputeAnnual(cold, heat, inputs, GetParam().style);
  EXPECT_TRUE(outcome.figures) << outcome.problem;
  EXPECT_EQ(outcome.warning, GetParam().warning);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlausibilityWarnings,
    ::testing::Values(
        WarningCase{"plausible", [](SeasonInputs&, SeasonInputs&, AnnualInputs&) {}, ""},
        WarningCase{"efficiency_above_100",
                    [](SeasonInputs& c, SeasonInputs&, AnnualInputs&) { c[kNtSlot] = 120; },
                    "n t (lato) ponad 100 %: 120 %"},
        WarningCase{"efficiency_of_a_season_not_counted",
                    [](SeasonInputs& c, SeasonInputs&, AnnualInputs& i) {
                      // The same 120 that warns in the case above; only the switched-off season
                      // makes the expected text empty.
                      c[kNtSlot] = 120;
                      i.coldSeason = false;
                    },
                    ""},
        WarningCase{"x1_above_the_fans_hours",
                    [](SeasonInputs&, SeasonInputs& h, AnnualInputs&) { h[kX2Slot] = 4000; },
                    "x 1 (zima) większe od x 2: 5000 h > 4000 h"},
        // The year's x2 is the heat season's: the cold season's own x2 is not read.
        WarningCase{"cold_x2_is_not_the_years",
                    [](SeasonInputs& c, SeasonInputs&, AnnualInputs&) { c[kX2Slot] = 100; }, ""},
        WarningCase{"x2_above_a_year",
                    [](SeasonInputs&, SeasonInputs& h, AnnualInputs&) { h[kX2Slot] = 9000; },
                    "x 2 ponad liczbę godzin w roku: 9000 h > 8760 h"},
        WarningCase{"seasons_longer_than_a_year",
                    [](SeasonInputs& c, SeasonInputs&, AnnualInputs&) { c[kX1Slot] = 4000; },
                    "x 1 lata i zimy razem ponad liczbę godzin w roku: 4000 h + 5000 h > 8760 h"},
        WarningCase{"one_season_counted_is_never_longer_than_a_year",
                    [](SeasonInputs& c, SeasonInputs&, AnnualInputs& i) {
                      // Counted together, 4000 + 5000 = 9000 h would exceed 8760 h; without the
                      // heat season only 4000 h remain.
                      c[kX1Slot] = 4000;
                      i.heatSeason = false;
                    },
                    ""},
        WarningCase{"several_findings_in_one_text",
                    [](SeasonInputs& c, SeasonInputs& h, AnnualInputs&) {
                      h[kNtSlot] = 101;
                      // Either x1 alone stays below 8760 h, so only the sum of 14000 h adds a
                      // finding. It follows the efficiency after a semicolon.
                      c[kX1Slot] = 7000;
                      h[kX1Slot] = 7000;
                    },
                    "n t (zima) ponad 100 %: 101 %; x 1 lata i zimy razem ponad liczbę godzin "
                    "w roku: 7000 h + 7000 h > 8760 h"},
        // The numbers are written with the separator of the style asked for.
        WarningCase{"fraction_with_a_comma",
                    [](SeasonInputs& c, SeasonInputs&, AnnualInputs&) { c[kNtSlot] = 120.5; },
                    "n t (lato) ponad 100 %: 120,5 %", kScreenNumbers},
        WarningCase{"fraction_with_a_point",
                    [](SeasonInputs&, SeasonInputs& h, AnnualInputs&) {
                      h[kNtSlot] = 100.25;
                      // Half an hour below the unchanged x1 of 5000 h is enough to warn, and the
                      // whole number is still written without a separator.
                      h[kX2Slot] = 4999.5;
                    },
                    "n t (zima) ponad 100 %: 100.25 %; x 1 (zima) większe od x 2: 5000 h > "
                    "4999.5 h",
                    kFileNumbers},
        // Shortest round-trip digits: a value just above 100 is not shown as "100".
        WarningCase{"the_value_just_above_the_limit_keeps_its_digits",
                    [](SeasonInputs& c, SeasonInputs&, AnnualInputs&) {
                      // The next double above 100 is about 1.4e-14 larger. Fifteen significant
                      // digits would round it to 100 and the warning would contradict itself;
                      // telling it apart takes seventeen.
                      c[kNtSlot] = std::nextafter(100.0, 200.0);
                    },
                    "n t (lato) ponad 100 %: 100,00000000000001 %", kScreenNumbers}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zarvik
