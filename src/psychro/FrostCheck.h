// Condensation and frost on the exhaust side of a heat-recovery exchanger.
#pragma once

#include <optional>
#include <string>

namespace zarvik {

struct FrostVerdict {
  double leavingTemperature = 0.0;  // exhaust air leaving the exchanger, °C
  double supplyTemperature = 0.0;   // outdoor air leaving it towards the room, °C (equal flows)
  bool condensation = false;        // the leaving air is below the exhaust dew point
  bool frostRisk = false;           // ... and below 0 °C
  // Outdoor temperature below which frost begins; absent when it would lie below the lowest
  // dry bulb (-60 °C), when the exchanger recovers nothing, or when the exhaust air is too dry.
  std::optional<double> frostOnsetOutdoor;
};

struct FrostOutcome {
  std::optional<FrostVerdict> verdict;
  std::string error;
};

// The exhaust air at `exhaustDryBulb` with its dew point leaves a sensible exchanger of
// temperature efficiency `efficiencyPercent` cooled towards `outdoorDryBulb`:
// t_l = t_ex - n_t (t_ex - t_out); the outdoor air leaves it at t_out + n_t (t_ex - t_out).
// Condensation when t_l is below the dew point, frost when it is also below 0 °C; frost begins
// where t_l reaches the lower of 0 °C and the dew point. A conservative check for a plate or
// cross-flow exchanger: it leaves out the heat of condensation, which warms the exhaust air.
FrostOutcome CheckFrost(double exhaustDryBulb, std::optional<double> exhaustDewPoint,
                        double efficiencyPercent, double outdoorDryBulb);

}  // namespace zarvik
