// Unit catalogues of the ISO and IP standards: masks, item mapping, default items, coupled pairs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Catalog.h"
#include "UnitStandards.h"

namespace zarvik {
namespace {

// Both n and expected count from zero: n picks which '1' to find, and expected is its position in
// text, or -1 when there is no such '1'.
struct NthCase {
  std::string text;
  int n;
  int expected;
};

class FindNthCharOfOne : public ::testing::TestWithParam<NthCase> {};

TEST_P(FindNthCharOfOne, FindsTheNthOccurrenceOrMinusOne) {
  EXPECT_EQ(FindNthChar(GetParam().text, '1', GetParam().n), GetParam().expected);
}

// In "0000111" the ones sit at positions 4, 5 and 6, so n = 2 gives 6. "101" has only two ones, so
// n = 2 gives -1, and a negative n gives -1 even when ones are present.
INSTANTIATE_TEST_SUITE_P(Examples, FindNthCharOfOne,
                         ::testing::Values(NthCase{"1010", 1, 2}, NthCase{"0101", 0, 1},
                                           NthCase{"101", 2, -1}, NthCase{"111", -1, -1},
                                           NthCase{"", 0, -1}, NthCase{"0000111", 2, 6},
                                           NthCase{"000", 0, -1}));

// Rebuilds the list of units offered for a slot by asking for items 0, 1, 2 and so on, and reading
// each name from a unit object set to the returned index.
std::vector<std::string> ItemNames(int slot, UnitStandard standard) {
  std::vector<std::string> names;
  auto q = Slot(slot).create();
  for (int item = 0;; ++item) {
    const int unit = UnitIndexForItem(slot, item, standard);
    // A negative index is the only way out of this loop, so UnitIndexForItem must return one for
    // the first item past the list.
    if (unit < 0) break;
    q->UnitIndex = unit;
    names.emplace_back(q->UnitName());
  }
  return names;
}

using Names = std::vector<std::string>;

struct OfferCase {
  int slot;
  Names iso;
  Names ip;
};

class OfferedUnits : public ::testing::TestWithParam<OfferCase> {};

TEST_P(OfferedUnits, ListTheUnitsOfEachStandardInIndexOrder) {
  EXPECT_EQ(ItemNames(GetParam().slot, UnitStandard::ISO), GetParam().iso);
  EXPECT_EQ(ItemNames(GetParam().slot, UnitStandard::IP), GetParam().ip);
}

const Names kTemperatureIso{"°C", "°K", "°F"};
// °F is item 2 here, not item 0, which is why the default under IP needs an exception for
// temperatures.
const Names kTemperatureIp{"°C", "°K", "°F", "°Ran", "°Re"};
const Names kEnthalpyIso{"kJ/kg", "kcal/kg"};
const Names kEnthalpyIp{"kJ/kg", "BTU/lb", "kcal/kg"};
const Names kTime{"h", "min", "s"};
const Names kPowerIso{"kW", "kcal/h", "W", "HP", "cal/s", "Mcal/h"};
// HP appears in both power lists but at different items: 3 under ISO and 1 under IP. An item
// number therefore means nothing without its standard.
const Names kPowerIp{"BTU/h", "HP", "KM", "Ton (Refrig.)"};
const Names kMoney{"PLN", "EUR", "$"};

INSTANTIATE_TEST_SUITE_P(
    AllInputs, OfferedUnits,
    ::testing::Values(
        OfferCase{1, kTemperatureIso, kTemperatureIp},
        OfferCase{2, kTemperatureIso, kTemperatureIp},
        OfferCase{3, {"m^3/h", "m^3/s", "cm^3/s", "m^3/min"}, {"ft^3/h", "ft^3/min", "ft^3/s"}},
        OfferCase{4, {"kg/m^3", "g/cm^3"}, {"lb/ft^3", "lb/in^3"}},
        OfferCase{5, kEnthalpyIso, kEnthalpyIp}, OfferCase{6, kEnthalpyIso, kEnthalpyIp},
        OfferCase{7, {"%"}, {"%"}}, OfferCase{8, kTime, kTime}, OfferCase{9, kTime, kTime},
        OfferCase{10, kPowerIso, kPowerIp}, OfferCase{11, kPowerIso, kPowerIp},
        OfferCase{12, kMoney, kMoney}, OfferCase{13, kMoney, kMoney},
        OfferCase{14, kMoney, kMoney}));

TEST(UnitMasks, HaveOneCharacterPerUnitOfTheSlotsClass) {
  for (int slot = kFirstInputSlot; slot <= kLastInputSlot; ++slot) {
    const auto units = static_cast<std::size_t>(Slot(slot).create()->UnitCount());
    // UnitMasks is indexed by the slot number itself, with no shift by one.
    for (auto mask : UnitMasks[static_cast<std::size_t>(slot)]) {
      EXPECT_EQ(mask.size(), units) << "slot " << slot;
    }
  }
}

// The two standards interleave for density: ISO items 0 and 1 land on unit indices 0 and 2, IP
// items on 1 and 3.
TEST(UnitIndexForItem, MapsDensityItemsToTheirUnitIndices) {
  EXPECT_EQ(UnitIndexForItem(4, 0, UnitStandard::ISO), 0);
  EXPECT_EQ(UnitIndexForItem(4, 1, UnitStandard::ISO), 2);
  EXPECT_EQ(UnitIndexForItem(4, 0, UnitStandard::IP), 1);
  EXPECT_EQ(UnitIndexForItem(4, 1, UnitStandard::IP), 3);
  EXPECT_EQ(UnitIndexForItem(10, 1, UnitStandard::IP), 4) << "item 1 of N1 under IP is HP";
}

TEST(UnitIndexForItem, GivesMinusOneForNoSelectionOrAnItemPastTheList) {
  EXPECT_EQ(UnitIndexForItem(4, -1, UnitStandard::ISO), -1);
  // Slot 4 offers two units per standard, so item 2 is the first one past the end; slot 7 offers
  // only "%", so there it is item 1.
  EXPECT_EQ(UnitIndexForItem(4, 2, UnitStandard::ISO), -1);
  EXPECT_EQ(UnitIndexForItem(7, 1, UnitStandard::IP), -1);
}

TEST(DefaultUnits, AreTheFirstItemExceptFahrenheitForTemperaturesUnderIp) {
  const Names iso{"°C", "°C", "m^3/h", "kg/m^3", "kJ/kg", "kJ/kg", "%",
                  "h",  "h",  "kW",    "kW",     "PLN",   "PLN",   "PLN"};
  const Names ip{"°F", "°F", "ft^3/h", "lb/ft^3", "kJ/kg", "kJ/kg", "%",
                 "h",  "h",  "BTU/h",  "BTU/h",   "PLN",   "PLN",   "PLN"};
  for (auto [standard, expected] :
       {std::pair{UnitStandard::ISO, iso}, std::pair{UnitStandard::IP, ip}}) {
    for (int slot = kFirstInputSlot; slot <= kLastInputSlot; ++slot) {
      auto q = Slot(slot).create();
      // DefaultItem gives a position in the standard's list, which must be mapped to a unit index
      // before use. For slot 1 under IP, item 2 leads to °F.
      q->UnitIndex = UnitIndexForItem(slot, DefaultItem(slot, standard), standard);
      // The expected names start at slot 1, hence the shift. Raising kLastInputSlot requires
      // another entry in both lists, or this reads past their end.
      EXPECT_EQ(q->UnitName(), expected[static_cast<std::size_t>(slot - 1)]) << "slot " << slot;
    }
  }
}

TEST(CoupledPairs, AreSymmetricAndShareTheirMasks) {
  const std::vector<std::pair<int, int>> pairs{{1, 2}, {5, 6}, {8, 9}, {10, 11}};
  for (auto [a, b] : pairs) {
    EXPECT_EQ(CoupledPartner(a), b);
    EXPECT_EQ(CoupledPartner(b), a);
    // With equal masks, both partners offer the same choices under either standard.
    EXPECT_EQ(UnitMasks[static_cast<std::size_t>(a)], UnitMasks[static_cast<std::size_t>(b)]);
  }
  // Zero means no partner. Slots 12 to 14 offer the same currencies, yet each stays independent.
  for (int alone : {3, 4, 7, 12, 13, 14}) EXPECT_EQ(CoupledPartner(alone), 0) << alone;
}

}  // namespace
}  // namespace zarvik
