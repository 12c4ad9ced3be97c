// The units each input slot offers under ISO and IP, and the mapping of drop-down items to units.
#include "UnitStandards.h"

#include <cstddef>

#include "SlotNumbers.h"

namespace zarvik {

const std::array<std::array<std::string_view, 2>, kLastInputSlot + 1> UnitMasks{{
    {"", ""},                    // no slot 0
    {"11100", "11111"},          // 1 TWew: temperature
    {"11100", "11111"},          // 2 TZew
    {"1111000", "0000111"},      // 3 V: air flow
    {"1010", "0101"},            // 4 G: density
    {"101", "111"},              // 5 IZew: enthalpy
    {"101", "111"},              // 6 INaw
    {"1", "1"},                  // 7 Nt: percentage
    {"111", "111"},              // 8 X1: time
    {"111", "111"},              // 9 X2
    {"101110110", "010011001"},  // 10 N1: power
    {"101110110", "010011001"},  // 11 N2
    {"111", "111"},              // 12 E1: money
    {"111", "111"},              // 13 E2
    {"111", "111"},              // 14 E3
}};

int FindNthChar(std::string_view text, char ch, int n) {
  for (std::size_t position = 0; position < text.size(); ++position) {
    if (text[position] != ch) continue;
    if (n == 0) return static_cast<int>(position);
    if (n < 0) return -1;
    --n;
  }
  return -1;
}

int UnitIndexForItem(int slot, int item, UnitStandard standard) {
  if (slot < kFirstInputSlot || slot >= static_cast<int>(UnitMasks.size())) return -1;
  const auto& masks = UnitMasks[static_cast<std::size_t>(slot)];
  return FindNthChar(masks[static_cast<std::size_t>(standard)], '1', item);
}

int DefaultItem(int slot, UnitStandard standard) {
  return standard == UnitStandard::IP && (slot == kTWewSlot || slot == kTZewSlot) ? 2 : 0;
}

int CoupledPartner(int slot) {
  switch (slot) {
    case kTWewSlot: return kTZewSlot;
    case kTZewSlot: return kTWewSlot;
    case kIZewSlot: return kINawSlot;
    case kINawSlot: return kIZewSlot;
    case kX1Slot: return kX2Slot;
    case kX2Slot: return kX1Slot;
    case kN1Slot: return kN2Slot;
    case kN2Slot: return kN1Slot;
    default: return 0;
  }
}

}  // namespace zarvik
