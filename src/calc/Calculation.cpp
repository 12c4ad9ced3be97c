// The cost-effectiveness calculation: plausibility checks, the formulas of both recovery modes and
// the display units of the results.
//
// Every formula is evaluated left to right in extended precision and stored in its slot as a
// double; later formulas read the stored value back.
#include "Calculation.h"

#include <cfloat>
#include <cmath>
#include <cstddef>

#include "NumberText.h"

namespace zarvik {
namespace {

using Real = long double;

constexpr Real kSecondsPerHour = 3600;
constexpr Real kPercent = 0.01L;
constexpr Real kAirSpecificHeat = 1.005L;  // kJ/(kg K)
constexpr Real kE1PerE2 = 0.33L;

// Slots of the formulas, by their keys.
enum : std::size_t {
  TWew = 1,
  TZew,
  V,
  G,
  IZew,
  INaw,
  Nt,
  X1,
  X2,
  N1,
  N2,
  E1,
  E2,
  E3,
  Q,
  TOdz,
  Qw,
  Qr,
  E,
  C1,
  C2,
  Cr,
  C3
};

// Puts the inputs at their base units for the lifetime of the object and gives each its unit
// back on every exit, an abandoned run included.
class InputParking {
 public:
  explicit InputParking(SlotArray& slots) : slots_(slots) {
    for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
      auto& slot = *slots_[static_cast<std::size_t>(n)];
      saved_[static_cast<std::size_t>(n)] = slot.UnitIndex;
      slot.UnitIndex = 0;
    }
  }
  ~InputParking() {
    for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
      slots_[static_cast<std::size_t>(n)]->UnitIndex = saved_[static_cast<std::size_t>(n)];
    }
  }
  InputParking(const InputParking&) = delete;
  InputParking& operator=(const InputParking&) = delete;
  InputParking(InputParking&&) = delete;
  InputParking& operator=(InputParking&&) = delete;

 private:
  SlotArray& slots_;
  std::array<std::int32_t, kLastInputSlot + 1> saved_{};
};

class Run {
 public:
  explicit Run(SlotArray& slots) : slots_(slots) {}

  // The value of a slot as the run sees it: inputs parked, results stored in base units.
  [[nodiscard]] Real operator[](std::size_t n) const { return slots_[n]->GetValue(); }

  void ParkResults() {
    for (int n = kFirstResultSlot; n <= kLastSlot; ++n) {
      slots_[static_cast<std::size_t>(n)]->UnitIndex = 0;
    }
  }

  // Stores one result; a value beyond the double range abandons the run here.
  void Store(std::size_t n, Real value) {
    if (!std::isfinite(value) || std::fabs(value) > static_cast<Real>(DBL_MAX)) {
      throw FloatingPointOverflow();
    }
    slots_[n]->SetValue(static_cast<double>(value));
  }

 private:
  SlotArray& slots_;
};

Verdict ColdRecoveryRun(Run& s) {
  if (!(s[TZew] > s[TWew])) return Verdict::TWewTooHigh;
  if (!(s[INaw] < s[IZew])) return Verdict::FixEnthalpies;
  if (!(s[N2] > s[N1])) return Verdict::FixPowers;
  s.ParkResults();
  s.Store(Q, (s[IZew] - s[INaw]) * s[G] * s[V] / kSecondsPerHour);
  s.Store(TOdz, s[TZew] + (s[TWew] - s[TZew]) * s[Nt] * kPercent);
  s.Store(Qw, (s[TZew] - s[TOdz]) * s[G] * s[V] / kSecondsPerHour * kAirSpecificHeat);
  s.Store(Qr, s[Q] - s[Qw]);
  s.Store(E, s[X1] * s[Qw]);
  s.Store(C1, s[E1] * s[E]);
  s.Store(C2, s[E2] * s[X2] * (s[N2] - s[N1]));
  s.Store(Cr, s[C1] - s[C2]);
  s.Store(C3, s[E3] * s[Qw]);
  return Verdict::Results;
}

// Heat recovery never reads IZew, INaw or E3 and leaves TOdz, Qr and Cr as they were.
Verdict HeatRecoveryRun(Run& s) {
  if (!(s[TZew] < s[TWew])) return Verdict::TWewTooLow;
  if (!(s[N2] > s[N1])) return Verdict::FixPowers;
  s.ParkResults();
  s.Store(Q, (s[TWew] - s[TZew]) * s[G] * s[V] / kSecondsPerHour * kAirSpecificHeat);
  s.Store(Qw, s[Nt] * (s[Q] * kPercent));
  s.Store(E, s[X1] * s[Qw]);
  s.Store(C1, s[E1] * s[E]);
  s.Store(C2, s[E2] * s[X2] * (s[N2] - s[N1]));
  s.Store(C3, s[C1] - s[C2]);
  return Verdict::Results;
}

}  // namespace

SlotArray CreateSlots() {
  SlotArray slots;
  for (int n = 1; n <= kLastSlot; ++n) slots[static_cast<std::size_t>(n)] = Slot(n).create();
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
    case Q:
    case Qw:
    case Qr: return N1;
    case TOdz: return TWew;
    case C1:
    case C2:
    case Cr:
    case C3: return E1;
    default: return 0;
  }
}

Verdict Calculate(SlotArray& slots, bool coldRecovery) {
  Verdict verdict = Verdict::Results;
  {
    InputParking parking(slots);
    Run run(slots);
    verdict = coldRecovery ? ColdRecoveryRun(run) : HeatRecoveryRun(run);
  }
  if (verdict == Verdict::Results) {
    for (int n = kFirstResultSlot; n <= kLastSlot; ++n) {
      const int source = DisplayUnitSource(n);
      slots[static_cast<std::size_t>(n)]->UnitIndex =
          source == 0 ? 0 : slots[static_cast<std::size_t>(source)]->UnitIndex;
    }
  }
  return verdict;
}

std::string ResultText(const TMetricClass& slot, int decimals) {
  std::string text = FormatFixed(slot.GetValue(), kResultPrecision, decimals);
  text += " [";
  text += slot.UnitName();
  text += ']';
  return text;
}

void DeriveE1(SlotArray& slots) {
  const Real e2 = slots[E2]->GetValue();
  slots[E1]->SetValue(static_cast<double>(e2 * kE1PerE2));
}

}  // namespace zarvik
