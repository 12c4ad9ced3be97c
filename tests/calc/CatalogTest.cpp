// The slot catalogue: one row per slot, consistent with the classes and the settings keys.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Catalog.h"

namespace zarvik {
namespace {

TEST(SlotCatalog, GivesEachSlotAFreshObjectOfItsClassInTheBaseUnit) {
  const char* baseUnits[] = {"",   "°C", "°C", "m^3/h", "kg/m^3", "kJ/kg", "kJ/kg", "%",
                             "h",  "h",  "kW", "kW",    "PLN",    "PLN",   "PLN",   "kW",
                             "°C", "kW", "kW", "kWh",   "PLN",    "PLN",   "PLN",   "PLN"};
  for (int n = 1; n <= kLastSlot; ++n) {
    auto a = Slot(n).create();
    auto b = Slot(n).create();
    ASSERT_NE(a.get(), b.get());
    EXPECT_EQ(a->UnitIndex, 0);
    EXPECT_EQ(a->BaseValue, 0.0);
    EXPECT_EQ(a->UnitName(), baseUnits[n]) << "slot " << n;
  }
}

TEST(SlotCatalog, HasInputsOneToFourteenAndResultsAfter) {
  for (int n = 1; n <= kLastSlot; ++n) {
    EXPECT_EQ(Slot(n).role == SlotRole::Input, IsInputSlot(n)) << n;
    EXPECT_EQ(Slot(n).unitBoxName.empty(), !IsInputSlot(n)) << n;
  }
}

TEST(SlotCatalog, KeysAndControlNamesAreUnique) {
  std::set<std::string_view> keys;
  std::set<std::string_view> names;
  for (int n = 1; n <= kLastSlot; ++n) {
    EXPECT_TRUE(keys.insert(Slot(n).key).second) << Slot(n).key;
    EXPECT_TRUE(names.insert(Slot(n).labelName).second) << Slot(n).labelName;
    EXPECT_TRUE(names.insert(Slot(n).valueControlName).second) << Slot(n).valueControlName;
  }
}

TEST(SlotCatalog, OnlyTheE1EditIsWithoutChangeHandling) {
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    EXPECT_EQ(Slot(n).changeHandled, n != 12) << n;
  }
}

TEST(SlotCatalog, SlotsFourteenAndTwentyThreeHaveNoHint) {
  for (int n = 1; n <= kLastSlot; ++n) {
    EXPECT_EQ(Slot(n).hint.empty(), n == 14 || n == 23) << n;
  }
}

}  // namespace
}  // namespace zarvik
