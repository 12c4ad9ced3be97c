// The cost-effectiveness calculation of both recovery modes: a pure function of base values, and
// the same run on quantity objects.
#pragma once

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Catalog.h"
#include "NumberText.h"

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

// One operand of a recorded step: a slot's value as the step read it (base unit), or a constant
// in the extended precision the formulas compute in.
struct RecordedOperand {
  int slot = 0;  // 0 for a constant of the formula
  long double value = 0.0L;

  bool operator==(const RecordedOperand&) const = default;
};

// A piece of a recorded expression, in writing order: an operand, or the text between operands
// (" - ", " · ", " / ", " + ", "(", ")", " > ", " < ").
struct RecordedToken {
  std::string text;
  bool isOperand = false;
  RecordedOperand operand;

  bool operator==(const RecordedToken&) const = default;
};

// One step of a run, as it ran: a check (its whole condition) or a formula (its right-hand side
// and the value stored in its slot).
struct RecordedStep {
  enum class Kind { Check, Formula };
  Kind kind = Kind::Formula;
  int slot = 0;  // the slot a formula stores; 0 for a check
  std::vector<RecordedToken> expression;
  double result = 0.0;                 // a formula's stored value in the base unit of its slot
  bool overflowed = false;             // a formula whose value did not fit a double
  bool passed = true;                  // a check's outcome
  Verdict failure = Verdict::Results;  // what a failed check gives
};

// What a run computed, step by step in the order they ran: the checks up to the first that
// failed, then the formulas up to the last stored or the one that overflowed.
struct CalculationRecord {
  bool coldRecovery = true;
  std::vector<RecordedStep> steps;
};

// The base values of the 23 slots, [1..23]; entry 0 stays 0.
using SlotValues = std::array<double, kLastSlot + 1>;

// What one run of a mode computed.
struct SeasonResult {
  Verdict verdict = Verdict::Results;
  // The checks passed and results were stored (also when the run was then abandoned).
  bool resultsStored = false;
  // A result did not fit a double: the run was abandoned at that step, and `values` holds the
  // results stored before it.
  bool overflowed = false;
  // The inputs as given and the results in their base units. A failed check leaves the result
  // entries as given; heat recovery leaves T odz, Q r and C r as given.
  SlotValues values{};

  bool operator==(const SeasonResult&) const = default;
};

// The calculation as a pure function: the inputs in base units and the mode give the checks'
// verdict and the results in base units. With a `record`, it is cleared and filled with every
// step as it runs; the values are the same bits either way.
SeasonResult ComputeSeason(const SlotValues& values, bool coldRecovery,
                           CalculationRecord* record = nullptr);

// The same run on quantity objects: checks the inputs and computes the results of the mode into
// slots 15..23, restores the input units and, on success, gives each result its display unit.
// On a failed check the result slots are left untouched. Throws FloatingPointOverflow when a
// result overflows; the results stored before that step stay and the input units are restored.
// With a `record`, it is cleared and filled with every step as it runs (also when the run is
// abandoned); the stored values are the same bits either way.
Verdict Calculate(SlotArray& slots, bool coldRecovery, CalculationRecord* record = nullptr);

// The symbol a worked calculation writes for a slot in the mode ("T wew", "Q w", "C 1"): the
// window's caption, except that the seasonal net saving of heat recovery, which the window shows
// in the place of C 3, is "C r" as in cold recovery, so that "C 3" always names the one-off
// saving on the chiller's power.
std::string SlotSymbol(int slot, bool coldRecovery);

// What a slot stands for in the mode, for a worked calculation's tables.
std::string SlotDescription(int slot, bool coldRecovery);

// The unit of a slot's value written in full: the money inputs are prices per kWh of energy
// (e 1, e 2) or per kW of power (e 3); every other unit name is returned as it is.
std::string QuantityUnitName(int slot, std::string_view unitName);

// The inputs a mode reads, in slot order.
std::vector<int> InputsOfMode(bool coldRecovery);

// The input slot whose unit a result is shown in, or 0 for the base unit.
int DisplayUnitSource(int resultSlot);

// "<value> [<unit>]": the result in its display unit with `decimals` places, written in `style`.
std::string ResultText(const TMetricClass& slot, int decimals, NumberStyle style);

// e1 is derived from e2: e 1 := 0.33 x e 2, in whatever money unit each shows.
void DeriveE1(SlotArray& slots);

}  // namespace zarvik
