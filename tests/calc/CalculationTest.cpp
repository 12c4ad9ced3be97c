// The calculation: plausibility checks, both recovery modes, display units and overflow.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Calculation.h"
#include "NumberText.h"

namespace zarvik {
namespace {

// Inputs of the worked example in base units; slot 1 and 2 depend on the mode.
constexpr std::array<double, 15> kColdInputs{0,    24,   46, 16500, 1.2,   93,  38, 76,
                                             7000, 8760, 15, 22,    0.033, 0.1, 250};
// Differs from the cold set in slots 1 and 2: 26 and -10 in place of 24 and 46. The 36 K between
// them give Q = 36 · 1.2 · 16500 / 3600 · 1.005 = 198.99 kW. Index 0 is a filler, so a slot number
// is also its array index.
constexpr std::array<double, 15> kHeatInputs{0,    26,   -10, 16500, 1.2,   93,  38, 76,
                                             7000, 8760, 15,  22,    0.033, 0.1, 250};
// Decimals by slot number, with index 0 as a filler. Slots 15 to 19 show three and slots 20 to 23
// two, which is why 302.5 is expected as "302,500" and 6132 as "6132,00".
constexpr std::array<int, 24> kDecimals{0, 1, 1, 2, 3, 3, 3, 0, 0, 0, 3, 3,
                                        2, 2, 2, 3, 3, 3, 3, 3, 2, 2, 2, 2};

// GoogleTest builds a new fixture object for each test, so a test starts with newly created slots.
// Within one test the slots keep whatever the last run left in them, both results and units.
class CalculationTest : public ::testing::Test {
 protected:
  // Writes base values of the inputs and nothing else. Display units and result slots stay as they
  // are, so calling it again in a test repairs a spoiled input without clearing results.
  void Load(const std::array<double, 15>& inputs) {
    for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) slot(n).BaseValue = inputs[Index(n)];
  }
  TMetricClass& slot(int n) { return *slots[Index(n)]; }
  // The slot's value as the screen shows it: in its own display unit, with a decimal comma and the
  // unit name in brackets.
  std::string text(int n) { return ResultText(slot(n), kDecimals[Index(n)], kScreenNumbers); }
  static std::size_t Index(int n) { return static_cast<std::size_t>(n); }

