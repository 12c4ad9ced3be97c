// Moist-air properties by the ideal-gas relations of the ASHRAE Handbook Fundamentals, chapter 1.
#include "Psychrometrics.h"

#include <algorithm>
#include <cmath>

#include "Bisection.h"

namespace zarvik {
namespace {

// Turns a dry bulb, one humidity figure and a pressure into a full set of air properties.
// ComputeAir validates the input, reduces each kind of humidity to a vapour pressure and a
// humidity ratio, and derives the remaining figures from those two. The small formula functions do
// no range checks of their own, so their callers must keep within range. Dew point and wet bulb
// have no direct formula here and are found by bisection on the forward relations.
constexpr double kKelvin = 273.15;
constexpr double kMolarMassRatio = 0.621945;  // water vapour to dry air
// Dew points and wet bulbs settle to this width of their bracket, in K.
constexpr double kTemperatureTolerance = 1e-6;

bool AllFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

AirOutcome Failure(std::string message) { return {std::nullopt, std::move(message)}; }

const char* const kNotANumber = "Podana wartość nie jest liczbą.";

}  // namespace

double SaturationPressure(double t) {
  const double k = t + kKelvin;
  if (t < kTriplePoint) {
    return std::exp(-5.6745359e+03 / k + 6.3925247e+00 - 9.6778430e-03 * k + 6.2215701e-07 * k * k +
                    2.0747825e-09 * k * k * k - 9.4840240e-13 * k * k * k * k +
                    4.1635019e+00 * std::log(k));
  }
  return std::exp(-5.8002206e+03 / k + 1.3914993e+00 - 4.8640239e-02 * k + 4.1764768e-05 * k * k -
                  1.4452093e-08 * k * k * k + 6.5459673e+00 * std::log(k));
}

// Needs pw below p: the ratio grows without bound as pw approaches p and is negative above it.
double HumidityRatioFromVapourPressure(double pw, double p) {
  return kMolarMassRatio * pw / (p - pw);
}

double VapourPressureFromHumidityRatio(double x, double p) { return p * x / (kMolarMassRatio + x); }

double SaturationHumidityRatio(double t, double p) {
  return HumidityRatioFromVapourPressure(SaturationPressure(t), p);
}

double Enthalpy(double t, double x) { return 1.006 * t + x * (2501.0 + 1.86 * t); }

// Enthalpy solved for t, so the coefficients of the two functions must change together.
double DryBulbFromEnthalpy(double h, double x) { return (h - 2501.0 * x) / (1.006 + 1.86 * x); }

double MoistAirDensity(double t, double x, double p) {
  // Volume per kg of dry air, with p brought to kPa. That kilogram carries x kg of vapour, hence
  // the 1 + x in the density below.
  const double specificVolume = 0.287042 * (t + kKelvin) * (1.0 + 1.607858 * x) / (p / 1000.0);
  return (1.0 + x) / specificVolume;
}

double HumidityRatioFromWetBulb(double t, double twb, double p) {
  const double saturated = SaturationHumidityRatio(twb, p);
  if (twb < kTriplePoint) {
    return ((2830.0 - 0.24 * twb) * saturated - 1.006 * (t - twb)) /
           (2830.0 + 1.86 * t - 2.1 * twb);
  }
  return ((2501.0 - 2.326 * twb) * saturated - 1.006 * (t - twb)) /
         (2501.0 + 1.86 * t - 4.186 * twb);
}

double StandardAtmospherePressure(double altitude) {
  // Altitude 0 gives exactly the standard 101325 Pa. The base of the power has to stay positive,
  // which it does over the allowed altitudes.
  return 101.325 * std::pow(1.0 - 2.25577e-5 * altitude, 5.2559) * 1000.0;
}

std::optional<double> DewPoint(double pw) {
  constexpr double kHighest = 200.0;
  // The two comparisons guarantee that the root lies inside the bracket handed to Bisect. Dry air,
  // with pw = 0, ends here without a dew point.
  if (!std::isfinite(pw) || pw < SaturationPressure(kMinSaturationTemperature) ||
      pw > SaturationPressure(kHighest)) {
    return std::nullopt;
  }
  return Bisect([pw](double t) { return SaturationPressure(t) - pw; }, kMinSaturationTemperature,
                kHighest, kTemperatureTolerance);
}

std::optional<double> WetBulb(double t, double x, double p) {
  const auto excess = [t, x, p](double twb) { return HumidityRatioFromWetBulb(t, twb, p) - x; };
  // An excess above zero at the lowest wet bulb means that the root lies below the bracket.
  if (!AllFinite({t, x, p}) || t < kMinSaturationTemperature ||
      excess(kMinSaturationTemperature) > 0.0) {
    return std::nullopt;
  }
  if (excess(t) <= 0.0) return t;  // saturated air: the wet bulb is the dry bulb
  return Bisect(excess, kMinSaturationTemperature, t, kTemperatureTolerance);
}

PressureOutcome PressureAtAltitude(double altitude) {
  if (!std::isfinite(altitude)) return {std::nullopt, kNotANumber};
  if (altitude < kMinAltitude || altitude > kMaxAltitude) {
    return {std::nullopt,
            "Wysokość n.p.m. musi leżeć między -500 m a 11 000 m (-1640 ft a 36 089 ft)."};
  }
  // The altitude limits give roughly 107.5 kPa and 22.6 kPa, so the result also passes the check
  // in CheckedPressure.
  return {StandardAtmospherePressure(altitude), {}};
}

PressureOutcome CheckedPressure(double pressure) {
  if (!std::isfinite(pressure)) return {std::nullopt, kNotANumber};
  if (pressure < kMinPressure || pressure > kMaxPressure) {
    return {std::nullopt, "Ciśnienie barometryczne musi leżeć między 20 000 Pa a 120 000 Pa."};
  }
  return {pressure, {}};
}

AirOutcome ComputeAir(const AirStateInput& stateInput, double p) {
  if (!AllFinite({stateInput.dryBulb, stateInput.humidity, p})) return Failure(kNotANumber);
  if (const PressureOutcome site = CheckedPressure(p); !site.pressure) return Failure(site.error);
  const double t = stateInput.dryBulb;
  if (t < kMinDryBulb || t > kMaxDryBulb) {
    return Failure(
        "Temperatura termometru suchego musi leżeć między -60 °C a 90 °C (-76 °F a 194 °F).");
  }
  const double saturation = SaturationPressure(t);
  // Past this check p exceeds the saturation pressure, and no vapour pressure set below exceeds
  // saturation, so the divisions by p - pw stay positive.
  if (saturation >= p) {
    return Failure(
        "Przy tym ciśnieniu woda wrze w temperaturze niższej niż temperatura termometru suchego.");
  }
  const double saturatedRatio = HumidityRatioFromVapourPressure(saturation, p);

  AirProperties air;
  air.dryBulb = t;
  air.pressure = p;
  const double h = stateInput.humidity;
  switch (stateInput.kind) {
    case HumidityKind::RelativeHumidity:
      if (h < 0.0 || h > 100.0) {
        return Failure("Wilgotność względna musi leżeć między 0 % a 100 %.");
      }
      // At 20 °C, 50 % and 101325 Pa, saturation is about 2339 Pa, so the vapour has about 1169 Pa
      // and the ratio is about 0.00726 kg/kg.
      air.vapourPressure = saturation * h / 100.0;
      air.humidityRatio = HumidityRatioFromVapourPressure(air.vapourPressure, p);
      break;
    case HumidityKind::WetBulb:
      if (h > t) {
        return Failure(
            "Temperatura termometru mokrego nie może być wyższa od temperatury termometru "
            "suchego.");
      }
      if (h < kMinSaturationTemperature) {
        return Failure("Temperatura termometru mokrego musi być wyższa niż -100 °C (-148 °F).");
      }
      air.humidityRatio = HumidityRatioFromWetBulb(t, h, p);
      // The equation goes negative when the wet bulb is lower than evaporation into wholly dry air
      // could bring it.
      if (air.humidityRatio < 0.0) {
        return Failure(
            "Temperatura termometru mokrego jest niższa niż dla całkiem suchego powietrza o tej "
            "temperaturze.");
      }
      // Holds the ratio at saturation, so that a wet bulb at or near the dry bulb cannot give more
      // than 100 %. The vapour pressure is then taken from the limited ratio to keep the two
      // consistent.
      air.humidityRatio = std::min(air.humidityRatio, saturatedRatio);
      air.vapourPressure = VapourPressureFromHumidityRatio(air.humidityRatio, p);
      air.wetBulb = h;
      break;
    case HumidityKind::DewPoint:
      if (h > t) {
        return Failure(
            "Temperatura punktu rosy nie może być wyższa od temperatury termometru suchego.");
      }
      if (h < kMinSaturationTemperature) {
        return Failure("Temperatura punktu rosy musi być wyższa niż -100 °C (-148 °F).");
      }
      air.vapourPressure = std::min(SaturationPressure(h), saturation);
      air.humidityRatio = HumidityRatioFromVapourPressure(air.vapourPressure, p);
      // The typed figure is kept, so the bisection further down is skipped and the user's number
      // comes back unaltered.
      air.dewPoint = h;
      break;
    case HumidityKind::HumidityRatio: {
      const double x = h / 1000.0;
      if (x < 0.0) return Failure("Zawartość wilgoci nie może być ujemna.");
      // The tiny relative slack accepts a saturated ratio that picked up rounding on its way
      // through g/kg; the min below then removes the surplus.
      if (x > saturatedRatio * (1.0 + 1e-12)) {
        return Failure(
            "Zawartość wilgoci jest większa niż w powietrzu nasyconym o tej temperaturze "
            "(wilgotność względna ponad 100 %).");
      }
      air.humidityRatio = std::min(x, saturatedRatio);
      air.vapourPressure = VapourPressureFromHumidityRatio(air.humidityRatio, p);
      break;
    }
    default: return Failure("Nieznany sposób podania wilgotności.");
  }

  air.relativeHumidity = std::clamp(air.vapourPressure / saturation * 100.0, 0.0, 100.0);
  air.enthalpy = Enthalpy(t, air.humidityRatio);
  air.density = MoistAirDensity(t, air.humidityRatio, p);
  // Only figures not typed are computed, and either may stay absent for very dry air without
  // making the state a failure.
  if (!air.dewPoint) air.dewPoint = DewPoint(air.vapourPressure);
  // Bisection returns the middle of a narrow bracket, which for saturated air could lie a hair
  // above the dry bulb.
  if (air.dewPoint) air.dewPoint = std::min(*air.dewPoint, t);
  if (!air.wetBulb) air.wetBulb = WetBulb(t, air.humidityRatio, p);
  return {air, {}};
}

}  // namespace zarvik
