// The worked calculation of a case: the window's results, and formulas a reader can check by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "CaseWorksheet.h"
#include "NumberText.h"

namespace zarvik {
namespace {

// Works an example case through WorkCase and WorkSeason and compares the sheet's inputs, checks,
// formulas and results with texts written by hand. The fixture loads the example again for each
// test, so a test may change example_ before it works a season. A season goes from inputs through
// checks to formulas and results; the tests with a failed check and with an overflow show that it
// then ends with a message and no formulas. The last test needs no expected numbers: FormulaReader
// parses each written formula and recomputes it.
class CaseWorksheetTest : public ::testing::Test {
 protected:
  CaseWorksheetTest() {
    const CaseReadResult read =
        LoadCase(std::filesystem::path(ZARVIK_SOURCE_DIR) / "examples/przyklad.zarvik.json");
    // EXPECT rather than ASSERT, because ASSERT returns from the function and a constructor cannot
    // do that. After a failed load example_ stays default-made and the test is already marked as
    // failed.
    EXPECT_TRUE(read.value) << read.error;
    if (read.value) example_ = *read.value;
  }

  // The slot must be among the sheet's formulas, as the iterator is dereferenced without a look at
  // end(). The reference points into the sheet, so the sheet must outlive it.
  static const WorksheetStep& FormulaOf(const SeasonWorksheet& sheet, int slot) {
    return *std::find_if(sheet.formulas.begin(), sheet.formulas.end(),
                         [slot](const WorksheetStep& f) { return f.slot == slot; });
  }
  // A slot the mode does not work out gives "–", so the table of expected texts can state that a
  // result is absent.
  static std::string ResultOf(const SeasonWorksheet& sheet, int slot) {
    const auto it = std::find_if(sheet.results.begin(), sheet.results.end(),
                                 [slot](const WorksheetResult& r) { return r.slot == slot; });
    return it == sheet.results.end() ? "–" : it->valueText + " [" + it->unit + "]";
  }