  // Result slots start at a base value of 0, which the overflow tests use to tell that a step
  // stored nothing.
  SlotArray slots = CreateSlots();
};

// Traced by hand: the air flow factor is 16500 · 1.2 / 3600 = 5.5, so Q = 5.5 · (93 - 38) = 302.5.
// T odz is 46 - 22 · 0.76 = 29.28, Q w is 5.5 · 1.005 · 16.72 = 92.4198, and Q r is their
// difference from Q, 210.0802. C 3 is 250 · 92.4198 = 23104.95.
TEST_F(CalculationTest, ColdRecoveryGivesTheWorkedExample) {
  Load(kColdInputs);
  ASSERT_EQ(Calculate(slots, true), Verdict::Results);
  const char* expected[] = {"302,500 [kW]",  "29,280 [°C]",      "92,420 [kW]",
                            "210,080 [kW]",  "646938,600 [kWh]", "21348,97 [PLN]",
                            "6132,00 [PLN]", "15216,97 [PLN]",   "23104,95 [PLN]"};
  // The expected texts start at slot 15, hence n - 15. A result slot added or moved must be
  // matched in that list.
  for (int n = kFirstResultSlot; n <= kLastSlot; ++n) EXPECT_EQ(text(n), expected[n - 15]) << n;
}

TEST_F(CalculationTest, HeatRecoveryGivesTheWorkedExampleAndLeavesItsThreeSlotsAlone) {
  Load(kHeatInputs);
  // Marker values in the three slots that heat recovery does not compute. A write to one of them
  // would replace its marker and show up in the exact comparisons at the end.
  slot(kTOdzSlot).BaseValue = 111;
  slot(kQrSlot).BaseValue = 222;
  slot(kCrSlot).BaseValue = 333;
  ASSERT_EQ(Calculate(slots, false), Verdict::Results);
  EXPECT_EQ(text(kQSlot), "198,990 [kW]");
  EXPECT_EQ(text(kQwSlot), "151,232 [kW]");
  EXPECT_EQ(text(kESlot), "1058626,800 [kWh]");
  EXPECT_EQ(text(kC1Slot), "34934,68 [PLN]");
  EXPECT_EQ(text(kC2Slot), "6132,00 [PLN]");
  // In this mode slot 23 holds the balance C1 - C2, 34934.68 - 6132.00 = 28802.68, whereas cold
  // recovery puts e 3 · Q w there.
  EXPECT_EQ(text(kC3Slot), "28802,68 [PLN]");
  EXPECT_EQ(slot(kTOdzSlot).BaseValue, 111);
  EXPECT_EQ(slot(kQrSlot).BaseValue, 222);
  EXPECT_EQ(slot(kCrSlot).BaseValue, 333);
}

TEST_F(CalculationTest, HeatRecoveryNeverReadsTheEnthalpiesOrE3) {
  Load(kHeatInputs);
  slot(kIZewSlot).BaseValue = 0;  // would fail the cold enthalpy check
  slot(kINawSlot).BaseValue = 500;
  // If heat recovery took C 3 from this price, as cold recovery does, the amount would be near
  // 1.5e302 and not the 28802.68 expected below.
  slot(kE3Slot).BaseValue = 1e300;
  ASSERT_EQ(Calculate(slots, false), Verdict::Results);
  EXPECT_EQ(text(kC3Slot), "28802,68 [PLN]");
}

// One input changed so that a check fails. The name becomes part of the test's name, so it has to
// be unique and made of letters, digits or underscores.
struct CheckCase {
  std::string name;
  bool cold;
  int slot;
  double value;
  Verdict verdict;
  std::string message;
};

// CalculationTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface and not through TestWithParam, which would bring in a second Test base.
class FailedCheck : public CalculationTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FailedCheck, EndsTheRunWithItsMessageAndLeavesTheResultsUntouched) {
  const CheckCase& c = GetParam();
  Load(c.cold ? kColdInputs : kHeatInputs);
  // Each result slot gets its own number as value and a unit index of 1, so a failed run that
  // stores a result, clears it or switches its unit is caught below.
  for (int n = kFirstResultSlot; n <= kLastSlot; ++n) {
    slot(n).BaseValue = n;
    slot(n).UnitIndex = 1;
  }
  slot(kTWewSlot).UnitIndex = 2;  // °F: the checks compare base values whatever the units
  slot(kTZewSlot).UnitIndex = 2;
  // Set after Load, so this is the one value that differs from a set of inputs that passes.
  slot(c.slot).BaseValue = c.value;
  const Verdict verdict = Calculate(slots, c.cold);
  EXPECT_EQ(verdict, c.verdict);
  EXPECT_EQ(CorrectionMessage(verdict), c.message);
  for (int n = kFirstResultSlot; n <= kLastSlot; ++n) {
    EXPECT_EQ(slot(n).BaseValue, n);
    EXPECT_EQ(slot(n).UnitIndex, 1);
  }
  EXPECT_EQ(slot(kTWewSlot).UnitIndex, 2) << "input units are restored";
  EXPECT_EQ(slot(kTZewSlot).UnitIndex, 2);
}

// Most rows sit exactly on the boundary, because equality fails too: T zew 24 against T wew 24, i
// naw 93 against i zew 93, N2 15 against N1 15. The temperature check turns round with the mode:
// cold recovery needs it warmer outdoors than T wew, heat recovery colder, and the messages differ
// accordingly.
INSTANTIATE_TEST_SUITE_P(
    Messages, FailedCheck,
    ::testing::Values(
        CheckCase{"ColdEqualTemperatures", true, 2, 24, Verdict::TWewTooHigh, "T wew - za wysokie"},
        CheckCase{"ColdOutdoorBelowExhaust", true, 2, 10, Verdict::TWewTooHigh,
                  "T wew - za wysokie"},
        CheckCase{"ColdEqualEnthalpies", true, 6, 93, Verdict::FixEnthalpies, "Popraw entalpie"},
        CheckCase{"ColdEqualPowers", true, 11, 15, Verdict::FixPowers, "Popraw moce"},
        CheckCase{"ColdSmallerPowerWithRecovery", true, 11, 14, Verdict::FixPowers, "Popraw moce"},
        CheckCase{"HeatEqualTemperatures", false, 2, 26, Verdict::TWewTooLow, "T wew - za niskie"},
        CheckCase{"HeatEqualPowers", false, 11, 15, Verdict::FixPowers, "Popraw moce"}),
    [](const auto& row) { return row.param.name; });

