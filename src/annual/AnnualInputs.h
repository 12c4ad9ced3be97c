// What a whole year is computed from: the seasons' inputs and the investment inputs, with the
// default factors and the limits that belong to them.
#pragma once

#include <array>
#include <string_view>

#include "AnnualSettings.h"
#include "Catalog.h"

namespace zarvik {

// The fourteen inputs of one season in their base units, indexed by slot 1..14 (entry 0 unused).
using SeasonInputs = std::array<double, kLastInputSlot + 1>;

// The fan inputs counted once a year are those of the heat season: yearly hours x2, the fan powers
// N1 and N2 and the electricity price e2. Both seasons are computed with them.
inline constexpr std::array<int, 4> kYearlyFanSlots{kX2Slot, kN1Slot, kN2Slot, kE2Slot};

enum class ExchangerKind { AirToAir, RunAroundCoil };

// A number together with the source it comes from, shown wherever the number is shown.
struct LabelledFactor {
  double value = 0.0;
  std::string_view source;
};

// Emission factors and the efficiency of the cooling that recovery replaces.
inline constexpr LabelledFactor kDefaultGridEmission{
    kGridEmissionSetting.defaultValue,
    "krajowy wskaźnik dla odbiorców końcowych energii elektrycznej, dane za 2024 r."};
inline constexpr LabelledFactor kDefaultHeatEmission{
    kHeatEmissionSetting.defaultValue,
    "ciepło z kotła gazowego (gaz ziemny, sprawność ok. 90 %), 2024 r."};
inline constexpr LabelledFactor kDefaultCoolingEer{
    kCoolingEerSetting.defaultValue, "agregat wody lodowej, zgodnie z e1 = 0,33 · e2"};

struct AnnualInputs {
  // I, PLN: exchanger, casing, controls, installation
  double investment = kInvestmentSetting.defaultValue;
  int years = static_cast<int>(kYearsSetting.defaultValue);  // N
  double ratePercent = kRateSetting.defaultValue;
  double escalationPercent = kEscalationSetting.defaultValue;
  ExchangerKind exchanger =
      kExchangerSetting.defaultValue == 1 ? ExchangerKind::RunAroundCoil : ExchangerKind::AirToAir;
  double gridEmission = kDefaultGridEmission.value;  // kg CO2/kWh
  double heatEmission = kDefaultHeatEmission.value;  // kg CO2/kWh
  double coolingEer = kDefaultCoolingEer.value;
  bool coldSeason = true;
  bool heatSeason = true;

  bool operator==(const AnnualInputs&) const = default;
};

inline constexpr int kMaxYears = static_cast<int>(kYearsSetting.max);

}  // namespace zarvik
