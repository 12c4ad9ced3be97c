// The supply air after a sensible exchanger, and whether it reaches saturation on the way.
#pragma once

#include <optional>
#include <string>

#include "Psychrometrics.h"

namespace zarvik {

struct SupplyAir {
  double dryBulb = 0.0;           // °C: t_s = t_zew + n_t (t_wyw - t_zew), equal flows
  double humidityRatio = 0.0;     // kg/kg: the outdoor x, or saturation at t_s once water condenses
  double relativeHumidity = 0.0;  // % at t_s, at most 100
  bool saturated = false;         // cooled to the outdoor dew point: water condenses in the supply
  double condensate = 0.0;        // kg of water per kg of dry air condensed out of the supply
};

struct SupplyAirOutcome {
  std::optional<SupplyAir> supply;
  std::string error;
};

// The outdoor air `outdoor` passes a sensible exchanger of temperature efficiency
// `efficiencyPercent` against exhaust air at `exhaustDryBulb`, at the pressure of `outdoor`. It
// keeps its humidity ratio while it stays above its dew point; cooled to saturation (cold
// recovery in a humid summer) it leaves saturated at t_s and the rest of its water condenses.
// The heat of condensation is left out, as in the frost check: a conservative verdict.
SupplyAirOutcome SupplyAfterRecovery(const AirProperties& outdoor, double exhaustDryBulb,
                                     double efficiencyPercent);

}  // namespace zarvik
