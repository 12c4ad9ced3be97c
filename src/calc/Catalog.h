// The catalogue of the 23 quantity slots: every other slot-indexed table follows its numbering,
// and every slot is named by its constant of SlotNumbers.h (kTWewSlot ... kC3Slot).
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "SlotNumbers.h"
#include "uMetricUnits.h"

namespace zarvik {

enum class SlotRole { Input, Result };

// Builds a fresh quantity object of the slot's class (UnitIndex 0, BaseValue 0).
using MetricFactory = std::unique_ptr<TMetricClass> (*)();

struct SlotInfo {
  std::string_view key;  // settings key stem: "TWew", "V", ...
  MetricFactory create;  // the slot's quantity class
  SlotRole role;
  std::string_view caption;           // input label caption, or the result's caption label
  std::string_view hint;              // tooltip; empty when the slot has none
  std::string_view labelName;         // lblTWew ... / caption labels lblQI ... lblC3I
  std::string_view valueControlName;  // edit edTWew ... / result label lblQ ... lblC3
  std::string_view unitBoxName;       // cbTWew ... for inputs, empty for results
  std::string_view designText;        // design-time text of a result label ("Q = ")
  bool changeHandled;                 // the input edit has edParamChange (all but e1)
  std::string_view dialogCaption;     // caption beside the slot in the settings dialog
};

// SlotCatalog[n] for n = 1..23; entry 0 is unused.
extern const std::array<SlotInfo, kLastSlot + 1> SlotCatalog;

inline const SlotInfo& Slot(int n) { return SlotCatalog.at(static_cast<std::size_t>(n)); }
inline constexpr bool IsInputSlot(int n) { return n >= kFirstInputSlot && n <= kLastInputSlot; }

}  // namespace zarvik
