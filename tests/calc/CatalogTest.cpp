// The slot catalogue: one row per slot, consistent with the classes and the settings keys.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "Catalog.h"

namespace zarvik {
namespace {

TEST(SlotCatalog, GivesEachSlotAFreshObjectOfItsClassInTheBaseUnit) {
  // Indexed by slot number, with an empty filler at 0 because the slots start at 1.
  const char* baseUnits[] = {"",   "°C", "°C", "m^3/h", "kg/m^3", "kJ/kg", "kJ/kg", "%",
                             "h",  "h",  "kW", "kW",    "PLN",    "PLN",   "PLN",   "kW",
                             "°C", "kW", "kW", "kWh",   "PLN",    "PLN",   "PLN",   "PLN"};
  for (int n = kFirstInputSlot; n <= kLastSlot; ++n) {
    auto a = Slot(n).create();
    auto b = Slot(n).create();
    // Two calls must give two objects. A shared one would let one set of slots change the values
    // of another.
    ASSERT_NE(a.get(), b.get());
    EXPECT_EQ(a->UnitIndex, 0);
    EXPECT_EQ(a->BaseValue, 0.0);
    EXPECT_EQ(a->UnitName(), baseUnits[n]) << "slot " << n;
  }
}

TEST(SlotCatalog, HasInputsOneToFourteenAndResultsAfter) {
  for (int n = kFirstInputSlot; n <= kLastSlot; ++n) {
    EXPECT_EQ(Slot(n).role == SlotRole::Input, IsInputSlot(n)) << n;
    // Only inputs have a unit box of their own; results take their unit from the inputs.
    EXPECT_EQ(Slot(n).unitBoxName.empty(), !IsInputSlot(n)) << n;
  }
}

TEST(SlotCatalog, KeysAndControlNamesAreUnique) {
  std::set<std::string_view> keys;
  // Labels and value controls share one set, so a label may not have the name of a value control
  // either.
  std::set<std::string_view> names;
  for (int n = kFirstInputSlot; n <= kLastSlot; ++n) {
    EXPECT_TRUE(keys.insert(Slot(n).key).second) << Slot(n).key;
    EXPECT_TRUE(names.insert(Slot(n).labelName).second) << Slot(n).labelName;
    EXPECT_TRUE(names.insert(Slot(n).valueControlName).second) << Slot(n).valueControlName;
  }
}

// A name that points at the wrong row would make every reader of that slot read its neighbour.
TEST(SlotCatalog, EachSlotNameReachesTheRowOfItsKey) {
  struct Named {
    int slot;
    std::string_view key;
  };
  // Ties each constant to its row by the key, which doesn't depend on the row's position. Moving a
  // row without its constant fails here.
  const Named names[] = {
      {kTWewSlot, "TWew"}, {kTZewSlot, "TZew"}, {kVSlot, "V"},   {kGSlot, "G"},
      {kIZewSlot, "IZew"}, {kINawSlot, "INaw"}, {kNtSlot, "Nt"}, {kX1Slot, "X1"},
      {kX2Slot, "X2"},     {kN1Slot, "N1"},     {kN2Slot, "N2"}, {kE1Slot, "E1"},
      {kE2Slot, "E2"},     {kE3Slot, "E3"},     {kQSlot, "Q"},   {kTOdzSlot, "TOdz"},
      {kQwSlot, "Qw"},     {kQrSlot, "Qr"},     {kESlot, "E"},   {kC1Slot, "C1"},
      {kC2Slot, "C2"},     {kCrSlot, "Cr"},     {kC3Slot, "C3"}};
  std::set<int> seen;
  for (const Named& named : names) {
    EXPECT_EQ(Slot(named.slot).key, named.key) << named.slot;
    // insert reports false for a number already present, which catches two constants with the same
    // slot.
    EXPECT_TRUE(seen.insert(named.slot).second) << named.key << " shares a slot";
  }
}

TEST(SlotCatalog, OnlyTheE1EditIsWithoutChangeHandling) {
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    // E1 is the single input whose edit has no change handling. The test fixes that exception, so
    // adding handling there, or dropping it from another input, fails.
    EXPECT_EQ(Slot(n).changeHandled, n != kE1Slot) << n;
  }
}

TEST(SlotCatalog, SlotsFourteenAndTwentyThreeHaveNoHint) {
  for (int n = kFirstInputSlot; n <= kLastSlot; ++n) {
    // Checks both directions: these two slots must have no hint, and every other slot must have
    // one.
    EXPECT_EQ(Slot(n).hint.empty(), n == kE3Slot || n == kC3Slot) << n;
  }
}

}  // namespace
}  // namespace zarvik
