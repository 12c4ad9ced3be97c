// The frost and condensation verdict of the exhaust side of a heat-recovery exchanger.
#include "FrostCheck.h"

#include <algorithm>
#include <cmath>

#include "Psychrometrics.h"

namespace zarvik {

// Judges whether exhaust air cooled in the exchanger condenses or freezes, and at which outdoor
// temperature freezing starts. Inputs are checked first, and a failed check returns only a
// message. Without a dew point, neither condensation nor an onset is reported.
FrostOutcome CheckFrost(double exhaustDryBulb, std::optional<double> exhaustDewPoint,
                        double efficiencyPercent, double outdoorDryBulb) {
  if (!std::isfinite(exhaustDryBulb) || !std::isfinite(efficiencyPercent) ||
      !std::isfinite(outdoorDryBulb) || (exhaustDewPoint && !std::isfinite(*exhaustDewPoint))) {
    return {std::nullopt, "Podana wartość nie jest liczbą."};
  }
  if (efficiencyPercent < 0.0 || efficiencyPercent > 100.0) {
    return {std::nullopt, "Sprawność wymiennika n t musi leżeć między 0 % a 100 %."};
  }
  if (outdoorDryBulb >= exhaustDryBulb) {
    return {std::nullopt,
            "Szronienie dotyczy odzysku ciepła: powietrze zewnętrzne musi być zimniejsze od "
            "wywiewanego."};
  }
  const double efficiency = efficiencyPercent / 100.0;
  FrostVerdict verdict;
  verdict.leavingTemperature = exhaustDryBulb - efficiency * (exhaustDryBulb - outdoorDryBulb);
  verdict.supplyTemperature = outdoorDryBulb + efficiency * (exhaustDryBulb - outdoorDryBulb);
  verdict.condensation = exhaustDewPoint && verdict.leavingTemperature < *exhaustDewPoint;
  verdict.frostRisk = verdict.condensation && verdict.leavingTemperature < 0.0;
  if (exhaustDewPoint && efficiency > 0.0) {
    const double limit = std::min(0.0, *exhaustDewPoint);
    // Solves the leaving-temperature equation for the outdoor temperature; efficiency must be
    // above zero to divide. With exhaust at 20 °C, a dew point of 5 °C and 80 %, the limit is 0
    // and the onset 20 - 20 / 0.8 = -5 °C.
    const double onset = exhaustDryBulb - (exhaustDryBulb - limit) / efficiency;
    if (onset >= kMinDryBulb) verdict.frostOnsetOutdoor = onset;
  }
  return {verdict, {}};
}

}  // namespace zarvik
