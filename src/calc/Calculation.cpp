// The cost-effectiveness calculation: plausibility checks, the formulas of both recovery modes and
// the display units of the results.
//
// Every formula is evaluated left to right in extended precision and stored in its slot as a
// double; later formulas read the stored value back.
#include "Calculation.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "NumberText.h"

namespace zarvik {
namespace {

using Real = long double;

constexpr Real kSecondsPerHour = 3600;
constexpr Real kPercent = 0.01L;
constexpr Real kAirSpecificHeat = 1.005L;  // kJ/(kg K)
constexpr Real kE1PerE2 = 0.33L;

// A value of a recorded run: the number, computed exactly as the plain run computes it, and the
// expression that gave it.
struct Traced {
  Real value = 0;
  std::vector<RecordedToken> tokens;
  int precedence = 3;  // 1 sum or difference, 2 product or quotient, 3 a single operand
};

Traced Operand(int slot, Real value) {
  Traced traced;
  traced.value = value;
  traced.tokens.push_back({{}, true, {slot, value}});
  return traced;
}

void AppendTokens(std::vector<RecordedToken>& to, const Traced& part, bool bracketed) {
  if (bracketed) to.push_back({"(", false, {}});
  to.insert(to.end(), part.tokens.begin(), part.tokens.end());
  if (bracketed) to.push_back({")", false, {}});
}

// Both sides written as evaluated: a side of lower precedence than the operator is bracketed, and
// so is a right side of equal precedence (the brackets of a * (b * c) stay).
Traced Combine(const Traced& left, const Traced& right, Real value, std::string_view op,
               int precedence) {
  Traced traced;
  traced.value = value;
  traced.precedence = precedence;
  traced.tokens.reserve(left.tokens.size() + right.tokens.size() + 5);
  AppendTokens(traced.tokens, left, left.precedence < precedence);
  traced.tokens.push_back({std::string(op), false, {}});
  AppendTokens(traced.tokens, right, right.precedence <= precedence);
  return traced;
}

Traced operator+(const Traced& a, const Traced& b) {
  return Combine(a, b, a.value + b.value, " + ", 1);
}
Traced operator-(const Traced& a, const Traced& b) {
  return Combine(a, b, a.value - b.value, " - ", 1);
}
Traced operator*(const Traced& a, const Traced& b) {
  return Combine(a, b, a.value * b.value, " · ", 2);
}
Traced operator/(const Traced& a, const Traced& b) {
  return Combine(a, b, a.value / b.value, " / ", 2);
}
// A constant of a formula.
Traced operator*(const Traced& a, Real b) { return a * Operand(0, b); }
Traced operator/(const Traced& a, Real b) { return a / Operand(0, b); }

// A check's condition and its outcome.
struct TracedCondition {
  bool holds = false;
  std::vector<RecordedToken> tokens;
};
TracedCondition Compare(const Traced& a, const Traced& b, bool holds, std::string_view op) {
  TracedCondition condition{holds, a.tokens};
  condition.tokens.push_back({std::string(op), false, {}});
  condition.tokens.insert(condition.tokens.end(), b.tokens.begin(), b.tokens.end());
  return condition;
}
TracedCondition operator>(const Traced& a, const Traced& b) {
  return Compare(a, b, a.value > b.value, " > ");
}
TracedCondition operator<(const Traced& a, const Traced& b) {
  return Compare(a, b, a.value < b.value, " < ");
}

// The slots' base values as one run sees them. `Value` is Real for a plain run and Traced when
// the run records its steps; the formulas are the same text for both, so both compute the same
// bits.
template <class Value>
class Run {
 public:
  Run(SlotValues& values, CalculationRecord* record) : values_(values), record_(record) {}

  // The value of a slot as the run sees it: inputs and stored results in base units.
  [[nodiscard]] Value operator[](int n) const {
    const Real value = values_[static_cast<std::size_t>(n)];
    if constexpr (std::is_same_v<Value, Real>) {
      return value;
    } else {
      return Operand(n, value);
    }
  }

  // True when the condition holds; a recording run writes the check down.
  bool Check(const bool& holds, Verdict /*failure*/) { return holds; }
  bool Check(const TracedCondition& condition, Verdict failure) {
    RecordedStep step;
    step.kind = RecordedStep::Kind::Check;
    step.expression = condition.tokens;
    step.passed = condition.holds;
    step.failure = failure;
    record_->steps.push_back(std::move(step));
    return condition.holds;
  }

  // The checks passed: from here on results are stored.
  void ParkResults() { checksPassed_ = true; }
  [[nodiscard]] bool ChecksPassed() const { return checksPassed_; }

