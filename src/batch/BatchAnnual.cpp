// The whole-year figures of a portfolio row: investment, years, rates and what they give.
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Annual.h"
#include "AnnualChecks.h"
#include "BatchClimate.h"
#include "BatchRow.h"
#include "BatchText.h"
#include "NumberText.h"

namespace zarvik::batch {
namespace {

// The input of each of kAnnualInputKeys, whose range it has.
constexpr std::array kAnnualInputFields{AnnualField::Investment, AnnualField::Years,
                                        AnnualField::Rate, AnnualField::Escalation};

}  // namespace

namespace {

// The climate inputs of a row's cells; nullopt when the row names no weather source.
std::optional<ClimateInputs> RowClimate(const InputColumns& columns, const RowCells& cells,
                                        const std::string& label,
                                        std::vector<std::string>& errors) {
  // A column the header lacks, or one beyond the end of a short row, leaves its text empty, so it
  // reads just like an empty cell: the default applies.
  std::array<std::string_view, kClimateInputKeys.size()> texts{};
  for (std::size_t k = 0; k < kClimateInputKeys.size(); ++k) {
    const int column = columns.climateColumn[k];
    if (column == kNoColumn || static_cast<std::size_t>(column) >= cells.Count()) continue;
    texts[k] = Trimmed(cells.Cell(static_cast<std::size_t>(column)));
  }
  // Only for a k whose text is not empty: that proves climateColumn[k] is a real column, while
  // kNoColumn would index headerCells out of range.
  const auto where = [&](std::size_t k) {
    return label + ", kolumna " +
           Quoted(columns.headerCells[static_cast<std::size_t>(columns.climateColumn[k])]);
  };
  // Without a source the row uses the design method, and each other climate cell that is filled
  // adds an error. So nullopt alone does not mean the row is good: the caller has to look at
  // `errors` too.
  if (texts[0].empty() && texts[1].empty()) {
    for (std::size_t k = 2; k < texts.size(); ++k) {
      if (!texts[k].empty())
        errors.push_back(where(k) +
                         ": harmonogram dotyczy roku klimatycznego; podaj stację "
                         "(station) albo plik pogodowy (weather)");
    }
    return std::nullopt;
  }
  ClimateInputs climate;
  climate.method = YearMethod::Climate;
  climate.station = texts[0];
  climate.weatherPath = texts[1];
  // "8-18" sets fromHour to 8 and toHour to 18. Only the hours are copied from the parsed
  // schedule; the days come from their own cell below.
  if (!texts[2].empty()) {
    const std::optional<Schedule> hours = ParseScheduleHours(texts[2]);
    if (!hours) {
      errors.push_back(where(2) + ": godziny pracy mają postać OD-DO od 0 do 24, np. 8-18");
    } else {
      climate.schedule.fromHour = hours->fromHour;
      climate.schedule.toHour = hours->toHour;
    }
  }
  if (!texts[3].empty()) {
    const std::optional<ScheduleDays> days = ParseScheduleDays(texts[3]);
    if (!days) {
      errors.push_back(where(3) + ": dni pracy to pn-pt, pn-sb albo pn-nd");
    } else {
      climate.schedule.days = *days;
    }
  }
  // Three cases: an empty cell keeps the default limit, "nie" removes the limit, and a number
  // replaces it.
  if (!texts[4].empty()) {
    if (texts[4] == "nie") {
      climate.heatingLimit.reset();
    } else if (const std::optional<double> limit = ParseNumberEitherMark(texts[4])) {
      climate.heatingLimit = *limit;
    } else {
      errors.push_back(where(4) + ": granica ogrzewania to liczba (°C) albo „nie”");
    }
  }
  // The numbers are positions in kClimateInputKeys, so a key inserted or moved there must be
  // followed here and in the texts[...] uses around it.
  const std::array<std::pair<std::size_t, std::optional<double>*>, 5> numbers{
      {{5, &climate.winterIndoorRh},
       {6, &climate.humidifierPrice},
       {7, &climate.summerExhaustRh},
       {8, &climate.heatPrice},
       {11, &climate.summerExhaustX}}};
  for (const auto& [k, target] : numbers) {
    if (texts[k].empty()) continue;
    const std::optional<double> value = ParseNumberEitherMark(texts[k]);
    if (!value) {
      errors.push_back(where(k) + ": " + Quoted(texts[k]) + " nie jest liczbą");
    } else {
      *target = *value;
    }
  }
  if (!texts[9].empty()) {
    // Just these two spellings of each unit pass; "KWH", for one, is an error.
    if (texts[9] == "kWh" || texts[9] == "kwh") {
      climate.heatPriceUnit = HeatPriceUnit::Kwh;
    } else if (texts[9] == "GJ" || texts[9] == "gj") {
      climate.heatPriceUnit = HeatPriceUnit::Gigajoule;
    } else {
      errors.push_back(where(9) + ": jednostka ceny ciepła to kWh albo GJ");
    }
  }
  if (!texts[10].empty()) {
    const std::optional<double> value = ParseNumberEitherMark(texts[10]);
    if (!value) {
      errors.push_back(where(10) + ": " + Quoted(texts[10]) + " nie jest liczbą");
    } else {
      climate.moistureEfficiency = *value;
    }
  }
  // The inputs are checked together only when every cell was read. After a failed cell its field
  // still holds the default, and the check would judge a value the row never gave.
  if (errors.empty()) {
    if (const std::string problem = CheckClimateInputs(climate); !problem.empty())
      errors.push_back(label + ": " + problem);
  }
  // Returned even when errors were added, with defaults in the fields that failed, so it must not
  // be used before `errors` is found empty.
  return climate;
}

}  // namespace

// Works in two stages: all the cells are read first, so that one message can name every bad one,
// and only then is the year computed. It reads slots_, which must already hold this row's values.
// In result.annual, 0 to 3 are the inputs, 4 to 8 the figures and 9 the humidification energy, the
// order of kAnnualColumnNames.
void RowCalculator::CalculateAnnual(const RowCells& cells, bool cold, const std::string& label,
                                    RowResult& result) {
  AnnualInputs inputs;
  // Exactly one season is counted, the one of the row's mode.
  inputs.coldSeason = cold;
  inputs.heatSeason = !cold;
  // In the order of kAnnualInputKeys. The null entry stands for the years, an int that no double*
  // can point to; the loop below stores it separately.
  std::array<double*, 4> targets{&inputs.investment, nullptr, &inputs.ratePercent,
                                 &inputs.escalationPercent};
  std::vector<std::string> errors;
  const std::optional<ClimateInputs> climate = RowClimate(columns_, cells, label, errors);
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
      // Reached only by a number that AnnualRangeProblem accepted; the cast drops any fraction.
      inputs.years = static_cast<int>(*value);
    } else {
      *targets[k] = *value;
    }
  }
  // A failed row loses its result slots but keeps its input values. The errors are added after a
  // message already there, parted by "; ", and nothing is written to result.annual.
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
  // The values actually used, built-in ones included where a cell was empty.
  result.annual[0] = inputs.investment;
  result.annual[1] = inputs.years;
  result.annual[2] = inputs.ratePercent;
  result.annual[3] = inputs.escalationPercent;
  // The row's inputs stand for the one season counted, fan inputs included.
  const zarvik::SeasonInputs season = SeasonInputsOf(slots_);
  AnnualOutcome outcome;
  if (climate) {
    // The key has to hold all that the sorted hours depend on: source, hours and days. Prices and
    // humidities are left out, so consecutive rows that differ only in those share lastHours_
    // without asking the cache, which would take its lock.
    std::string key = ClimateCache::SourceKey(climate->station, climate->weatherPath);
    const Schedule& s = climate->schedule;
    key += '\n';
    key += std::to_string(s.fromHour) + '-' + std::to_string(s.toHour) + '/' +
           std::to_string(static_cast<int>(s.days));
    if (!lastHours_ || key != lastKey_) {
      std::string error;
      lastHours_ = climate_->Hours(*climate, error);
      // After a failure the key is emptied and lastHours_ is null, so the next row asks the cache
      // again.
      lastKey_ = lastHours_ ? std::move(key) : std::string();
      if (!lastHours_) {
        // A weather source that cannot be used fails the row, as a bad cell does.
        result.outcome = RowOutcome::Failed;
        for (int n = kFirstResultSlot; n <= kLastSlot; ++n) {
          result.values[static_cast<std::size_t>(n)].reset();
        }
        result.message = label + ": " + error;
        return;
      }
    }
    // The plain pointer stays valid because lastHours_ owns the hours, even if the cache evicts
    // its entry meanwhile.
    const SortedClimateHours* hours = lastHours_.get();
    ClimateOutcome year = hours->Compute(season, season, inputs, *climate, kFileNumbers,
                                         /*compareDesign=*/false);
    if (year.year) {
      result.annual[9] = year.year->humidificationKwh;
      outcome = std::move(year.annual);
    } else {
      // outcome.figures stays empty here, so the check below turns the problem into the row's
      // message.
      outcome.problem = year.problem;
    }
  } else {
    outcome = ComputeAnnual(season, season, inputs, kFileNumbers);
  }
  // Copied before the figures are checked, so a warning is kept even when there are no figures.
  result.warning = outcome.warning;
  // Missing figures do not fail the row: its outcome and result slots stay as they are, and only
  // the message tells why the whole-year figures are absent.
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