TEST_F(CalculationTest, ChecksRunInOrderSoTheTemperatureMessageWins) {
  Load(kColdInputs);
  // Three checks fail at once here: 0 is below T wew 24, 100 is above i zew 93 and 0 is below N1
  // 15. Mending the temperature lets the enthalpy message through while the powers are still
  // wrong.
  slot(kTZewSlot).BaseValue = 0;
  slot(kINawSlot).BaseValue = 100;
  slot(kN2Slot).BaseValue = 0;
  EXPECT_EQ(Calculate(slots, true), Verdict::TWewTooHigh);
  slot(kTZewSlot).BaseValue = 46;
  EXPECT_EQ(Calculate(slots, true), Verdict::FixEnthalpies);
}

TEST_F(CalculationTest, ResultsTakeTheDisplayUnitsOfTheirInputSlots) {
  Load(kColdInputs);
  slot(kN1Slot).UnitIndex = 3;  // W
  slot(kN2Slot).UnitIndex = 3;
  slot(kTWewSlot).UnitIndex = 2;  // °F
  slot(kE1Slot).UnitIndex = 1;    // EUR
  // Repeated runs must give the same texts. A conversion applied to a stored base value, or a unit
  // not put back, would add up from run to run.
  for (int run = 0; run < 3; ++run) {
    ASSERT_EQ(Calculate(slots, true), Verdict::Results);
    EXPECT_EQ(text(kQSlot), "302500,000 [W]");
    EXPECT_EQ(text(kTOdzSlot), "84,704 [°F]");
    EXPECT_EQ(text(kQwSlot), "92419,800 [W]");
    EXPECT_EQ(text(kESlot), "646938,600 [kWh]");
    EXPECT_EQ(text(kC3Slot), "23104,95 [EUR]");
  }
  EXPECT_EQ(slot(kN1Slot).UnitIndex, 3);
  EXPECT_EQ(slot(kTWewSlot).UnitIndex, 2);
  // N1 alone goes back to kW while N2 stays in W, which shows that N1 decides the unit of Q.
  slot(kN1Slot).UnitIndex = 0;
  ASSERT_EQ(Calculate(slots, true), Verdict::Results);
  EXPECT_EQ(text(kQSlot), "302,500 [kW]");
}

TEST_F(CalculationTest, ZeroEfficiencyRecoversNothing) {
  Load(kColdInputs);
  slot(kNtSlot).BaseValue = 0;
  ASSERT_EQ(Calculate(slots, true), Verdict::Results);
  // With n t = 0 the term (T wew - T zew) · 0 drops out and T odz stays at T zew, 46. Q w is then
  // 0, so E, C 1 and C 3, which are products of it, are 0 as well, and C r is left with -C 2.
  EXPECT_EQ(slot(kTOdzSlot).BaseValue, 46);
  for (int n : {17, 19, 20, 23}) EXPECT_EQ(slot(n).BaseValue, 0) << n;
  EXPECT_EQ(slot(kQrSlot).BaseValue, slot(kQSlot).BaseValue);
  EXPECT_EQ(slot(kCrSlot).BaseValue, -slot(kC2Slot).BaseValue);
}

TEST_F(CalculationTest, AResultWithMoreThanFifteenIntegerDigitsIsShownInScientificForm) {
  Load(kColdInputs);
  // Q = 1e18 · 1.2 / 3600 · 55 is about 1.83e16, which has 17 integer digits. The text then keeps
  // 15 significant digits and ignores the three decimals set for the slot.
  slot(kVSlot).BaseValue = 1e18;
  ASSERT_EQ(Calculate(slots, true), Verdict::Results);
  EXPECT_EQ(text(kQSlot), "1,83333333333333E16 [kW]");
}

