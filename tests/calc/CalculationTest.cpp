// The calculation: plausibility checks, both recovery modes, display units and overflow.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Calculation.h"
#include "NumberText.h"

namespace zarvik {
namespace {

// Inputs of the worked example in base units; slot 1 and 2 depend on the mode.
constexpr std::array<double, 15> kColdInputs{0,    24,   46, 16500, 1.2,   93,  38, 76,
                                             7000, 8760, 15, 22,    0.033, 0.1, 250};
constexpr std::array<double, 15> kHeatInputs{0,    26,   -10, 16500, 1.2,   93,  38, 76,
                                             7000, 8760, 15,  22,    0.033, 0.1, 250};
constexpr std::array<int, 24> kDecimals{0, 1, 1, 2, 3, 3, 3, 0, 0, 0, 3, 3,
                                        2, 2, 2, 3, 3, 3, 3, 3, 2, 2, 2, 2};

class CalculationTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDecimalSeparator(','); }
  void TearDown() override { SetDecimalSeparator('.'); }

  void Load(const std::array<double, 15>& inputs) {
    for (int n = 1; n <= kLastInputSlot; ++n) slot(n).BaseValue = inputs[Index(n)];
  }
  TMetricClass& slot(int n) { return *slots[Index(n)]; }
  std::string text(int n) { return ResultText(slot(n), kDecimals[Index(n)]); }
  static std::size_t Index(int n) { return static_cast<std::size_t>(n); }

  SlotArray slots = CreateSlots();
};

TEST_F(CalculationTest, ColdRecoveryGivesTheWorkedExample) {
  Load(kColdInputs);
  ASSERT_EQ(Calculate(slots, true), Verdict::Results);
  const char* expected[] = {"302,500 [kW]",  "29,280 [°C]",      "92,420 [kW]",
                            "210,080 [kW]",  "646938,600 [kWh]", "21348,97 [PLN]",
                            "6132,00 [PLN]", "15216,97 [PLN]",   "23104,95 [PLN]"};
  for (int n = kFirstResultSlot; n <= kLastSlot; ++n) EXPECT_EQ(text(n), expected[n - 15]) << n;
}

TEST_F(CalculationTest, HeatRecoveryGivesTheWorkedExampleAndLeavesItsThreeSlotsAlone) {
  Load(kHeatInputs);
  slot(16).BaseValue = 111;
  slot(18).BaseValue = 222;
  slot(22).BaseValue = 333;
  ASSERT_EQ(Calculate(slots, false), Verdict::Results);
  EXPECT_EQ(text(15), "198,990 [kW]");
  EXPECT_EQ(text(17), "151,232 [kW]");
  EXPECT_EQ(text(19), "1058626,800 [kWh]");
  EXPECT_EQ(text(20), "34934,68 [PLN]");
  EXPECT_EQ(text(21), "6132,00 [PLN]");
  EXPECT_EQ(text(23), "28802,68 [PLN]");
  EXPECT_EQ(slot(16).BaseValue, 111);
  EXPECT_EQ(slot(18).BaseValue, 222);
  EXPECT_EQ(slot(22).BaseValue, 333);
}

TEST_F(CalculationTest, HeatRecoveryNeverReadsTheEnthalpiesOrE3) {
  Load(kHeatInputs);
  slot(5).BaseValue = 0;  // would fail the cold enthalpy check
  slot(6).BaseValue = 500;
  slot(14).BaseValue = 1e300;
  ASSERT_EQ(Calculate(slots, false), Verdict::Results);
  EXPECT_EQ(text(23), "28802,68 [PLN]");
}

struct CheckCase {
  std::string name;
  bool cold;
  int slot;
  double value;
  Verdict verdict;
  std::string message;
};

class FailedCheck : public CalculationTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FailedCheck, EndsTheRunWithItsMessageAndLeavesTheResultsUntouched) {
  const CheckCase& c = GetParam();
  Load(c.cold ? kColdInputs : kHeatInputs);
  for (int n = kFirstResultSlot; n <= kLastSlot; ++n) {
    slot(n).BaseValue = n;
    slot(n).UnitIndex = 1;
  }
  slot(1).UnitIndex = 2;  // °F: the checks compare base values whatever the units
  slot(2).UnitIndex = 2;
  slot(c.slot).BaseValue = c.value;
  const Verdict verdict = Calculate(slots, c.cold);
  EXPECT_EQ(verdict, c.verdict);
  EXPECT_EQ(CorrectionMessage(verdict), c.message);
  for (int n = kFirstResultSlot; n <= kLastSlot; ++n) {
    EXPECT_EQ(slot(n).BaseValue, n);
    EXPECT_EQ(slot(n).UnitIndex, 1);
  }
  EXPECT_EQ(slot(1).UnitIndex, 2) << "input units are restored";
  EXPECT_EQ(slot(2).UnitIndex, 2);
}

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
  slot(2).BaseValue = 0;
  slot(6).BaseValue = 100;
  slot(11).BaseValue = 0;
  EXPECT_EQ(Calculate(slots, true), Verdict::TWewTooHigh);
  slot(2).BaseValue = 46;
  EXPECT_EQ(Calculate(slots, true), Verdict::FixEnthalpies);
}

