// The decimals a slot's figures are written with, from a table of decimals per slot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "SettingsStore.h"

namespace zarvik {

// The decimals a figure can be shown with (what the settings dialog offers), and those of a slot
// whose entry lies outside them.
inline constexpr int kMinShownDecimals = 0;
inline constexpr int kMaxShownDecimals = 9;
inline constexpr int kFallbackDecimals = 2;

// The slot's entry in `table` (the settings' or a case's), or kFallbackDecimals when the entry is
// outside kMinShownDecimals..kMaxShownDecimals.
inline int ShownDecimals(const PrecisionTable& table, int slot) {
  const std::int32_t decimals = table.at(static_cast<std::size_t>(slot));
  return decimals >= kMinShownDecimals && decimals <= kMaxShownDecimals ? decimals
                                                                        : kFallbackDecimals;
}

}  // namespace zarvik