TEST_F(CalculationTest, AnOverflowAbandonsTheRunKeepsEarlierResultsAndRestoresInputUnits) {
  Load(kColdInputs);
  slot(kVSlot).BaseValue = 1e200;  // V
  slot(kGSlot).BaseValue = 1e200;  // g
  slot(kVSlot).UnitIndex = 1;
  // Markers for the first two results: Q would be near 1.5e398, far above the largest double of
  // about 1.8e308, so neither slot may be written.
  slot(kQSlot).BaseValue = -5;
  slot(kTOdzSlot).BaseValue = -6;
  EXPECT_THROW(Calculate(slots, true), FloatingPointOverflow);
  EXPECT_EQ(slot(kQSlot).BaseValue, -5) << "Q, the first step, overflowed and stored nothing";
  EXPECT_EQ(slot(kTOdzSlot).BaseValue, -6);
  EXPECT_EQ(slot(kVSlot).UnitIndex, 1);
  // EXPECT_THROW does not hand over the exception, so the run is repeated to read its message.
  try {
    Calculate(slots, true);
  } catch (const FloatingPointOverflow& e) {
    EXPECT_STREQ(e.what(), "Floating point overflow");
  }
}

TEST_F(CalculationTest, AnOverflowInALaterStepKeepsTheResultsStoredBeforeIt) {
  Load(kColdInputs);
  slot(kX1Slot).BaseValue = 1e307;  // X1: E = X1 * Qw overflows
  EXPECT_THROW(Calculate(slots, true), FloatingPointOverflow);
  // E = 1e307 · 92.4198 is about 9.2e308 and exceeds a double. Q and Q r come before it in the run
  // and stay stored, so after an overflow the slots hold a mix of new and earlier results.
  EXPECT_DOUBLE_EQ(slot(kQSlot).BaseValue, 302.5);
  EXPECT_DOUBLE_EQ(slot(kQrSlot).BaseValue, 210.0802);
  EXPECT_EQ(slot(kESlot).BaseValue, 0) << "E was not stored";
}

// The pure run on base values stores the same bits as the run on quantity objects shown in other
// units, in both modes and for random inputs around the worked examples.
TEST_F(CalculationTest, ThePureRunGivesTheBitsOfTheRunOnQuantityObjects) {
  // A fixed seed makes a failing round repeatable.
  std::mt19937_64 random(2027);
  std::uniform_real_distribution<double> factor(0.5, 1.5);
  for (const bool cold : {true, false}) {
    for (int round = 0; round < 200; ++round) {
      std::array<double, 15> inputs = cold ? kColdInputs : kHeatInputs;
      // Factors from 0.5 to 1.5 can also break a check: N1 can reach 22.5 while N2 falls to 11.
      // The verdicts are compared for that reason, and rounds that fail a check count as well.
      for (double& input : inputs) input *= factor(random);
      Load(inputs);
      for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) slot(n).UnitIndex = n % 3;
      SlotValues values{};
      // Result slots are copied too. They still hold the previous round's figures, and a round
      // that fails a check must carry them through unchanged in both runs.
      for (int n = kFirstInputSlot; n <= kLastSlot; ++n) values[Index(n)] = slot(n).BaseValue;
      const SeasonResult pure = ComputeSeason(values, cold);
      ASSERT_FALSE(pure.overflowed);
      // Calculate runs after ComputeSeason has its copy, because it overwrites the result slots
      // the copy was taken from.
      ASSERT_EQ(Calculate(slots, cold), pure.verdict);
      for (int n = kFirstInputSlot; n <= kLastSlot; ++n) {
        // Compared as bit patterns, since == would accept 0.0 for -0.0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(pure.values[Index(n)]),
                  std::bit_cast<std::uint64_t>(slot(n).BaseValue))
            << "slot " << n << (cold ? " cold" : " heat");
      }
    }
  }
}

// What the pure run leaves as given: results of a failed check, the three slots heat recovery
// does not compute, and the results after the step that overflowed.
TEST_F(CalculationTest, ThePureRunLeavesWhatItDoesNotComputeAsGiven) {
  SlotValues values{};
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) values[Index(n)] = kHeatInputs[Index(n)];
  values[kTOdzSlot] = 11.5;
  values[kCrSlot] = -3.0;
  // The results come back in the returned value and the given array keeps its zeros. That is why Q
  // reads 0.0 after the failed check further down, although this run computed it.
  const SeasonResult heat = ComputeSeason(values, false);
  EXPECT_EQ(heat.verdict, Verdict::Results);
  EXPECT_TRUE(heat.resultsStored);
  EXPECT_EQ(heat.values[kTOdzSlot], 11.5);
  EXPECT_EQ(heat.values[kCrSlot], -3.0);

  values[kTZewSlot] = 40.0;  // warmer outdoors than indoors: no heat to recover
  const SeasonResult failed = ComputeSeason(values, false);
  EXPECT_EQ(failed.verdict, Verdict::TWewTooLow);
  EXPECT_FALSE(failed.resultsStored);
  EXPECT_EQ(failed.values[kQSlot], 0.0);

  values[kTZewSlot] = -10.0;
  values[kX1Slot] = 1e307;  // E = x1 · Qw overflows; Q and Qw were stored before it
  const SeasonResult overflow = ComputeSeason(values, false);
  // The pure run reports an overflow by a flag where Calculate throws. Both flags are set together
  // here, because Q and Q w were stored before E failed.
  EXPECT_TRUE(overflow.overflowed);
  EXPECT_TRUE(overflow.resultsStored);
  EXPECT_GT(overflow.values[kQwSlot], 0.0);
  EXPECT_EQ(overflow.values[kESlot], 0.0);
}