  // Stores one result; a value beyond the double range abandons the run here.
  void Store(int n, const Value& computed) {
    Real value = 0;
    if constexpr (std::is_same_v<Value, Real>) {
      value = computed;
    } else {
      value = computed.value;
      RecordedStep step;
      step.kind = RecordedStep::Kind::Formula;
      step.slot = n;
      step.expression = computed.tokens;
      record_->steps.push_back(std::move(step));
    }
    if (!std::isfinite(value) || std::fabs(value) > static_cast<Real>(DBL_MAX)) {
      if constexpr (!std::is_same_v<Value, Real>) record_->steps.back().overflowed = true;
      throw FloatingPointOverflow();
    }
    values_[static_cast<std::size_t>(n)] = static_cast<double>(value);
    if constexpr (!std::is_same_v<Value, Real>)
      record_->steps.back().result = values_[static_cast<std::size_t>(n)];
  }

 private:
  SlotValues& values_;
  CalculationRecord* record_;
  bool checksPassed_ = false;
};

template <class Value>
Verdict ColdRecoveryRun(Run<Value>& s) {
  if (!s.Check(s[kTZewSlot] > s[kTWewSlot], Verdict::TWewTooHigh)) return Verdict::TWewTooHigh;
  if (!s.Check(s[kINawSlot] < s[kIZewSlot], Verdict::FixEnthalpies)) return Verdict::FixEnthalpies;
  if (!s.Check(s[kN2Slot] > s[kN1Slot], Verdict::FixPowers)) return Verdict::FixPowers;
  s.ParkResults();
  s.Store(kQSlot, (s[kIZewSlot] - s[kINawSlot]) * s[kGSlot] * s[kVSlot] / kSecondsPerHour);
  s.Store(kTOdzSlot, s[kTZewSlot] + (s[kTWewSlot] - s[kTZewSlot]) * s[kNtSlot] * kPercent);
  s.Store(kQwSlot, (s[kTZewSlot] - s[kTOdzSlot]) * s[kGSlot] * s[kVSlot] / kSecondsPerHour *
                       kAirSpecificHeat);
  s.Store(kQrSlot, s[kQSlot] - s[kQwSlot]);
  s.Store(kESlot, s[kX1Slot] * s[kQwSlot]);
  s.Store(kC1Slot, s[kE1Slot] * s[kESlot]);
  s.Store(kC2Slot, s[kE2Slot] * s[kX2Slot] * (s[kN2Slot] - s[kN1Slot]));
  s.Store(kCrSlot, s[kC1Slot] - s[kC2Slot]);
  s.Store(kC3Slot, s[kE3Slot] * s[kQwSlot]);
  return Verdict::Results;
}

// Heat recovery never reads i zew, i naw or e 3 and leaves T odz, Q r and C r as they were.
template <class Value>
Verdict HeatRecoveryRun(Run<Value>& s) {
  if (!s.Check(s[kTZewSlot] < s[kTWewSlot], Verdict::TWewTooLow)) return Verdict::TWewTooLow;
  if (!s.Check(s[kN2Slot] > s[kN1Slot], Verdict::FixPowers)) return Verdict::FixPowers;
  s.ParkResults();
  s.Store(kQSlot, (s[kTWewSlot] - s[kTZewSlot]) * s[kGSlot] * s[kVSlot] / kSecondsPerHour *
                      kAirSpecificHeat);
  s.Store(kQwSlot, s[kNtSlot] * (s[kQSlot] * kPercent));
  s.Store(kESlot, s[kX1Slot] * s[kQwSlot]);
  s.Store(kC1Slot, s[kE1Slot] * s[kESlot]);
  s.Store(kC2Slot, s[kE2Slot] * s[kX2Slot] * (s[kN2Slot] - s[kN1Slot]));
  s.Store(kC3Slot, s[kC1Slot] - s[kC2Slot]);
  return Verdict::Results;
}

template <class Value>
void RunMode(SeasonResult& result, bool coldRecovery, CalculationRecord* record) {
  Run<Value> run(result.values, record);
  try {
    result.verdict = coldRecovery ? ColdRecoveryRun(run) : HeatRecoveryRun(run);
  } catch (const FloatingPointOverflow&) {
    result.verdict = Verdict::Results;
    result.overflowed = true;
  }
  result.resultsStored = run.ChecksPassed();
}

}  // namespace

SlotArray CreateSlots() {
  SlotArray slots;
  for (int n = kFirstInputSlot; n <= kLastSlot; ++n)
    slots[static_cast<std::size_t>(n)] = Slot(n).create();
  return slots;
}

std::string_view CorrectionMessage(Verdict verdict) {
  switch (verdict) {
    case Verdict::TWewTooHigh: return "T wew - za wysokie";
    case Verdict::FixEnthalpies: return "Popraw entalpie";
    case Verdict::TWewTooLow: return "T wew - za niskie";
    case Verdict::FixPowers: return "Popraw moce";
    case Verdict::Results: break;
  }
  return {};
}

int DisplayUnitSource(int resultSlot) {
  switch (resultSlot) {
    case kQSlot:
    case kQwSlot:
    case kQrSlot: return kN1Slot;
    case kTOdzSlot: return kTWewSlot;
    case kC1Slot:
    case kC2Slot:
    case kCrSlot:
    case kC3Slot: return kE1Slot;
    default: return 0;
  }
}

SeasonResult ComputeSeason(const SlotValues& values, bool coldRecovery, CalculationRecord* record) {
  SeasonResult result;
  result.values = values;
  if (record == nullptr) {
    RunMode<Real>(result, coldRecovery, nullptr);
  } else {
    record->coldRecovery = coldRecovery;
    record->steps.clear();
    RunMode<Traced>(result, coldRecovery, record);
  }
  return result;
}

Verdict Calculate(SlotArray& slots, bool coldRecovery, CalculationRecord* record) {
  SlotValues values{};
  for (int n = kFirstInputSlot; n <= kLastSlot; ++n)
    values[static_cast<std::size_t>(n)] = slots[static_cast<std::size_t>(n)]->BaseValue;
  const SeasonResult result = ComputeSeason(values, coldRecovery, record);
  if (result.resultsStored) {
    for (int n = kFirstResultSlot; n <= kLastSlot; ++n) {
      TMetricClass& slot = *slots[static_cast<std::size_t>(n)];
      slot.UnitIndex = 0;
      slot.BaseValue = result.values[static_cast<std::size_t>(n)];
    }
  }
  if (result.overflowed) throw FloatingPointOverflow();
  if (result.verdict == Verdict::Results) {
    for (int n = kFirstResultSlot; n <= kLastSlot; ++n) {
      const int source = DisplayUnitSource(n);
      slots[static_cast<std::size_t>(n)]->UnitIndex =
          source == 0 ? 0 : slots[static_cast<std::size_t>(source)]->UnitIndex;
    }
  }
  return result.verdict;
}

std::string ResultText(const TMetricClass& slot, int decimals, NumberStyle style) {
  std::string text = FormatFixed(slot.GetValue(), kResultPrecision, decimals, style);
  text += " [";
  text += slot.UnitName();
  text += ']';
  return text;
}

std::string SlotSymbol(int slot, bool coldRecovery) {
  if (slot == kC3Slot && !coldRecovery) return SlotSymbol(kCrSlot, true);
  std::string_view text = IsInputSlot(slot) ? Slot(slot).caption : Slot(slot).designText;
  if (text.ends_with(" = ")) text.remove_suffix(3);
  if (slot == kCrSlot) return "C r";  // the window's caption is in capitals: "C R"
  return std::string(text);
}

std::string SlotDescription(int slot, bool coldRecovery) {
  switch (slot) {
    case kE1Slot:
      return coldRecovery ? "Jednostkowy koszt wytworzenia 1 kWh energii chłodniczej"
                          : "Jednostkowy koszt wytworzenia 1 kWh energii cieplnej";
    case kE2Slot: return "Jednostkowy koszt 1 kWh energii elektrycznej";
    case kE3Slot: return "Kwota przypadająca na 1 kW odzyskanej mocy";
    case kCrSlot:
      return "Rzeczywista wartość oszczędności eksploatacyjnych z tytułu zastosowania w centrali "
             "funkcji odzysku energii w sezonie";
    case kC3Slot:
      return coldRecovery ? "Jednorazowa oszczędność na mocy agregatu wody lodowej"
                          : "Rzeczywista wartość oszczędności eksploatacyjnych w sezonie (w oknie "
                            "programu: C 3)";
    default: break;
  }
  return std::string(Slot(slot).hint);
}

std::string QuantityUnitName(int slot, std::string_view unitName) {
  std::string name(unitName);
  if (slot == kE1Slot || slot == kE2Slot) name += "/kWh";
  if (slot == kE3Slot) name += "/kW";
  return name;
}

std::vector<int> InputsOfMode(bool coldRecovery) {
  if (coldRecovery)
    return {kTWewSlot, kTZewSlot, kVSlot,  kGSlot,  kIZewSlot, kINawSlot, kNtSlot,
            kX1Slot,   kX2Slot,   kN1Slot, kN2Slot, kE1Slot,   kE2Slot,   kE3Slot};
  return {kTWewSlot, kTZewSlot, kVSlot,  kGSlot,  kNtSlot, kX1Slot,
          kX2Slot,   kN1Slot,   kN2Slot, kE1Slot, kE2Slot};
}

void DeriveE1(SlotArray& slots) {
  const Real e2 = slots[kE2Slot]->GetValue();
  slots[kE1Slot]->SetValue(static_cast<double>(e2 * kE1PerE2));
}

}  // namespace zarvik
