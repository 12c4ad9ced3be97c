// The worked calculation of a case: the window's results, and formulas a reader can check by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "CaseWorksheet.h"
#include "NumberText.h"

namespace zarvik {
namespace {

class CaseWorksheetTest : public ::testing::Test {
 protected:
  CaseWorksheetTest() : separator_(',') {
    const CaseReadResult read =
        LoadCase(std::filesystem::path(ZARVIK_SOURCE_DIR) / "examples/przyklad.zarvik.json");
    EXPECT_TRUE(read.value) << read.error;
    if (read.value) example_ = *read.value;
  }

  static const WorksheetFormula& FormulaOf(const SeasonWorksheet& sheet, int slot) {
    return *std::find_if(sheet.formulas.begin(), sheet.formulas.end(),
                         [slot](const WorksheetFormula& f) { return f.slot == slot; });
  }
  static std::string ResultOf(const SeasonWorksheet& sheet, int slot) {
    const auto it = std::find_if(sheet.results.begin(), sheet.results.end(),
                                 [slot](const WorksheetResult& r) { return r.slot == slot; });
    return it == sheet.results.end() ? "–" : it->valueText + " [" + it->unit + "]";
  }

  ScopedDecimalSeparator separator_;
  Case example_;
};

TEST_F(CaseWorksheetTest, ResultsAreTheWindowsTextsOfTheWorkedExample) {
  const std::vector<SeasonWorksheet> sheets = WorkCase(example_);
  ASSERT_EQ(sheets.size(), 2U);
  const SeasonWorksheet& cold = sheets[0];
  const SeasonWorksheet& heat = sheets[1];
  EXPECT_TRUE(cold.coldRecovery);
  EXPECT_FALSE(heat.coldRecovery);
  const std::array<std::array<const char*, 2>, 9> expected{{
      {"302,500 [kW]", "198,990 [kW]"},
      {"29,280 [°C]", "–"},
      {"92,420 [kW]", "151,232 [kW]"},
      {"210,080 [kW]", "–"},
      {"646938,600 [kWh]", "1058626,800 [kWh]"},
      {"21348,97 [PLN]", "34934,68 [PLN]"},
      {"6132,00 [PLN]", "6132,00 [PLN]"},
      {"15216,97 [PLN]", "–"},
      {"23104,95 [PLN]", "28802,68 [PLN]"},
  }};
  for (int n = kFirstResultSlot; n <= kLastSlot; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ResultOf(cold, n), expected[static_cast<std::size_t>(n - kFirstResultSlot)][0]);
    EXPECT_EQ(ResultOf(heat, n), expected[static_cast<std::size_t>(n - kFirstResultSlot)][1]);
  }
}

TEST_F(CaseWorksheetTest, FormulasShowSymbolsAndThisCasesNumbers) {
  const SeasonWorksheet cold = WorkSeason(example_, true);
  EXPECT_EQ(FormulaOf(cold, 15).symbolic, "Q = (i zew - i naw) · g · V / 3600");
  EXPECT_EQ(FormulaOf(cold, 15).substituted, "(93 - 38) · 1,2 · 16500 / 3600 = 302,5 [kW]");
  EXPECT_EQ(FormulaOf(cold, 16).substituted, "46 + (24 - 46) · 76 · 0,01 = 29,28 [°C]");
  EXPECT_EQ(FormulaOf(cold, 23).symbolic, "C 3 = e 3 · Q w");
  const SeasonWorksheet heat = WorkSeason(example_, false);
  // A negative number stands in brackets.
  EXPECT_EQ(FormulaOf(heat, 15).substituted,
            "(26 - (-10)) · 1,2 · 16500 / 3600 · 1,005 = 198,99 [kW]");
  EXPECT_EQ(FormulaOf(heat, 23).symbolic, "C 3 = C 1 - C 2");
}

TEST_F(CaseWorksheetTest, ChecksThatPassedAreListedWithTheirNumbers) {
  const SeasonWorksheet cold = WorkSeason(example_, true);
  ASSERT_EQ(cold.checks.size(), 3U);
  EXPECT_EQ(cold.checks[0].condition, "T zew > T wew");
  EXPECT_EQ(cold.checks[0].substituted, "46 > 24");
  EXPECT_TRUE(std::all_of(cold.checks.begin(), cold.checks.end(),
                          [](const WorksheetCheck& c) { return c.passed; }));
  EXPECT_TRUE(cold.HasResults());
}

TEST_F(CaseWorksheetTest, FailedCheckGivesTheCorrectionMessageAndNoResults) {
  example_.cold->inputs[6].value = 93;  // i naw = i zew
  const SeasonWorksheet cold = WorkSeason(example_, true);
  ASSERT_EQ(cold.checks.size(), 2U);  // the later checks do not run
  EXPECT_TRUE(cold.checks[0].passed);
  EXPECT_FALSE(cold.checks[1].passed);
  EXPECT_EQ(cold.checks[1].substituted, "93 < 93");
  EXPECT_EQ(cold.correctionMessage, "Popraw entalpie");
  EXPECT_TRUE(cold.formulas.empty());
  EXPECT_TRUE(cold.results.empty());
}

TEST_F(CaseWorksheetTest, OverflowEndsTheSeasonWithAMessageInsteadOfResults) {
  example_.cold->inputs[3].value = 1e300;
  example_.cold->inputs[4].value = 1e300;
  const SeasonWorksheet cold = WorkSeason(example_, true);
  EXPECT_FALSE(cold.HasResults());
  EXPECT_NE(cold.failure.find("przekracza zakres"), std::string::npos);
}

TEST_F(CaseWorksheetTest, InputsAreThoseTheModeReadsAsTheWindowShowsThem) {
  example_.cold->inputs[1].unit = "°F";
  example_.cold->inputs[2].unit = "°F";
  const SeasonWorksheet cold = WorkSeason(example_, true);
  ASSERT_EQ(cold.inputs.size(), 14U);
  EXPECT_EQ(cold.inputs[0].valueText, "75,2");
  EXPECT_EQ(cold.inputs[0].unit, "°F");
  EXPECT_EQ(cold.inputs[2].valueText, "16500,00");
  const SeasonWorksheet heat = WorkSeason(example_, false);
  std::vector<int> slots;
  for (const WorksheetInput& input : heat.inputs) slots.push_back(input.slot);
  EXPECT_EQ(slots, (std::vector<int>{1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13}));
}

TEST_F(CaseWorksheetTest, ResultsTakeTheDisplayUnitsOfTheirInputs) {
  example_.cold->inputs[10].unit = "W";
  example_.cold->inputs[11].unit = "W";
  const SeasonWorksheet cold = WorkSeason(example_, true);
  EXPECT_EQ(ResultOf(cold, 15), "302500,000 [W]");
  // The formulas stay in base units.
  EXPECT_EQ(FormulaOf(cold, 15).substituted, "(93 - 38) · 1,2 · 16500 / 3600 = 302,5 [kW]");
}

}  // namespace
}  // namespace zarvik