  Case example_;
};

TEST_F(CaseWorksheetTest, ResultsAreTheWindowsTextsOfTheWorkedExample) {
  const std::vector<SeasonWorksheet> sheets = WorkCase(example_);
  ASSERT_EQ(sheets.size(), 2U);
  const SeasonWorksheet& cold = sheets[0];
  const SeasonWorksheet& heat = sheets[1];
  EXPECT_TRUE(cold.coldRecovery);
  EXPECT_FALSE(heat.coldRecovery);
  // One row for each slot from kFirstResultSlot to kLastSlot, cold on the left and heat on the
  // right. The loop below indexes it unchecked, so a new result slot needs a new row. The rows
  // agree with each other: cold 21348,97 - 6132,00 = 15216,97, heat 34934,68 - 6132,00 = 28802,68.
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
  EXPECT_EQ(FormulaOf(cold, kQSlot).symbolic, "Q = (i zew - i naw) · g · V / 3600");
  // By hand: 55 · 1,2 · 16500 / 3600 = 55 · 5,5 = 302,5.
  EXPECT_EQ(FormulaOf(cold, kQSlot).substituted, "(93 - 38) · 1,2 · 16500 / 3600 = 302,5 [kW]");
  EXPECT_EQ(FormulaOf(cold, kTOdzSlot).substituted, "46 + (24 - 46) · 76 · 0,01 = 29,28 [°C]");
  EXPECT_EQ(FormulaOf(cold, kC3Slot).symbolic, "C 3 = e 3 · Q w");
  const SeasonWorksheet heat = WorkSeason(example_, false);
  // A negative number stands in brackets.
  EXPECT_EQ(FormulaOf(heat, kQSlot).substituted,
            "(26 - (-10)) · 1,2 · 16500 / 3600 · 1,005 = 198,99 [kW]");
  // The seasonal net saving is C r in both modes; C 3 is the one-off chiller saving only.
  EXPECT_EQ(FormulaOf(heat, kC3Slot).symbolic, "C r = C 1 - C 2");
}

TEST_F(CaseWorksheetTest, ChecksThatPassedAreListedWithTheirNumbers) {
  const SeasonWorksheet cold = WorkSeason(example_, true);
  // ASSERT, because checks[0] below would read past the end of an empty list.
  ASSERT_EQ(cold.checks.size(), 3U);
  EXPECT_EQ(cold.checks[0].symbolic, "T zew > T wew");
  EXPECT_EQ(cold.checks[0].substituted, "46 > 24");
  EXPECT_TRUE(std::all_of(cold.checks.begin(), cold.checks.end(),
                          [](const WorksheetStep& c) { return c.passed; }));
  EXPECT_TRUE(cold.HasResults());
}

TEST_F(CaseWorksheetTest, FailedCheckGivesTheCorrectionMessageAndNoResults) {
  // The comparison is strict, so equal values are enough to fail it.
  example_.cold->inputs[kINawSlot].value = 93;  // i naw = i zew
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
  // The product of the two is 1e600, beyond the largest double of about 1.8e308, so Q, the first
  // formula, already overflows.
  example_.cold->inputs[kVSlot].value = 1e300;
  example_.cold->inputs[kGSlot].value = 1e300;
  const SeasonWorksheet cold = WorkSeason(example_, true);
  EXPECT_FALSE(cold.HasResults());
  // The message quotes the symbolic form of the formula that overflowed, so a change to that text
  // changes this one too.
  EXPECT_EQ(cold.failure,
            "Obliczenie przerwane: wynik przekracza zakres liczb (Q = (i zew - i naw) · g · V / "
            "3600).");
  EXPECT_TRUE(cold.formulas.empty());
}

TEST_F(CaseWorksheetTest, InputsAreThoseTheModeReadsAsTheWindowShowsThem) {
  // Only the unit changes; the value stays in °C. The 24 °C of T wew is shown as 24 · 1,8 + 32 =
  // 75,2 °F.
  example_.cold->inputs[kTWewSlot].unit = "°F";
  example_.cold->inputs[kTZewSlot].unit = "°F";
  const SeasonWorksheet cold = WorkSeason(example_, true);
  ASSERT_EQ(cold.inputs.size(), 14U);
  EXPECT_EQ(cold.inputs[0].valueText, "75,2");
  EXPECT_EQ(cold.inputs[0].unit, "°F");
  EXPECT_EQ(cold.inputs[2].valueText, "16500,00");
  EXPECT_EQ(cold.inputs[2].unit, "m³/h");
  const SeasonWorksheet heat = WorkSeason(example_, false);
  std::vector<int> slots;
  for (const WorksheetInput& input : heat.inputs) slots.push_back(input.slot);
  // Eleven inputs against fourteen in the cold mode. The enthalpy i naw is not among them, since
  // the heat formula for Q works from temperatures.
  EXPECT_EQ(slots, (std::vector<int>{kTWewSlot, kTZewSlot, kVSlot, kGSlot, kNtSlot, kX1Slot,
                                     kX2Slot, kN1Slot, kN2Slot, kE1Slot, kE2Slot}));
}

TEST_F(CaseWorksheetTest, ResultsTakeTheDisplayUnitsOfTheirInputs) {
  // N 1 and N 2 are switched together, and the power Q follows them: 302,5 kW becomes 302500 W,
  // still with three decimals.
  example_.cold->inputs[kN1Slot].unit = "W";
  example_.cold->inputs[kN2Slot].unit = "W";
  const SeasonWorksheet cold = WorkSeason(example_, true);
  EXPECT_EQ(ResultOf(cold, kQSlot), "302500,000 [W]");
  // The formulas stay in base units.
  EXPECT_EQ(FormulaOf(cold, kQSlot).substituted, "(93 - 38) · 1,2 · 16500 / 3600 = 302,5 [kW]");
}

TEST_F(CaseWorksheetTest, InputsShowPricesPerUnitAndTheDigitsTheCalculationUses) {
  const SeasonWorksheet heat = WorkSeason(example_, false);
  // Returns a copy of the input. The slot must be one the heat mode reads.
  const auto input = [&heat](int slot) {
    return *std::find_if(heat.inputs.begin(), heat.inputs.end(),
                         [slot](const WorksheetInput& i) { return i.slot == slot; });
  };
  // e1 = 0,33 · 0,1 shows two decimals; the calculation uses 0,033.
  EXPECT_EQ(input(kE1Slot).valueText, "0,03");
  // usedText is filled when rounding for display hides digits, and stays empty when the shown text
  // is already the exact value, as for e2 below.
  EXPECT_EQ(input(kE1Slot).usedText, "0,033");
  EXPECT_EQ(input(kE1Slot).unit, "PLN/kWh");
  EXPECT_NE(input(kE1Slot).description.find("cieplnej"), std::string::npos);
  EXPECT_EQ(input(kE2Slot).unit, "PLN/kWh");
  EXPECT_EQ(input(kE2Slot).usedText, "") << "0,10 is the value itself";
  EXPECT_EQ(input(kGSlot).unit, "kg/m³");
  const SeasonWorksheet cold = WorkSeason(example_, true);
  EXPECT_EQ(cold.inputs.back().unit, "PLN/kW");
}

TEST_F(CaseWorksheetTest, NumbersOfFormulasInOtherUnitsCarryNoConversionNoise) {
  // 70 °F is 21,111... °C: the formulas are in base units, with eight significant digits.
  example_.heat->inputs[kTWewSlot] = {(70.0 - 32.0) / 1.8, "°F", std::nullopt};
  const SeasonWorksheet heat = WorkSeason(example_, false);
  EXPECT_EQ(heat.checks[0].substituted, "(-10) < 21,111111");
  // rfind with position 0 tries only the start of the text, so this asks whether the formula
  // begins so; the rest is not compared.
  EXPECT_EQ(FormulaOf(heat, kQSlot).substituted.rfind("(21,111111 - (-10)) · 1,2 · 16500", 0), 0U)
      << FormulaOf(heat, kQSlot).substituted;
}

// Reads a written-out formula "a · (b - (-c)) / 3600 = r [unit]" back: its value and the result.
class FormulaReader {
 public:
  explicit FormulaReader(std::string text) : text_(std::move(text)) {}

