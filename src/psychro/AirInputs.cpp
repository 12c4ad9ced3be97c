// The pressure of a site from whichever of its figures is in use.
#include "AirInputs.h"

namespace zarvik {

PressureOutcome SitePressure(const SiteInput& site) {
  return site.byAltitude ? PressureAtAltitude(site.altitude) : CheckedPressure(site.pressure);
}

}  // namespace zarvik
