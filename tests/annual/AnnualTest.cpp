// The year of both seasons and the investment figures, against figures computed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "Annual.h"

namespace zarvik {
namespace {

// The worked example of both modes, base units.
constexpr SeasonInputs kCold{0,    24,   46, 16500, 1.2,   93,  38, 76,
                             7000, 8760, 15, 22,    0.033, 0.1, 250};
// Differs from the cold season in the second and third values alone. Fans, air flow, hours and
// prices are shared, so a test that needs the seasons to disagree on those has to change a copy.
constexpr SeasonInputs kHeat{0,    26,   -10, 16500, 1.2,   93,  38, 76,
                             7000, 8760, 15,  22,    0.033, 0.1, 250};

// Hand-computed: C1 cold 21348.9738, C1 heat 34934.6844, C2 6132 counted once, C3 cold 23104.95.
constexpr double kSaving = 50151.6582;
// C3 comes from the cold season alone: 646938.6 kWh over 7000 h is 92.4198 kW, and at 250 per kW
// that is 23104.95. It is a single sum that lowers the investment, so it is not part of kSaving.
constexpr double kChillerSaving = 23104.95;

// Leaves the other inputs at their defaults. The expected figures below rest on those being 15
// years, a 6 % discount rate and 3 % escalation, so changing a default means working them out
// again.
AnnualInputs Investment(double investment) {
  AnnualInputs inputs;
  inputs.investment = investment;
  return inputs;
}

// Reports a missing result as a test failure with its problem text, then returns default figures
// so that the caller can go on. An ASSERT cannot be used here, because it returns without a value
// and this function has one to return.
AnnualFigures FiguresOf(const SeasonInputs& cold, const SeasonInputs& heat,
                        const AnnualInputs& inputs) {
  const AnnualOutcome outcome = ComputeAnnual(cold, heat, inputs, kScreenNumbers);
  EXPECT_TRUE(outcome.figures.has_value()) << outcome.problem;
  return outcome.figures.value_or(AnnualFigures{});
}

TEST(AnnualBalance, AddsBothSeasonsAndCountsTheFanCostOnce) {
  const AnnualFigures f = FiguresOf(kCold, kHeat, Investment(100000));
  EXPECT_NEAR(f.energyKwh, 646938.6 + 1058626.8, 1e-6);
  // Each season's energy at 0.033 per kWh: 646938.6 gives 21348.9738 and 1058626.8 gives
  // 34934.6844. The fans' cost is not yet taken off.
  EXPECT_NEAR(f.moneySaved, 21348.9738 + 34934.6844, 1e-8);
  // The fans draw 22 - 15 = 7 kW more for 8760 h at 0.1 per kWh, which is 6132.
  EXPECT_NEAR(f.fanCost, 6132.0, 1e-9);
  EXPECT_NEAR(f.savingPerYear, kSaving, 1e-8);  // not 44019.66: C2 is counted once
  EXPECT_NEAR(f.chillerSaving, kChillerSaving, 1e-8);
  EXPECT_NEAR(f.netInvestment, 100000 - kChillerSaving, 1e-8);
}

TEST(AnnualBalance, GivesTheWorkedExampleInvestmentFigures) {
  const AnnualFigures f = FiguresOf(kCold, kHeat, Investment(100000));
  // The first year's saving is discounted but not yet escalated: year k brings S * 1.03^(k-1) /
  // 1.06^k. Fifteen such years come to about 584960, less the net investment of 76895.05.
  EXPECT_NEAR(f.npv, 508064.916251308, 1e-6);
  ASSERT_TRUE(f.simplePayback.value);
  // The net investment over the plain yearly saving: 76895.05 / 50151.6582.
  EXPECT_NEAR(*f.simplePayback.value, 1.53325040008348, 1e-12);
  ASSERT_TRUE(f.discountedPayback.value);
  // Year 1 brings 50151.6582 / 1.06 = 47312.89 and leaves 29582.17 to recover. Year 2 brings
  // 45973.84, so the payback falls 0.6435 of the way through it.
  EXPECT_NEAR(*f.discountedPayback.value, 1.64345645585806, 1e-12);
  ASSERT_TRUE(f.irrPercent.value);
  EXPECT_NEAR(*f.irrPercent.value, 68.1791972826002, 1e-6);
  EXPECT_NEAR(f.co2KgPerYear, 318240.2846, 1e-6);
  // One entry for the moment of investing, before any saving, and one for each of the 15 years.
  ASSERT_EQ(f.cumulativeDiscounted.size(), 16U);
  EXPECT_NEAR(f.cumulativeDiscounted.front(), -(100000 - kChillerSaving), 1e-9);
  EXPECT_NEAR(f.cumulativeDiscounted.back(), f.npv, 1e-9);
}

// With both rates at zero the flows are equal, so interpolating inside a year must agree with
// plain division. Three years return 150454.97 of the 176895.05, and the remaining 26440.08 is
// 0.5272 of the fourth.
TEST(AnnualBalance, WithoutDiscountOrEscalationTheDiscountedPaybackIsTheSimpleOne) {
  AnnualInputs inputs = Investment(200000);
  inputs.ratePercent = 0;
  inputs.escalationPercent = 0;
  const AnnualFigures f = FiguresOf(kCold, kHeat, inputs);
  EXPECT_NEAR(f.npv, -(200000 - kChillerSaving) + 15 * kSaving, 1e-6);
  ASSERT_TRUE(f.simplePayback.value && f.discountedPayback.value);
  EXPECT_NEAR(*f.simplePayback.value, 3.52720241660923, 1e-12);
  EXPECT_NEAR(*f.discountedPayback.value, *f.simplePayback.value, 1e-9);
}

// Cases where a figure does not exist or is immediate.
struct MoneyCase {
  const char* name;
  // The first three replace slots of the worked example: E1 separately for each season, E2 with
  // one value for both. An E1 of zero leaves the recovered energy without a price, so nothing is
  // saved on it.
  double coldE1, heatE1, e2, investment;
  double saving;  // S, hand-computed
  // An empty optional means that the figure must be missing; the reason below is then compared
  // instead of a number.
  std::optional<double> simplePayback, discountedPayback;
  // One payback text serves both the simple and the discounted payback, since in these cases they
  // are missing together.
  std::string paybackReason, irrReason;
};

class WhenThereIsNoNumber : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(WhenThereIsNoNumber, TheFigureSaysWhyInWords) {
  const MoneyCase& c = GetParam();
  SeasonInputs cold = kCold;
  SeasonInputs heat = kHeat;
  cold[kE1Slot] = c.coldE1;
  heat[kE1Slot] = c.heatE1;
  cold[kE2Slot] = heat[kE2Slot] = c.e2;
  const AnnualFigures f = FiguresOf(cold, heat, Investment(c.investment));
  EXPECT_NEAR(f.savingPerYear, c.saving, 1e-8);
  EXPECT_EQ(f.simplePayback.value.has_value(), c.simplePayback.has_value());
  if (c.simplePayback) {
    EXPECT_NEAR(*f.simplePayback.value, *c.simplePayback, 1e-12);
  }
  if (c.discountedPayback) {
    ASSERT_TRUE(f.discountedPayback.value);
    EXPECT_NEAR(*f.discountedPayback.value, *c.discountedPayback, 1e-12);
  } else {
    EXPECT_FALSE(f.discountedPayback.value);
    EXPECT_EQ(f.discountedPayback.reason, c.paybackReason);
  }
  if (!c.simplePayback) {
    EXPECT_EQ(f.simplePayback.reason, c.paybackReason);
  }
  // The rate of return is missing in the immediate cases too: with nothing left to recover there
  // is no rate at which the flows balance, so its reason differs from that of the paybacks.
  EXPECT_FALSE(f.irrPercent.value);
  EXPECT_EQ(f.irrPercent.reason, c.irrReason);
  // The present value must remain an ordinary number even when the other figures do not exist.
  EXPECT_TRUE(std::isfinite(f.npv));
  // Without a net saving no payback comes after the lifetime either.
  if (c.saving <= 0) {
    EXPECT_FALSE(f.simplePayback.beyondLifetime);
    // A payback that cannot come at all is kept apart from one that comes too late: the first
    // fills the never text, the second the beyondLifetime value.
    EXPECT_EQ(f.simplePayback.never, kNoNetSaving);
    EXPECT_EQ(f.discountedPayback.never, kNoNetSaving);
  }
}

// Values follow the field order of MoneyCase. The lambda turns the name into part of the test's
// name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WhenThereIsNoNumber,
    ::testing::Values(
        // Nothing saved, nothing spent on the fans: S = 0.
        MoneyCase{"zero_saving", 0, 0, 0, 100000, 0, std::nullopt, std::nullopt,
                  std::string(kNoPayback), std::string(kNoPayback)},
        // Only the fans' cost: S = -6132.
        MoneyCase{"negative_saving", 0, 0, 0.1, 100000, -6132, std::nullopt, std::nullopt,
                  std::string(kNoPayback), std::string(kNoPayback)},
        // Money lost every year never comes back, though nothing was invested: S = -6132, I0 <= 0.
        MoneyCase{"negative_saving_without_investment", 0, 0, 0.1, 0, -6132, std::nullopt,
                  std::nullopt, std::string(kNoPayback), std::string(kNoPayback)},
        // The chiller saving pays for the whole section: I0 = -3104.95, payback at once.
        MoneyCase{"investment_below_chiller_saving", 0.033, 0.033, 0.1, 20000, kSaving, 0.0, 0.0,
                  "", std::string(kIrrUndefinedImmediate)},
        MoneyCase{"no_investment", 0.033, 0.033, 0.1, 0, kSaving, 0.0, 0.0, "",
                  std::string(kIrrUndefinedImmediate)}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AnnualBalance, AnInvestmentNotPaidBackWithinTheLifetimeSaysSo) {
  // I0 / S = 19.48 years against a lifetime of 15.
  const AnnualFigures f = FiguresOf(kCold, kHeat, Investment(1e6));
  // A payback later than the lifetime is withheld from value, which keeps its usual reason text,
  // and is given in beyondLifetime instead.
  EXPECT_FALSE(f.simplePayback.value);
  EXPECT_EQ(f.simplePayback.reason, kNoPayback);
  ASSERT_TRUE(f.simplePayback.beyondLifetime);
  EXPECT_NEAR(*f.simplePayback.beyondLifetime, (1e6 - kChillerSaving) / kSaving, 1e-9);
  EXPECT_FALSE(f.discountedPayback.value);
  // The discounted flows, followed past the lifetime, cover I0 within the year found.
  ASSERT_TRUE(f.discountedPayback.beyondLifetime);
  const double beyond = *f.discountedPayback.beyondLifetime;
  EXPECT_GT(beyond, 15.0);
  // Recomputes the present value for a whole number of years at the default rates. It must still
  // be negative at the year below the payback found and no longer negative at the year above,
  // which brackets the result without a second hand-made figure.
  const auto npvAfter = [&f](double years) {
    return NetPresentValue(f.netInvestment, f.savingPerYear, 0.06, 0.03, static_cast<int>(years));
  };
  EXPECT_LT(npvAfter(std::floor(beyond)), 0.0);
  EXPECT_GE(npvAfter(std::ceil(beyond)), 0.0);
  ASSERT_TRUE(f.irrPercent.value);  // still a rate, below the discount rate
  // The present value at the 6 % discount rate is negative, so the rate that brings it to zero has
  // to be lower.
  EXPECT_LT(*f.irrPercent.value, 6.0);
  EXPECT_LT(f.npv, 0);
}

struct SeasonSwitchCase {
  const char* name;
  bool cold, heat;
  double saving, chillerSaving, energy;
};

class SeasonSwitches : public ::testing::TestWithParam<SeasonSwitchCase> {};

// The fans' cost stays whichever seasons are on: summer alone gives 21348.9738 - 6132 =
// 15216.9738, winter alone 34934.6844 - 6132 = 28802.6844, and neither leaves -6132. Without the
// summer the chiller saving goes as well, and the net investment is the full 100000.
TEST_P(SeasonSwitches, ASwitchedOffSeasonCountsAsZero) {
  const SeasonSwitchCase& c = GetParam();
  AnnualInputs inputs = Investment(100000);
  inputs.coldSeason = c.cold;
  inputs.heatSeason = c.heat;
  const AnnualFigures f = FiguresOf(kCold, kHeat, inputs);
  EXPECT_NEAR(f.savingPerYear, c.saving, 1e-8);
  EXPECT_NEAR(f.chillerSaving, c.chillerSaving, 1e-8);
  EXPECT_NEAR(f.netInvestment, 100000 - c.chillerSaving, 1e-8);
  EXPECT_NEAR(f.energyKwh, c.energy, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeasonSwitches,
                         ::testing::Values(SeasonSwitchCase{"summer_only", true, false, 15216.9738,
                                                            kChillerSaving, 646938.6},
                                           SeasonSwitchCase{"winter_only", false, true, 28802.6844,
                                                            0, 1058626.8},
                                           SeasonSwitchCase{"neither", false, false, -6132, 0, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(AnnualBalance, ASeasonFailingItsCheckGivesNoFiguresUnlessSwitchedOff) {
  SeasonInputs cold = kCold;
  cold[kTZewSlot] = 20;  // outdoor air cooler than the exhaust air in summer
  AnnualOutcome outcome = ComputeAnnual(cold, kHeat, Investment(1000), kScreenNumbers);
  EXPECT_FALSE(outcome.figures);
  // The season's own message is passed on with the season's name in front, so the user knows which
  // inputs to correct.
  EXPECT_EQ(outcome.problem, "Lato: T wew - za wysokie");

  AnnualInputs inputs = Investment(1000);
  // The faulty summer inputs stay as they are; a season switched off is not checked, so they no
  // longer block the result.
  inputs.coldSeason = false;
  outcome = ComputeAnnual(cold, kHeat, inputs, kScreenNumbers);
  EXPECT_TRUE(outcome.figures);
}

TEST(AnnualBalance, TheHeatSeasonsFanInputsStandForBothSeasons) {
  SeasonInputs cold = kCold;
  cold[kN1Slot] = 30;  // the summer's own fan powers would fail its check
  cold[kN2Slot] = 20;
  cold[kE2Slot] = 5;
  const AnnualFigures f = FiguresOf(cold, kHeat, Investment(1000));
  // The result equals the plain worked example, so none of the three summer values above had any
  // influence.
  EXPECT_NEAR(f.savingPerYear, kSaving, 1e-8);

  SeasonInputs heat = kHeat;
  heat[kN2Slot] = 15;  // N2 = N1
  const AnnualOutcome outcome = ComputeAnnual(kCold, heat, Investment(1000), kScreenNumbers);
  // The fault was put into the heat season but is reported under summer, because the heat season's
  // fan values are carried over to the cold one and the message found there is the one returned.
  EXPECT_EQ(outcome.problem, "Lato: Popraw moce");
}

struct BadInputCase {
  const char* name;
  AnnualInputs inputs;
  std::string problem;
};

// Builds inputs that differ from the defaults by one change, so a refusal can be traced to that
// field. A lambda without captures converts to the plain function pointer, which lets the table
// hold the change inline.
AnnualInputs With(void (*change)(AnnualInputs&)) {
  AnnualInputs inputs;
  change(inputs);
  return inputs;
}

class BadAnnualInputs : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadAnnualInputs, GiveAProblemTextAndNoFigures) {
  const AnnualOutcome outcome = ComputeAnnual(kCold, kHeat, GetParam().inputs, kScreenNumbers);
  EXPECT_FALSE(outcome.figures);
  EXPECT_EQ(outcome.problem, GetParam().problem);
}

// The years are probed just outside 1 to 100. NaN makes every ordered comparison false, so a check
// that only asks whether a value is too low or too high would let it through. Infinity is not
// below zero, so the investment needs a test for being finite as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAnnualInputs,
    ::testing::Values(
        BadInputCase{"no_years", With([](AnnualInputs& i) { i.years = 0; }),
                     "Okres eksploatacji musi być liczbą całkowitą od 1 do 100"},
        BadInputCase{"too_many_years", With([](AnnualInputs& i) { i.years = 101; }),
                     "Okres eksploatacji musi być liczbą całkowitą od 1 do 100"},
        BadInputCase{"rate_of_minus_100", With([](AnnualInputs& i) { i.ratePercent = -100; }),
                     "Stopa dyskontowa musi być liczbą od -99 do 1000 (%)"},
        BadInputCase{"nan_escalation",
                     With([](AnnualInputs& i) { i.escalationPercent = std::nan(""); }),
                     "Wzrost cen energii musi być liczbą od -99 do 1000 (%)"},
        BadInputCase{"zero_eer", With([](AnnualInputs& i) { i.coolingEer = 0; }),
                     "EER musi być liczbą większą od 0"},
        BadInputCase{"negative_heat_emission", With([](AnnualInputs& i) { i.heatEmission = -0.1; }),
                     "Wskaźnik emisji ciepła musi być liczbą nie mniejszą od 0"},
        BadInputCase{"infinite_investment", With([](AnnualInputs& i) { i.investment = HUGE_VAL; }),
                     "Nakład inwestycyjny musi być liczbą nie mniejszą od 0"},
        BadInputCase{"negative_investment", With([](AnnualInputs& i) { i.investment = -5; }),
                     "Nakład inwestycyjny musi być liczbą nie mniejszą od 0"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AnnualBalance, DiscountedFlowsThatNeverCoverTheInvestmentSayNever) {
  // S / (r - g) = 50151.66 / 0.03 = 1.67 million at most, whatever the years.
  const AnnualFigures f = FiguresOf(kCold, kHeat, Investment(5e6));
  // The simple payback still exists, 4976895.05 / 50151.6582 or about 99 years, because it ignores
  // discounting. The two paybacks can therefore differ in kind, one late and the other never.
  EXPECT_TRUE(f.simplePayback.beyondLifetime);
  EXPECT_FALSE(f.discountedPayback.beyondLifetime);
  EXPECT_EQ(f.discountedPayback.never, kFlowsNeverCover);
}

// Each value is finite by itself, but their product of 1e600 is past the largest double, about
// 1.8e308. The refusal therefore comes from the result and not from the range of a single input.
TEST(AnnualBalance, HugeInputsGiveAProblemInsteadOfInfinity) {
  SeasonInputs heat = kHeat;
  heat[kVSlot] = 1e300;  // air flow
  heat[kGSlot] = 1e300;  // density
  const AnnualOutcome outcome = ComputeAnnual(kCold, heat, Investment(1000), kScreenNumbers);
  EXPECT_FALSE(outcome.figures);
  EXPECT_EQ(outcome.problem, "Wynik poza zakresem liczb");
}

// The rate comes back in percent while the escalation goes in as a fraction. That is why the last
// check divides the rate by 100 before passing it to NetPresentValue, whose value at that rate
// must be zero.
TEST(InternalRateOfReturn, IsFoundWithinAMillionthOfAPercent) {
  // One year: I0 (1 + x) = S.
  ASSERT_TRUE(InternalRateOfReturn(100, 125, 0, 1).value);
  EXPECT_NEAR(*InternalRateOfReturn(100, 125, 0, 1).value, 25.0, 1e-6);
  // Two years: 60 / (1 + x) + 60 / (1 + x)^2 = 100.
  EXPECT_NEAR(*InternalRateOfReturn(100, 60, 0, 2).value, 13.0662386291807, 1e-6);
  // A loss: 50 back for 100.
  EXPECT_NEAR(*InternalRateOfReturn(100, 50, 0, 1).value, -50.0, 1e-6);
  // At the rate found the value is zero.
  const double irr = *InternalRateOfReturn(76895.05, kSaving, 0.03, 15).value;
  EXPECT_NEAR(NetPresentValue(76895.05, kSaving, irr / 100, 0.03, 15), 0.0, 1e-6);
}

TEST(InternalRateOfReturn, OutsideTheSolversBracketSaysSo) {
  // One unit back on 1000 after a year is a rate of -99.9 %, lower than the solver searches.
  EXPECT_EQ(InternalRateOfReturn(1000, 1, 0, 1).reason, kIrrBelowRange);
  // Here the saving is 1e18 times the investment, far above the range searched.
  EXPECT_EQ(InternalRateOfReturn(1e-9, 1e9, 0, 1).reason, kIrrAboveRange);
}

TEST(DesignChecks, EcodesignMinimumDependsOnTheExchangerKind) {
  struct Case {
    double efficiency;
    ExchangerKind kind;
    bool passed;
  };
  // The pairs close in on each limit: for AirToAir 73 passes and 70 does not, while for
  // RunAroundCoil 70 passes and 67.9 does not. The same 70 thus gives both answers, depending on
  // the kind alone.
  for (const Case c :
       {Case{76, ExchangerKind::AirToAir, true}, Case{73, ExchangerKind::AirToAir, true},
        Case{70, ExchangerKind::AirToAir, false}, Case{70, ExchangerKind::RunAroundCoil, true},
        Case{67.9, ExchangerKind::RunAroundCoil, false}}) {
    SeasonInputs cold = kCold;
    SeasonInputs heat = kHeat;
    // Both seasons get the value, since the lower of the two decides.
    cold[kNtSlot] = heat[kNtSlot] = c.efficiency;
    AnnualInputs inputs;
    inputs.exchanger = c.kind;
    const AnnualFigures f = FiguresOf(cold, heat, inputs);
    EXPECT_EQ(f.ecodesignPassed, c.passed) << c.efficiency;
  }
}

TEST(DesignChecks, TheLowerSeasonEfficiencyIsChecked) {
  SeasonInputs cold = kCold;
  cold[kNtSlot] = 60;
  // The heat season keeps its 76, which would pass, so the 60 of the cold season must be what
  // fails. Once summer is switched off below, its efficiency no longer counts.
  EXPECT_FALSE(FiguresOf(cold, kHeat, {}).ecodesignPassed);
  AnnualInputs winterOnly;
  winterOnly.coldSeason = false;
  EXPECT_TRUE(FiguresOf(cold, kHeat, winterOnly).ecodesignPassed);
}

TEST(DesignChecks, AddedSpecificFanPowerIsShownWithItsValue) {
  AnnualFigures f = FiguresOf(kCold, kHeat, {});
  ASSERT_TRUE(f.addedSfp.value);
  EXPECT_NEAR(*f.addedSfp.value, 1527.27272727273, 1e-9);  // 7 kW over 4.583 m^3/s
  EXPECT_FALSE(f.sfpPassed);

  SeasonInputs heat = kHeat;
  // Changing the heat season is enough, since its fan inputs stand for both seasons.
  heat[kN2Slot] = 16;  // 1 kW more over 4.583 m^3/s: 218 W/(m^3/s)
  f = FiguresOf(kCold, heat, {});
  EXPECT_TRUE(f.sfpPassed);

  // A zero flow would mean dividing by zero, so the figure is left out with a reason. The cold
  // season keeps its flow, which shows that the heat season's is the one used.
  heat[kVSlot] = 0;
  f = FiguresOf(kCold, heat, {});
  EXPECT_FALSE(f.addedSfp.value);
  EXPECT_EQ(f.addedSfp.reason, kNoAirFlow);
}

TEST(Sensitivity, EachInputMovesTheSavingAsTheFormulasSay) {
  const AnnualInputs inputs = Investment(100000);
  const AnnualFigures base = FiguresOf(kCold, kHeat, inputs);
  // Rows are prices, efficiency, hours and investment, in that order; columns are -20, -10, +10
  // and +20 %. So table[1][0] is the efficiency lowered by 20 %.
  const SensitivityTable table = ComputeSensitivity(kCold, kHeat, inputs);
  const double i0 = base.netInvestment;
  // Repeats the default rates and lifetime as plain numbers, so each expected cell depends only on
  // the saving and the net investment passed in.
  const auto npvFor = [&](double saving, double netInvestment) {
    return NetPresentValue(netInvestment, saving, 0.06, 0.03, 15);
  };
  // Prices scale C1 and C2 alike: S +20 %.
  EXPECT_NEAR(*table[0][3].npv, npvFor(kSaving * 1.2, i0), 1e-6);
  EXPECT_NEAR(*table[0][3].simplePayback.value, i0 / (kSaving * 1.2), 1e-12);
  // Efficiency scales the recovered energy and the chiller saving, not the fans' cost.
  const double c1 = 21348.9738 + 34934.6844;
  // The saving becomes 56283.6582 * 0.8 - 6132 = 38894.93. The chiller saving falls to 18483.96,
  // so the net investment rises to 81516.04.
  EXPECT_NEAR(*table[1][0].npv, npvFor(c1 * 0.8 - 6132, 100000 - kChillerSaving * 0.8), 1e-6);
  // Hours scale the season energies and the fans' yearly hours, not the chiller saving.
  EXPECT_NEAR(*table[2][2].npv, npvFor(kSaving * 1.1, i0), 1e-6);
  // Investment -10 %.
  EXPECT_NEAR(*table[3][1].npv, npvFor(kSaving, 90000 - kChillerSaving), 1e-6);
}

}  // namespace
}  // namespace zarvik