TEST_F(CalculationTest, E1IsDerivedFromE2WhateverTheirCurrencies) {
  slot(kE2Slot).BaseValue = 0.2;
  slot(kE2Slot).UnitIndex = 1;
  slot(kE1Slot).UnitIndex = 2;
  // 0.33 · 0.2 = 0.066 on base values. The two currency units differ and no rate is applied, so
  // the shown figure is simply 0.066 rounded to "0,07".
  DeriveE1(slots);
  EXPECT_DOUBLE_EQ(slot(kE1Slot).BaseValue, 0.066);
  EXPECT_EQ(FormatFixed(slot(kE1Slot).GetValue(), kInputPrecision, 2, kScreenNumbers), "0,07");
}

// Evaluates a recorded expression as written, left to right in extended precision, as the
// calculation does: a record that reproduces every stored bit is the formula that ran.
class TokenEvaluator {
 public:
  // Keeps a reference, so the token list must outlive the evaluator. In the test below it belongs
  // to a record that does.
  explicit TokenEvaluator(const std::vector<RecordedToken>& tokens) : tokens_(tokens) {}

  // Good for one call, as the position is not reset. Tokens left at the end mean brackets or
  // operators that do not fit together, which a matching value alone would not reveal.
  long double Evaluate() {
    const long double value = Sum();
    EXPECT_EQ(next_, tokens_.size()) << "tokens left over";
    return value;
  }

 private:
  // Operators are compared with the spaces they are recorded with, " + " and not "+". Past the
  // last token the answer is false, which ends the loops in Sum and Product.
  bool At(const char* text) const {
    return next_ < tokens_.size() && !tokens_[next_].isOperand && tokens_[next_].text == text;
  }
  // Lowest precedence: each term is a whole product. For "T zew + (T wew - T zew) · n t · 0,01" it
  // takes 46, then the product -22 · 76 · 0.01 = -16.72, and returns 29.28. Regrouping the terms
  // could change the last bit.
  long double Sum() {
    long double value = Product();
    while (At(" + ") || At(" - ")) {
      const bool plus = At(" + ");
      ++next_;
      const long double right = Product();
      value = plus ? value + right : value - right;
    }
    return value;
  }
  long double Product() {
    long double value = Factor();
    while (At(" · ") || At(" / ")) {
      const bool times = At(" · ");
      ++next_;
      const long double right = Factor();
      value = times ? value * right : value / right;
    }
    return value;
  }
  // A bracket starts a nested Sum, and anything else must be an operand.
  long double Factor() {
    if (At("(")) {
      ++next_;
      const long double value = Sum();
      EXPECT_TRUE(At(")"));
      ++next_;
      return value;
    }
    if (next_ >= tokens_.size() || !tokens_[next_].isOperand) {
      ADD_FAILURE() << "operand expected at token " << next_;
      // Jumping to the end stops the callers' loops, so a malformed record gives a failure message
      // and no read past the list.
      next_ = tokens_.size();
      return 0;
    }
    return tokens_[next_++].operand.value;
  }

  const std::vector<RecordedToken>& tokens_;
  std::size_t next_ = 0;
};

