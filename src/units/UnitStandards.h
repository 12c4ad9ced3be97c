// The ISO and IP unit catalogues of the fourteen input slots and the mapping of drop-down items.
#pragma once

#include <array>
#include <string_view>

#include "SlotNumbers.h"

namespace zarvik {

enum class UnitStandard { ISO = 0, IP = 1 };

// UnitMasks[slot][standard]: character k is '1' when unit index k is offered. Slots 1..14.
extern const std::array<std::array<std::string_view, 2>, kLastInputSlot + 1> UnitMasks;

// 0-based position of the (n+1)-th occurrence of ch in text, or -1.
int FindNthChar(std::string_view text, char ch, int n);

// Unit index that drop-down item `item` of `slot` stands for under `standard`, or -1.
int UnitIndexForItem(int slot, int item, UnitStandard standard);

// Item selected after a refill: item 2 ("°F") for the temperatures under IP, item 0 otherwise.
int DefaultItem(int slot, UnitStandard standard);

// The other member of the slot's coupled pair (1-2, 5-6, 8-9, 10-11), or 0 for a stand-alone slot.
int CoupledPartner(int slot);

}  // namespace zarvik