  // The order matters, as both reads move at_ forward. Sum stops at " = " because that is none of
  // its operators. The result is read as a Factor, so it may stand in brackets when negative; the
  // unit after it is left unread.
  std::pair<double, double> ValueAndResult() {
    const double value = Sum();
    Expect(" = ");
    const double result = Factor();
    return {value, result};
  }

 private:
  // Moves on only after a match. A miss leaves at_ where it was, so callers can try one operator
  // after another.
  bool Next(std::string_view what) {
    if (text_.compare(at_, what.size(), what) != 0) return false;
    at_ += what.size();
    return true;
  }
  void Expect(std::string_view what) { EXPECT_TRUE(Next(what)) << text_ << " at " << at_; }
  double NumberAt() {
    // The minus belongs to the number here, while the operator " - " starts with a space and so
    // ends the number before it. Some other character must follow the number; after the result it
    // is the space before the unit.
    const std::size_t end = text_.find_first_not_of("-0123456789,E", at_);
    const std::string number = text_.substr(at_, end - at_);
    at_ = end;
    const std::optional<double> parsed = ParseNumber(number, kScreenNumbers);
    EXPECT_TRUE(parsed) << text_;
    // A text that does not parse has failed the test above; 0 only lets the reading go on.
    return parsed.value_or(0.0);
  }
  // A bracket holds a whole Sum, so "(-10)" and "(24 - 46)" take the same path.
  double Factor() {
    if (Next("(")) {
      const double value = Sum();
      Expect(")");
      return value;
    }
    return NumberAt();
  }
  // Works from left to right, so a division applies to everything before it in the product.
  double Product() {
    double value = Factor();
    for (;;) {
      if (Next(" · ")) {
        value *= Factor();
      } else if (Next(" / ")) {
        value /= Factor();
      } else {
        return value;
      }
    }
  }
  // Takes whole products as terms, which gives · and / precedence. "46 + (24 - 46) · 76 · 0,01" is
  // 46 + (-16,72) = 29,28.
  double Sum() {
    double value = Product();
    for (;;) {
      if (Next(" + ")) {
        value += Product();
      } else if (Next(" - ")) {
        value -= Product();
      } else {
        return value;
      }
    }
  }