// The worked example followed by 40 varied rows, arranged to pass the checks, since the test using
// them requires results from each.
std::vector<std::array<double, 15>> RecordedRunInputs(bool cold) {
  std::vector<std::array<double, 15>> inputs{cold ? kColdInputs : kHeatInputs};
  // Values with long binary expansions, as unit conversions give them (70 °F, 0.33 x e2, ...).
  std::mt19937_64 random(cold ? 17 : 29);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 40; ++i) {
    std::array<double, 15> row = cold ? kColdInputs : kHeatInputs;
    // Starts at slot 3, as the temperatures are set separately below. The lines for i naw, N2 and
    // e 1 must follow this loop because they are built from the scaled i zew, N1 and e 2.
    for (std::size_t n = 3; n < row.size(); ++n) row[n] *= 0.5 + unit(random);
    row[kTWewSlot] = (70.0 + 20.0 * unit(random) - 32.0) / 1.8;
    // At least 1 K on the side the mode needs, so the temperature check passes.
    row[kTZewSlot] = cold ? row[kTWewSlot] + 1.0 + 20.0 * unit(random)
                          : row[kTWewSlot] - 1.0 - 30.0 * unit(random);
    row[kINawSlot] = row[kIZewSlot] * unit(random);
    row[kN2Slot] = row[kN1Slot] * (1.0 + unit(random));
    row[kE1Slot] = row[kE2Slot] * 0.33;
    inputs.push_back(row);
  }
  return inputs;
}

TEST_F(CalculationTest, ARecordedRunStoresTheSameBitsAndRecordsFormulasThatRecomputeThem) {
  for (const bool cold : {true, false}) {
    for (const auto& inputs : RecordedRunInputs(cold)) {
      SlotArray plain = CreateSlots();
      slots = CreateSlots();
      for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
        slot(n).BaseValue = plain[Index(n)]->BaseValue = inputs[Index(n)];
        // Alternating unit indices, so the recording run is also held to restoring units that are
        // not the default.
        slot(n).UnitIndex = plain[Index(n)]->UnitIndex = n % 2;
      }
      CalculationRecord record;
      record.steps.resize(3);  // a used record is cleared first
      ASSERT_EQ(Calculate(plain, cold), Verdict::Results);
      ASSERT_EQ(Calculate(slots, cold, &record), Verdict::Results);
      for (int n = kFirstInputSlot; n <= kLastSlot; ++n) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(slot(n).BaseValue),
                  std::bit_cast<std::uint64_t>(plain[Index(n)]->BaseValue))
            << n;
        EXPECT_EQ(slot(n).UnitIndex, plain[Index(n)]->UnitIndex) << n;
      }

      EXPECT_EQ(record.coldRecovery, cold);
      // Heat recovery has no steps for slots 16, 18 and 22. The order listed is the order in which
      // the formulas run.
      const std::vector<int> formulas = cold ? std::vector<int>{15, 16, 17, 18, 19, 20, 21, 22, 23}
                                             : std::vector<int>{15, 17, 19, 20, 21, 23};
      // Temperatures, enthalpies and powers for cold recovery; heat recovery has no enthalpy
      // check.
      const std::size_t checks = cold ? 3 : 2;
      ASSERT_EQ(record.steps.size(), checks + formulas.size());
      std::array<double, 24> seen{};  // what each slot held when a step read it
      for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) seen[Index(n)] = inputs[Index(n)];
      for (std::size_t i = 0; i < record.steps.size(); ++i) {
        const RecordedStep& step = record.steps[i];
        SCOPED_TRACE(i);
        for (const RecordedToken& token : step.expression) {
          // Slot 0 marks a constant such as 3600, which has no slot to compare with.
          if (token.isOperand && token.operand.slot != 0) {
            EXPECT_EQ(token.operand.value, seen[Index(token.operand.slot)]) << token.operand.slot;
          }
        }
        if (i < checks) {
          EXPECT_EQ(step.kind, RecordedStep::Kind::Check);
          EXPECT_TRUE(step.passed);
          continue;
        }
        EXPECT_EQ(step.kind, RecordedStep::Kind::Formula);
        EXPECT_EQ(step.slot, formulas[i - checks]);
        EXPECT_FALSE(step.overflowed);
        EXPECT_EQ(step.result, slot(step.slot).BaseValue);
        // The evaluation stays in long double and is rounded to double once, at the end. Rounding
        // in between could change the last bit.
        EXPECT_EQ(static_cast<double>(TokenEvaluator(step.expression).Evaluate()), step.result);
        // Updated after the step is checked, so later formulas are held to the new figure: E must
        // have read the Q w just computed.
        seen[Index(step.slot)] = step.result;
      }
    }
  }
}