TEST_F(CalculationTest, ResultsTakeTheDisplayUnitsOfTheirInputSlots) {
  Load(kColdInputs);
  slot(10).UnitIndex = 3;  // W
  slot(11).UnitIndex = 3;
  slot(1).UnitIndex = 2;   // °F
  slot(12).UnitIndex = 1;  // EUR
  for (int run = 0; run < 3; ++run) {
    ASSERT_EQ(Calculate(slots, true), Verdict::Results);
    EXPECT_EQ(text(15), "302500,000 [W]");
    EXPECT_EQ(text(16), "84,704 [°F]");
    EXPECT_EQ(text(17), "92419,800 [W]");
    EXPECT_EQ(text(19), "646938,600 [kWh]");
    EXPECT_EQ(text(23), "23104,95 [EUR]");
  }
  EXPECT_EQ(slot(10).UnitIndex, 3);
  EXPECT_EQ(slot(1).UnitIndex, 2);
  slot(10).UnitIndex = 0;
  ASSERT_EQ(Calculate(slots, true), Verdict::Results);
  EXPECT_EQ(text(15), "302,500 [kW]");
}

TEST_F(CalculationTest, ZeroEfficiencyRecoversNothing) {
  Load(kColdInputs);
  slot(7).BaseValue = 0;
  ASSERT_EQ(Calculate(slots, true), Verdict::Results);
  EXPECT_EQ(slot(16).BaseValue, 46);
  for (int n : {17, 19, 20, 23}) EXPECT_EQ(slot(n).BaseValue, 0) << n;
  EXPECT_EQ(slot(18).BaseValue, slot(15).BaseValue);
  EXPECT_EQ(slot(22).BaseValue, -slot(21).BaseValue);
}

TEST_F(CalculationTest, AResultWithMoreThanFifteenIntegerDigitsIsShownInScientificForm) {
  Load(kColdInputs);
  slot(3).BaseValue = 1e18;
  ASSERT_EQ(Calculate(slots, true), Verdict::Results);
  EXPECT_EQ(text(15), "1,83333333333333E16 [kW]");
}

TEST_F(CalculationTest, AnOverflowAbandonsTheRunKeepsEarlierResultsAndRestoresInputUnits) {
  Load(kColdInputs);
  slot(3).BaseValue = 1e200;  // V
  slot(4).BaseValue = 1e200;  // g
  slot(3).UnitIndex = 1;
  slot(15).BaseValue = -5;
  slot(16).BaseValue = -6;
  EXPECT_THROW(Calculate(slots, true), FloatingPointOverflow);
  EXPECT_EQ(slot(15).BaseValue, -5) << "Q, the first step, overflowed and stored nothing";
  EXPECT_EQ(slot(16).BaseValue, -6);
  EXPECT_EQ(slot(3).UnitIndex, 1);
  try {
    Calculate(slots, true);
  } catch (const FloatingPointOverflow& e) {
    EXPECT_STREQ(e.what(), "Floating point overflow");
  }
}

TEST_F(CalculationTest, AnOverflowInALaterStepKeepsTheResultsStoredBeforeIt) {
  Load(kColdInputs);
  slot(8).BaseValue = 1e307;  // X1: E = X1 * Qw overflows
  EXPECT_THROW(Calculate(slots, true), FloatingPointOverflow);
  EXPECT_DOUBLE_EQ(slot(15).BaseValue, 302.5);
  EXPECT_DOUBLE_EQ(slot(18).BaseValue, 210.0802);
  EXPECT_EQ(slot(19).BaseValue, 0) << "E was not stored";
}

TEST_F(CalculationTest, E1IsDerivedFromE2WhateverTheirCurrencies) {
  slot(13).BaseValue = 0.2;
  slot(13).UnitIndex = 1;
  slot(12).UnitIndex = 2;
  DeriveE1(slots);
  EXPECT_DOUBLE_EQ(slot(12).BaseValue, 0.066);
  EXPECT_EQ(FormatFixed(slot(12).GetValue(), kInputPrecision, 2), "0,07");
}

}  // namespace
}  // namespace zarvik
