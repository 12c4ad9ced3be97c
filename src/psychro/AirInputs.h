// The inputs of the moist-air tool: two air states and the site, as plain values to keep or store.
#pragma once

#include "Psychrometrics.h"

namespace zarvik {

// Where the barometric pressure comes from: the altitude through the standard atmosphere, or a
// typed pressure. Both figures are kept, whichever is in use.
struct SiteInput {
  bool byAltitude = true;
  double altitude = 0.0;                // m
  double pressure = kStandardPressure;  // Pa

  bool operator==(const SiteInput&) const = default;
};

// Outdoor air (the supply intake) and exhaust air (the room air) at one site.
struct AirInputs {
  AirStateInput outdoor{-20.0, HumidityKind::RelativeHumidity, 80.0};
  AirStateInput exhaust{20.0, HumidityKind::RelativeHumidity, 40.0};
  SiteInput site;

  bool operator==(const AirInputs&) const = default;
};

// The pressure of the site, or the Polish message of its figure in use.
PressureOutcome SitePressure(const SiteInput& site);

}  // namespace zarvik