TEST_F(CalculationTest, ARecordedRunWritesItsFormulasWithTheBracketsOfTheirEvaluation) {
  const auto text = [](const RecordedStep& step) {
    std::string written;
    for (const RecordedToken& token : step.expression) {
      written +=
          token.isOperand
              ? (token.operand.slot == 0
                     ? FormatGeneral(static_cast<double>(token.operand.value), kScreenNumbers)
                     : SlotSymbol(token.operand.slot, true))
              : token.text;
    }
    return written;
  };
  Load(kHeatInputs);
  CalculationRecord record;
  ASSERT_EQ(Calculate(slots, false, &record), Verdict::Results);
  // Two checks and six formulas. Index 2 is therefore Q, 3 is Q w and 6 is C 2; in the cold record
  // three checks come first and index 4 is T odz.
  ASSERT_EQ(record.steps.size(), 8U);
  EXPECT_EQ(text(record.steps[0]), "T zew < T wew");
  EXPECT_EQ(text(record.steps[2]), "(T wew - T zew) · g · V / 3600 · 1,005");
  // The bracket matters: n t · (Q · 0,01) and n t · Q · 0,01 round differently and may differ in
  // the last bit.
  EXPECT_EQ(text(record.steps[3]), "n t · (Q · 0,01)");
  EXPECT_EQ(text(record.steps[6]), "e 2 · x 2 · (N2 - N1)");
  Load(kColdInputs);
  ASSERT_EQ(Calculate(slots, true, &record), Verdict::Results);
  EXPECT_EQ(text(record.steps[4]), "T zew + (T wew - T zew) · n t · 0,01");
}

TEST_F(CalculationTest, ARecordEndsAtTheFailedCheckOrAtTheFormulaThatOverflowed) {
  CalculationRecord record;
  Load(kColdInputs);
  slot(kINawSlot).BaseValue = 93;  // i naw = i zew
  ASSERT_EQ(Calculate(slots, true, &record), Verdict::FixEnthalpies);
  ASSERT_EQ(record.steps.size(), 2U);
  EXPECT_TRUE(record.steps[0].passed);
  EXPECT_FALSE(record.steps[1].passed);
  EXPECT_EQ(record.steps[1].failure, Verdict::FixEnthalpies);

  Load(kColdInputs);
  slot(kX1Slot).BaseValue = 1e307;  // X1: E = X1 * Qw overflows
  // The record is filled as the run goes, so it can be read after the exception: three checks,
  // then Q, T odz, Q w, Q r and the E that overflowed.
  EXPECT_THROW(Calculate(slots, true, &record), FloatingPointOverflow);
  ASSERT_EQ(record.steps.size(), 3U + 5U);
  EXPECT_EQ(record.steps.back().slot, 19);
  EXPECT_TRUE(record.steps.back().overflowed);
  EXPECT_FALSE(record.steps[record.steps.size() - 2].overflowed);
}

TEST_F(CalculationTest, SymbolsNameEachFigureOnceAndPricesCarryTheirPerUnit) {
  EXPECT_EQ(SlotSymbol(kC3Slot, true), "C 3");
  EXPECT_EQ(SlotSymbol(kC3Slot, false), "C r");  // C1 - C2, as C r of cold recovery
  EXPECT_EQ(SlotSymbol(kCrSlot, true), "C r");
  EXPECT_EQ(SlotSymbol(kQwSlot, false), "Q w");
  EXPECT_EQ(SlotSymbol(kTWewSlot, false), "T wew");
  EXPECT_NE(SlotDescription(kE1Slot, false).find("cieplnej"), std::string::npos);
  EXPECT_NE(SlotDescription(kE1Slot, true).find("chłodniczej"), std::string::npos);
  // Slot number, chosen unit and the unit to show. Prices gain what they are charged per, kWh for
  // slots 12 and 13 and kW for slot 14, while the amount in slot 23 and the power in slot 10 keep
  // the plain unit.
  const std::array<std::array<const char*, 3>, 5> units{{
      {"12", "PLN", "PLN/kWh"},
      {"13", "EUR", "EUR/kWh"},
      {"14", "PLN", "PLN/kW"},
      {"23", "PLN", "PLN"},
      {"10", "kW", "kW"},
  }};
  for (const auto& [slotText, unit, expected] : units)
    EXPECT_EQ(QuantityUnitName(std::stoi(slotText), unit), expected) << slotText;
}

}  // namespace
}  // namespace zarvik
