// One range per investment input and the plausibility of the seasons for a whole year.
#include "AnnualChecks.h"

#include <array>
#include <cstddef>

#include "NumberText.h"

namespace zarvik {
namespace {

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

std::string Hours(double value, NumberStyle style) { return FormatGeneral(value, style) + " h"; }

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

std::string CheckAnnualInputs(const AnnualInputs& inputs) {
  for (const AnnualField field : kFields) {
    const std::string problem = AnnualRangeProblem(field, FieldValue(inputs, field));
    if (!problem.empty()) return std::string(AnnualFieldName(field)) + " " + problem;
  }
  return {};
}

std::string PlausibilityWarning(const SeasonInputs& cold, const SeasonInputs& heat,
                                const AnnualInputs& inputs, NumberStyle style, bool hoursCounted) {
  std::string text;
  const auto add = [&text](const std::string& finding) {
    text += (text.empty() ? "" : "; ") + finding;
  };
  const double yearlyHours = heat[kX2Slot];
  struct Counted {
    const SeasonInputs& season;
    bool counted;
    std::string_view name;
  };
  for (const Counted& s :
       {Counted{cold, inputs.coldSeason, "lato"}, Counted{heat, inputs.heatSeason, "zima"}}) {
    if (!s.counted) continue;
    const std::string where = " (" + std::string(s.name) + ")";
    if (s.season[kNtSlot] > 100)
      add("n t" + where + " ponad 100 %: " + FormatGeneral(s.season[kNtSlot], style) + " %");
    if (!hoursCounted && s.season[kX1Slot] > yearlyHours) {
      add("x 1" + where + " większe od x 2: " + Hours(s.season[kX1Slot], style) + " > " +
          Hours(yearlyHours, style));
    }
  }
  if (hoursCounted) return text;
  if (yearlyHours > kHoursOfAYear) {
    add("x 2 ponad liczbę godzin w roku: " + Hours(yearlyHours, style) + " > " +
        Hours(kHoursOfAYear, style));
  }
  if (inputs.coldSeason && inputs.heatSeason && cold[kX1Slot] + heat[kX1Slot] > kHoursOfAYear) {
    add("x 1 lata i zimy razem ponad liczbę godzin w roku: " + Hours(cold[kX1Slot], style) + " + " +
        Hours(heat[kX1Slot], style) + " > " + Hours(kHoursOfAYear, style));
  }
  return text;
}

}  // namespace zarvik
