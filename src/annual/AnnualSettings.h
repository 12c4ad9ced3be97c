// The whole year's defaults in their own section of the settings file: each key with its type,
// built-in value and range. The investment inputs' defaults, their range checks, the dialog's and
// the command line's texts about them and the settings file all read these declarations.
#pragma once

#include <array>
#include <string_view>

#include "SettingDecl.h"

namespace zarvik {

inline constexpr std::string_view kAnnualSection = "Oplacalnosc";

// Not a setting: the investment is a number of its own case, checked like the settings below. It
// is the price of the recovery section: the chiller saving, not a negative price, lowers it.
inline constexpr SettingDecl kInvestmentSetting{
    .type = SettingType::Number, .defaultValue = 0.0, .min = 0.0};

inline constexpr SettingDecl kYearsSetting{.section = kAnnualSection,
                                           .key = "LataEksploatacji",
                                           .type = SettingType::Integer,
                                           .defaultValue = 15,
                                           .min = 1,
                                           .max = 100};
inline constexpr SettingDecl kRateSetting{.section = kAnnualSection,
                                          .key = "StopaDyskontowa",
                                          .type = SettingType::Number,
                                          .defaultValue = 6.0,
                                          .min = -99.0,
                                          .max = 1000.0,
                                          .unit = "%"};
inline constexpr SettingDecl kEscalationSetting{.section = kAnnualSection,
                                                .key = "WzrostCenEnergii",
                                                .type = SettingType::Number,
                                                .defaultValue = 3.0,
                                                .min = -99.0,
                                                .max = 1000.0,
                                                .unit = "%"};
// 0 an air-to-air exchanger, 1 a run-around coil.
inline constexpr SettingDecl kExchangerSetting{.section = kAnnualSection,
                                               .key = "RodzajWymiennika",
                                               .type = SettingType::Integer,
                                               .defaultValue = 0,
                                               .min = 0,
                                               .max = 1};
// kg CO2/kWh
inline constexpr SettingDecl kGridEmissionSetting{.section = kAnnualSection,
                                                  .key = "EmisjaEnergiiElektrycznej",
                                                  .type = SettingType::Number,
                                                  .defaultValue = 0.553,
                                                  .min = 0.0};
// kg CO2/kWh
inline constexpr SettingDecl kHeatEmissionSetting{.section = kAnnualSection,
                                                  .key = "EmisjaCiepla",
                                                  .type = SettingType::Number,
                                                  .defaultValue = 0.22,
                                                  .min = 0.0};
inline constexpr SettingDecl kCoolingEerSetting{.section = kAnnualSection,
                                                .key = "EERChlodzenia",
                                                .type = SettingType::Number,
                                                .defaultValue = 3.0,
                                                .min = 0.0,
                                                .minExcluded = true};

// Every key of the section, in the order they are written.
inline constexpr std::array<const SettingDecl*, 7> kAnnualSettings{
    &kYearsSetting,        &kRateSetting,         &kEscalationSetting, &kExchangerSetting,
    &kGridEmissionSetting, &kHeatEmissionSetting, &kCoolingEerSetting};

}  // namespace zarvik
