// The cost-effectiveness calculation of both recovery modes, on the window's slot objects.
#pragma once

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Catalog.h"

namespace zarvik {

// Slots[n] for n = 1..23; entry 0 stays empty.
using SlotArray = std::array<std::unique_ptr<TMetricClass>, kLastSlot + 1>;

// A fresh object of each slot's class, UnitIndex 0 and BaseValue 0.
SlotArray CreateSlots();

enum class Verdict { Results, TWewTooHigh, FixEnthalpies, TWewTooLow, FixPowers };

// The red correction message of a failed check; empty for Verdict::Results.
std::string_view CorrectionMessage(Verdict verdict);

// A result that does not fit a double: the run was abandoned at that step.
class FloatingPointOverflow : public std::overflow_error {
 public:
  FloatingPointOverflow() : std::overflow_error("Floating point overflow") {}
};

// Parks the inputs at their base units, checks them and computes the results of the mode into
// slots 15..23, restores the input units and, on success, gives each result its display unit.
// On a failed check the result slots are left untouched. Throws FloatingPointOverflow when a
// result overflows; the results stored before that step stay and the input units are restored.
Verdict Calculate(SlotArray& slots, bool coldRecovery);

// The input slot whose unit a result is shown in, or 0 for the base unit.
int DisplayUnitSource(int resultSlot);

// "<value> [<unit>]": the result in its display unit with `decimals` places.
std::string ResultText(const TMetricClass& slot, int decimals);

// e1 is derived from e2: slot 12 := 0.33 x slot 13, in whatever money unit each shows.
void DeriveE1(SlotArray& slots);

}  // namespace zarvik
