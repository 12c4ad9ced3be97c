// The range of every investment input and the plausibility of the seasons' inputs for a year.
#pragma once

#include <string>
#include <string_view>

#include "AnnualInputs.h"
#include "AnnualSettings.h"
#include "NumberText.h"

namespace zarvik {

// The investment inputs, each with one range.
enum class AnnualField {
  Investment,
  Years,
  Rate,
  Escalation,
  GridEmission,
  HeatEmission,
  CoolingEer
};

// The input's name as the sentences of the checks start with it ("Okres eksploatacji").
std::string_view AnnualFieldName(AnnualField field);

// The declaration that holds the field's type, default and range.
const SettingDecl& AnnualFieldSetting(AnnualField field);

// What `value` breaks of the field's range, as the end of a Polish sentence ("musi być liczbą
// całkowitą od 1 do 100"), or empty when it lies in range. Every reader of the inputs (the
// dialog, case files, the portfolio, the command line) puts its own subject before it.
std::string AnnualRangeProblem(AnnualField field, double value);

// The first input of the group out of its range as a whole sentence ("Stopa dyskontowa musi być
// liczbą od -99 do 1000 (%)"), or empty when every input lies in range.
std::string CheckAnnualInputs(const AnnualInputs& inputs);

// What makes the seasons' inputs implausible for a year although each season computes: an
// efficiency above 100 %, a season's hours x1 above the yearly fan hours x2, x2 above the hours
// of a year, both seasons' x1 adding up to more than a year. Only the seasons counted are looked
// at; x2 is the heat season's, as the year counts it. Empty when nothing is implausible, else one
// Polish text with every finding, separated by "; ", its numbers written in `style` by their
// shortest round-trip digits (FormatShortest).
// A year counted hour by hour (`hoursCounted`) uses neither x1 nor x2: their findings are left out.
std::string PlausibilityWarning(const SeasonInputs& cold, const SeasonInputs& heat,
                                const AnnualInputs& inputs, NumberStyle style,
                                bool hoursCounted = false);

inline constexpr double kHoursOfAYear = 8760.0;

}  // namespace zarvik
