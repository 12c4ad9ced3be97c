// The whole-year figures of a portfolio row: investment, years, rates and what they give.
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Annual.h"
#include "AnnualChecks.h"
#include "BatchRow.h"
#include "BatchText.h"
#include "NumberText.h"

namespace zarvik::batch {
namespace {

// The input of each of kAnnualInputKeys, whose range it has.
constexpr std::array kAnnualInputFields{AnnualField::Investment, AnnualField::Years,
                                        AnnualField::Rate, AnnualField::Escalation};

}  // namespace

void RowCalculator::CalculateAnnual(const RowCells& cells, bool cold, const std::string& label,
                                    RowResult& result) {
  AnnualInputs inputs;
  inputs.coldSeason = cold;
  inputs.heatSeason = !cold;
  std::array<double*, 4> targets{&inputs.investment, nullptr, &inputs.ratePercent,
                                 &inputs.escalationPercent};
  std::vector<std::string> errors;
  for (std::size_t k = 0; k < kAnnualInputKeys.size(); ++k) {
    const int column = columns_.annualColumn[k];
    if (column == kNoColumn || static_cast<std::size_t>(column) >= cells.Count()) continue;
    const std::string_view text = Trimmed(cells.Cell(static_cast<std::size_t>(column)));
    if (text.empty()) continue;  // the built-in value
    const std::string where =
        label + ", kolumna " + Quoted(columns_.headerCells[static_cast<std::size_t>(column)]);
    const std::optional<double> value = ParseNumberEitherMark(text);
    if (!value) {
      errors.push_back(where + ": " + Quoted(text) + " nie jest liczbą");
    } else if (const std::string problem = AnnualRangeProblem(kAnnualInputFields[k], *value);
               !problem.empty()) {
      std::string error = where + ": wartość ";
      error += problem;
      errors.push_back(std::move(error));
    } else if (targets[k] == nullptr) {
      inputs.years = static_cast<int>(*value);
    } else {
      *targets[k] = *value;
    }
  }
  if (!errors.empty()) {
    result.outcome = RowOutcome::Failed;
    for (int n = kFirstResultSlot; n <= kLastSlot; ++n) {
      result.values[static_cast<std::size_t>(n)].reset();
    }
    for (const std::string& error : errors) {
      if (!result.message.empty()) result.message += "; ";
      result.message += error;
    }
    return;
  }
  result.annual[0] = inputs.investment;
  result.annual[1] = inputs.years;
  result.annual[2] = inputs.ratePercent;
  result.annual[3] = inputs.escalationPercent;
  // The row's inputs stand for the one season counted, fan inputs included.
  const zarvik::SeasonInputs season = SeasonInputsOf(slots_);
  const AnnualOutcome outcome = ComputeAnnual(season, season, inputs);
  result.warning = outcome.warning;
  if (!outcome.figures) {
    result.message = outcome.problem;
    return;
  }
  const AnnualFigures& figures = *outcome.figures;
  result.annual[4] = figures.savingPerYear;
  result.annual[5] = figures.npv;
  result.annual[6] = figures.simplePayback.value;
  result.annual[7] = figures.discountedPayback.value;
  result.annual[8] = figures.irrPercent.value;
}

}  // namespace zarvik::batch
