// The numbers of the 23 quantity slots, each named by its key: the one numbering every
// slot-indexed table follows, from the units each input offers (UnitStandards) to the slot
// catalogue (Catalog in the calculation library), which describes each slot and is the way in for
// everything above the units.
#pragma once

namespace zarvik {

inline constexpr int kFirstInputSlot = 1;
inline constexpr int kLastInputSlot = 14;
inline constexpr int kFirstResultSlot = 15;
inline constexpr int kLastSlot = 23;
inline constexpr int kSlotCount = 23;

// Each slot by its key, in the catalogue's order: the inputs, then the results.
inline constexpr int kTWewSlot = 1;
inline constexpr int kTZewSlot = 2;
inline constexpr int kVSlot = 3;
inline constexpr int kGSlot = 4;
inline constexpr int kIZewSlot = 5;
inline constexpr int kINawSlot = 6;
inline constexpr int kNtSlot = 7;
inline constexpr int kX1Slot = 8;
inline constexpr int kX2Slot = 9;
inline constexpr int kN1Slot = 10;
inline constexpr int kN2Slot = 11;
inline constexpr int kE1Slot = 12;
inline constexpr int kE2Slot = 13;
inline constexpr int kE3Slot = 14;
inline constexpr int kQSlot = 15;
inline constexpr int kTOdzSlot = 16;
inline constexpr int kQwSlot = 17;
inline constexpr int kQrSlot = 18;
inline constexpr int kESlot = 19;
inline constexpr int kC1Slot = 20;
inline constexpr int kC2Slot = 21;
inline constexpr int kCrSlot = 22;
inline constexpr int kC3Slot = 23;

}  // namespace zarvik
