// One range per investment input and the plausibility of the seasons for a whole year.
#include "AnnualChecks.h"

#include <array>
#include <cstddef>

#include "NumberText.h"

namespace zarvik {
namespace {

// Turns a year's inputs into Polish messages of two kinds: a value outside its declared range, and
// seasons that make no sense together. The range check walks this list, reads each value by its
// field, looks up the declaration and stops at the first problem, so the order here decides which
// one is reported, and a field left out of the list goes unchecked. The plausibility check uses no
// declarations: it compares the seasons with each other and with the hours of a year, and gathers
// every finding.
constexpr std::array kFields{AnnualField::Investment,   AnnualField::Years,
                             AnnualField::Rate,         AnnualField::Escalation,
                             AnnualField::GridEmission, AnnualField::HeatEmission,
                             AnnualField::CoolingEer};

double FieldValue(const AnnualInputs& inputs, AnnualField field) {
  switch (field) {
    case AnnualField::Investment: return inputs.investment;
    case AnnualField::Years: return inputs.years;
    case AnnualField::Rate: return inputs.ratePercent;
    case AnnualField::Escalation: return inputs.escalationPercent;
    case AnnualField::GridEmission: return inputs.gridEmission;
    case AnnualField::HeatEmission: return inputs.heatEmission;
    case AnnualField::CoolingEer:
    default: return inputs.coolingEer;
  }
}

// The warning's numbers are inputs: their shortest round-trip digits, which for any value typed
// with up to 15 significant digits are exactly that value's 15-digit text.
std::string Number(double value, NumberStyle style) { return FormatShortest(value, style); }

}  // namespace

std::string_view AnnualFieldName(AnnualField field) {
  switch (field) {
    case AnnualField::Investment: return "Nakład inwestycyjny";
    case AnnualField::Years: return "Okres eksploatacji";
    case AnnualField::Rate: return "Stopa dyskontowa";
    case AnnualField::Escalation: return "Wzrost cen energii";
    case AnnualField::GridEmission: return "Wskaźnik emisji energii elektrycznej";
    case AnnualField::HeatEmission: return "Wskaźnik emisji ciepła";
    case AnnualField::CoolingEer:
    default: return "EER";
  }
}

const SettingDecl& AnnualFieldSetting(AnnualField field) {
  switch (field) {
    case AnnualField::Investment: return kInvestmentSetting;
    case AnnualField::Years: return kYearsSetting;
    case AnnualField::Rate: return kRateSetting;
    case AnnualField::Escalation: return kEscalationSetting;
    case AnnualField::GridEmission: return kGridEmissionSetting;
    case AnnualField::HeatEmission: return kHeatEmissionSetting;
    case AnnualField::CoolingEer:
    default: return kCoolingEerSetting;
  }
}

std::string AnnualRangeProblem(AnnualField field, double value) {
  return SettingRangeProblem(AnnualFieldSetting(field), value);
}

// With years 0 and a rate of 2000 only the years are reported, because they come first in the
// list.
std::string CheckAnnualInputs(const AnnualInputs& inputs) {
  for (const AnnualField field : kFields) {
    const std::string problem = AnnualRangeProblem(field, FieldValue(inputs, field));
    if (!problem.empty()) return std::string(AnnualFieldName(field)) + " " + problem;
  }
  return {};
}

std::string PlausibilityWarning(const SeasonInputs& cold, const SeasonInputs& heat,
                                const AnnualInputs& inputs, NumberStyle style, bool hoursCounted) {
  // Every piece goes straight into the one text: this runs for every unit of a portfolio.
  std::string text;
  // Starts a finding and puts "; " before it only when an earlier one is there. The caller then
  // appends the rest straight to `text`, so a finding must be complete before the next one starts.
  const auto finding = [&text](std::string_view start) {
    if (!text.empty()) text += "; ";
    text += start;
  };
  const auto hours = [&text, style](double value) {
    text += Number(value, style);
    text += " h";
  };
  // Taken from the heat season even when only the cold one is counted, so the cold season's own x2
  // is not looked at.
  const double yearlyHours = heat[kX2Slot];
  struct Counted {
    const SeasonInputs& season;
    bool counted;
    std::string_view name;
  };
  for (const Counted& s :
       {Counted{cold, inputs.coldSeason, "lato"}, Counted{heat, inputs.heatSeason, "zima"}}) {
    if (!s.counted) continue;
    // Exactly 100 % passes; 100.5 is reported.
    if (s.season[kNtSlot] > 100) {
      finding("n t (");
      text += s.name;
      text += ") ponad 100 %: ";
      text += Number(s.season[kNtSlot], style);
      text += " %";
    }
    if (!hoursCounted && s.season[kX1Slot] > yearlyHours) {
      finding("x 1 (");
      text += s.name;
      text += ") większe od x 2: ";
      hours(s.season[kX1Slot]);
      text += " > ";
      hours(yearlyHours);
    }
  }
  // The efficiency findings do not depend on x1 or x2, so they are already in the text and are
  // still returned here.
  if (hoursCounted) return text;
  if (yearlyHours > kHoursOfAYear) {
    finding("x 2 ponad liczbę godzin w roku: ");
    hours(yearlyHours);
    text += " > ";
    hours(kHoursOfAYear);
  }
  // Catches what the checks per season let through: with x2 = 8000, x1 of 5000 and 4000 each pass,
  // but together they make 9000 > 8760.
  if (inputs.coldSeason && inputs.heatSeason && cold[kX1Slot] + heat[kX1Slot] > kHoursOfAYear) {
    finding("x 1 lata i zimy razem ponad liczbę godzin w roku: ");
    hours(cold[kX1Slot]);
    text += " + ";
    hours(heat[kX1Slot]);
    text += " > ";
    hours(kHoursOfAYear);
  }
  return text;
}

}  // namespace zarvik
