// The year of a case by its own method: the chosen outcome, the comparison, the warning of the
// method in use, and a weather source that cannot be used.
#include <gtest/gtest.h>

#include <string>

#include "SettingsStore.h"
#include "YearEvaluation.h"

namespace zarvik {
namespace {

// Both seasons come from a default-constructed Settings, so every test starts from the same inputs
// whichever method it asks for. The station is filled in even for the design method, whose
// evaluation is expected to hold no climate outcome.
YearBasis StartBasis(YearMethod method) {
  YearBasis basis;
  const Settings settings;
  basis.cold = settings.StartValues[kColdBlock];
  basis.heat = settings.StartValues[kHeatBlock];
  basis.annual.investment = 100000.0;
  basis.climate.method = method;
  basis.climate.station = "Warszawa";
  return basis;
}

TEST(YearEvaluationTest, TheDesignMethodAnswersWithItsOwnFigures) {
  const YearEvaluation evaluation =
      EvaluateYear(StartBasis(YearMethod::Design), nullptr, kScreenNumbers);
  ASSERT_NE(evaluation.Figures(), nullptr);
  // Addresses are compared, not values: Chosen() must refer to the outcome held inside the
  // evaluation, so a returned copy with equal figures would fail here.
  EXPECT_EQ(&evaluation.Chosen(), &evaluation.design);
  EXPECT_FALSE(evaluation.climate.has_value());
  // Recomputing from evaluation.basis uses the inputs the evaluation kept. The same function over
  // the same doubles gives the same result, so an exact comparison is enough.
  const AnnualOutcome direct = ComputeAnnual(evaluation.basis.cold, evaluation.basis.heat,
                                             evaluation.basis.annual, kScreenNumbers);
  EXPECT_EQ(evaluation.Figures()->npv, direct.figures->npv);
}

TEST(YearEvaluationTest, TheClimateMethodAnswersWithTheClimateYearAndKeepsTheDesignBeside) {
  const YearBasis basis = StartBasis(YearMethod::Climate);
  const YearEvaluation evaluation = EvaluateYear(basis, nullptr, kScreenNumbers);
  ASSERT_NE(evaluation.Figures(), nullptr) << evaluation.Problem();
  // Two levels can be empty, the climate outcome and the year within it; both are checked before
  // the lines below dereference them.
  ASSERT_TRUE(evaluation.climate && evaluation.climate->year);
  EXPECT_EQ(&evaluation.Chosen(), &evaluation.climate->annual);
  ASSERT_TRUE(evaluation.design.figures);
  // Different savings show that the figures really come from the climate year and are not the
  // design result under another label.
  EXPECT_NE(evaluation.Figures()->savingPerYear, evaluation.design.figures->savingPerYear);
  // The same year as the climate computation on its own.
  const WeatherSource source = LoadWeatherSource(basis.climate);
  const ClimateOutcome direct = ComputeClimateYear(*source.year, basis.cold, basis.heat,
                                                   basis.annual, basis.climate, kScreenNumbers);
  EXPECT_EQ(evaluation.Figures()->npv, direct.annual.figures->npv);
  EXPECT_EQ(evaluation.Figures()->savingPerYear, direct.annual.figures->savingPerYear);
  const std::optional<SensitivityTable> table = YearSensitivity(evaluation);
  ASSERT_TRUE(table);
  const SensitivityTable cells =
      ComputeClimateSensitivity(*source.year, basis.cold, basis.heat, basis.annual, basis.climate);
  // The table made from the evaluation alone must equal, cell by cell, the one computed directly
  // from the loaded year and the same inputs.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    for (std::size_t j = 0; j < cells[i].size(); ++j) {
      EXPECT_EQ((*table)[i][j].npv, cells[i][j].npv);
      EXPECT_EQ((*table)[i][j].simplePayback.value, cells[i][j].simplePayback.value);
    }
  }
}

TEST(YearEvaluationTest, AnUnusableWeatherSourceGivesNoAnswerButKeepsTheComparison) {
  YearBasis basis = StartBasis(YearMethod::Climate);
  // With the station cleared, the missing file is the only weather source named, and the problem
  // text must mention it.
  basis.climate.station.clear();
  basis.climate.weatherPath = "/nonexistent/rok.epw";
  const YearEvaluation evaluation = EvaluateYear(basis, nullptr, kScreenNumbers);
  EXPECT_EQ(evaluation.Figures(), nullptr);
  EXPECT_NE(evaluation.Problem().find("rok.epw"), std::string::npos) << evaluation.Problem();
  EXPECT_EQ(evaluation.Problem(), evaluation.climateProblem);
  EXPECT_TRUE(evaluation.design.figures);
  EXPECT_FALSE(YearSensitivity(evaluation));
}

// x1 and x2 count the design method's hours; the climate year counts its own, so their findings
// are not its warning.
TEST(YearEvaluationTest, TheWarningBelongsToTheMethodInUse) {
  for (const YearMethod method : {YearMethod::Design, YearMethod::Climate}) {
    YearBasis basis = StartBasis(method);
    // Only the heat season is changed: its x1 ends up 100 above its x2, which the design method
    // has to report.
    basis.heat[kX1Slot] = basis.heat[kX2Slot] + 100.0;
    const YearEvaluation evaluation = EvaluateYear(basis, nullptr, kScreenNumbers);
    ASSERT_NE(evaluation.Figures(), nullptr) << evaluation.Problem();
    const bool namesX1 = evaluation.Warning().find("x 1") != std::string::npos;
    // One check serves both passes: the design warning must contain "x 1", the climate warning
    // must not.
    EXPECT_EQ(namesX1, method == YearMethod::Design) << evaluation.Warning();
  }
}

TEST(YearEvaluationTest, ACaseLackingASeasonOrTheInvestmentTakesTheStartValuesAndDefaults) {
  Case value;
  value.coldRecovery = true;
  value.cold = CaseSeason{};
  const Settings settings;
  // Each cold input is its start value plus 1, so a value taken from the case can be told from one
  // filled in from the settings. Both end slots are included.
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n)
    value.cold->inputs[static_cast<std::size_t>(n)].value =
        settings.StartValues[kColdBlock][static_cast<std::size_t>(n)] + 1.0;
  AnnualInputs defaults;
  defaults.investment = 1234.0;
  const YearBasis basis = CaseYearBasis(value, settings.StartValues, defaults);
  EXPECT_EQ(basis.cold[kTWewSlot], settings.StartValues[kColdBlock][kTWewSlot] + 1.0);
  EXPECT_EQ(basis.heat, settings.StartValues[kHeatBlock]);
  // The case has no annual inputs, so 1234 can only have come from the defaults passed in.
  EXPECT_EQ(basis.annual.investment, 1234.0);
  EXPECT_EQ(basis.climate.method, YearMethod::Design);
}

}  // namespace
}  // namespace zarvik
