// The decimals a slot's figures are written with, from a table of decimals per slot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "SettingsStore.h"

namespace zarvik {

// The slot's entry in `table` (the settings' or a case's), or 2 when the entry is outside 0..9.
inline int ShownDecimals(const PrecisionTable& table, int slot) {
  const std::int32_t decimals = table.at(static_cast<std::size_t>(slot));
  return decimals >= 0 && decimals <= 9 ? decimals : 2;
}

}  // namespace zarvik