  std::string text_;
  std::size_t at_ = 0;
};

TEST_F(CaseWorksheetTest, EveryStepOfBothModesIsWrittenWithNumbersThatRecompute) {
  for (const char* file : {"przyklad.zarvik.json", "biurowiec-zima-ip.zarvik.json"}) {
    const CaseReadResult read =
        LoadCase(std::filesystem::path(ZARVIK_SOURCE_DIR) / "examples" / file);
    ASSERT_TRUE(read.value) << read.error;
    Case value = *read.value;
    // Both seasons: the one a file lacks borrows the other's inputs with its own temperatures.
    for (const bool cold : {true, false}) {
      if (!value.Season(cold)) {
        value.Season(cold) = *value.Season(!cold);
        // Each mode checks which temperature is higher, so borrowed inputs would fail as they are.
        // T zew 46 and T wew 24 become 24 and 46, which passes T zew < T wew.
        std::swap(value.Season(cold)->inputs[kTWewSlot].value,
                  value.Season(cold)->inputs[kTZewSlot].value);
      }
    }
    for (const bool cold : {true, false}) {
      SCOPED_TRACE(std::string(file) + (cold ? " cold" : " heat"));
      const SeasonWorksheet sheet = WorkSeason(value, cold);
      ASSERT_TRUE(sheet.HasResults()) << sheet.correctionMessage;
      std::vector<int> slots;
      for (const WorksheetStep& formula : sheet.formulas) slots.push_back(formula.slot);
      // The heat mode has no slots 16, 18 and 22, the same ones that show "–" in the table of the
      // first test.
      const std::vector<int> expected = cold ? std::vector<int>{15, 16, 17, 18, 19, 20, 21, 22, 23}
                                             : std::vector<int>{15, 17, 19, 20, 21, 23};
      EXPECT_EQ(slots, expected);
      EXPECT_EQ(sheet.checks.size(), cold ? 3U : 2U);
      for (const WorksheetStep& check : sheet.checks) EXPECT_TRUE(check.passed);
      EXPECT_EQ(sheet.checks.front().symbolic, cold ? "T zew > T wew" : "T zew < T wew");
      for (const WorksheetStep& formula : sheet.formulas) {
        SCOPED_TRACE(formula.substituted);
        // The symbols stand where the numbers stand, one for one.
        const auto count = [](const std::string& text, std::string_view what) {
          std::size_t n = 0;
          for (std::size_t at = text.find(what); at != std::string::npos;
               at = text.find(what, at + 1))
            ++n;
          return n;
        };
        // The spaces are part of each operator, so the sign in "(-10)" is not counted as a
        // subtraction.
        for (const char* op : {" · ", " / ", " + ", " - ", " = "})
          EXPECT_EQ(count(formula.symbolic, op), count(formula.substituted, op)) << op;
        const auto [recomputed, result] = FormulaReader(formula.substituted).ValueAndResult();
        // The written numbers are rounded, so the match cannot be exact. The tolerance is relative
        // above 1 and absolute below: 0,0003025 for 302,5, but 0,000001 for 0,5.
        EXPECT_NEAR(recomputed, result, 1e-6 * std::max(1.0, std::fabs(result)));
      }
    }
  }
}

}  // namespace
}  // namespace zarvik
