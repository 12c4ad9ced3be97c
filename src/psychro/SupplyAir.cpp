// The supply air leaving a sensible exchanger, with the summer condensation check.
#include "SupplyAir.h"

#include <algorithm>
#include <cmath>

namespace zarvik {

// Works out the state of outdoor air after the exchanger has moved its temperature towards the
// exhaust dry bulb. The moisture is carried over unchanged unless the air is cooled to saturation,
// in which case the surplus becomes condensate. Invalid figures return a message instead.
SupplyAirOutcome SupplyAfterRecovery(const AirProperties& outdoor, double exhaustDryBulb,
                                     double efficiencyPercent) {
  if (!std::isfinite(outdoor.dryBulb) || !std::isfinite(outdoor.humidityRatio) ||
      !std::isfinite(outdoor.pressure) || !std::isfinite(exhaustDryBulb) ||
      !std::isfinite(efficiencyPercent)) {
    return {std::nullopt, "Podana wartość nie jest liczbą."};
  }
  if (efficiencyPercent < 0.0 || efficiencyPercent > 100.0) {
    return {std::nullopt, "Sprawność wymiennika n t musi leżeć między 0 % a 100 %."};
  }
  if (outdoor.pressure < kMinPressure || outdoor.pressure > kMaxPressure) {
    return {std::nullopt, "Ciśnienie barometryczne leży poza zakresem."};
  }
  SupplyAir supply;
  // Works in both directions: 32 °C outdoors against 24 °C exhaust at 75 % gives 26 °C.
  supply.dryBulb = outdoor.dryBulb + efficiencyPercent / 100.0 * (exhaustDryBulb - outdoor.dryBulb);
  const double saturation = SaturationHumidityRatio(supply.dryBulb, outdoor.pressure);
  // At or above boiling the saturation ratio is infinite or negative; the first two tests then
  // send the air down the unsaturated path.
  if (std::isfinite(saturation) && saturation > 0.0 && outdoor.humidityRatio >= saturation) {
    supply.saturated = true;
    supply.humidityRatio = saturation;
    supply.condensate = outdoor.humidityRatio - saturation;
    supply.relativeHumidity = 100.0;
    return {supply, {}};
  }
  supply.humidityRatio = outdoor.humidityRatio;
  const double pw = VapourPressureFromHumidityRatio(outdoor.humidityRatio, outdoor.pressure);
  supply.relativeHumidity = std::min(100.0, 100.0 * pw / SaturationPressure(supply.dryBulb));
  return {supply, {}};
}

}  // namespace zarvik
