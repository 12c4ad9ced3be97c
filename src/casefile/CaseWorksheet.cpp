// The worked calculation of a case: the window's own calculation run on the case's inputs with a
// record, and that record written out. No formula or check exists here as text.
#include "CaseWorksheet.h"

#include <cmath>
#include <cstddef>

#include "Calculation.h"
#include "NumberText.h"

namespace zarvik {
namespace {

// A number of a written-out step: at most kWorksheetDigits significant digits, a negative one in
// brackets.
std::string Number(long double value) {
  // The sign is tested on the value itself, so -5 comes out as "(-5)" and stays readable after a
  // minus or a multiplication sign.
  const std::string text =
      FormatGeneral(static_cast<double>(value), kWorksheetDigits, kScreenNumbers);
  return value < 0 ? "(" + text + ")" : text;
}

// The expression with symbols, or with the numbers the step read.
std::string Written(const std::vector<RecordedToken>& tokens, bool coldRecovery, bool numbers) {
  std::string text;
  for (const RecordedToken& token : tokens) {
    if (!token.isOperand) {
      text += token.text;
    } else if (token.operand.slot == 0) {
      // Slot 0 marks a constant of the formula: it reads the same in the symbolic and the numeric
      // form, without brackets or the worksheet's digit limit.
      text += FormatGeneral(static_cast<double>(token.operand.value), kScreenNumbers);
    } else {
      text += numbers ? Number(token.operand.value) : SlotSymbol(token.operand.slot, coldRecovery);
    }
  }
  return text;
}

std::string BaseUnitName(int slot) {
  return TypesetUnit(QuantityUnitName(slot, Slot(slot).create()->UnitName()));
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement is never scanned again. `from`
  // must not be empty, or the loop would not end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

}  // namespace

// Turns "m^3/h" into "m³/h"; powers other than 2 and 3 stay as they are.
std::string TypesetUnit(std::string unit) {
  return Replaced(Replaced(std::move(unit), "^3", "³"), "^2", "²");
}

// The case must hold the season asked for, since it is dereferenced unchecked; WorkCase tests this
// before calling.
SeasonWorksheet WorkSeason(const Case& value, bool coldRecovery) {
  SeasonWorksheet sheet;
  sheet.coldRecovery = coldRecovery;
  sheet.title = coldRecovery ? "Odzysk chłodu (lato)" : "Odzysk ciepła (zima)";
  const CaseSeason& season = *value.Season(coldRecovery);
  const auto decimals = [&value](int slot) {
    return static_cast<int>(value.decimals[static_cast<std::size_t>(slot)]);
  };

  SlotArray slots = CreateSlots();
  // Every input slot is filled, though the table below lists just the inputs of the mode.
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    slots[static_cast<std::size_t>(n)] =
        InputQuantity(n, season.inputs[static_cast<std::size_t>(n)]);
  }
  for (const int n : InputsOfMode(coldRecovery)) {
    const CaseInput& input = season.inputs[static_cast<std::size_t>(n)];
    const TMetricClass& quantity = *slots[static_cast<std::size_t>(n)];
    WorksheetInput row{n,
                       SlotSymbol(n, coldRecovery),
                       SlotDescription(n, coldRecovery),
                       InputDisplayText(n, input, decimals(n)),
                       {},
                       quantity.GetValue(),
                       TypesetUnit(QuantityUnitName(n, quantity.UnitName()))};
    // An edit that shows fewer digits than the value holds: the value used is written beside.
    auto shown = Slot(n).create();
    // The unit is set before the value so that the shown number is taken in the same unit as the
    // held one. With 21.456 held and "21.5" shown, the base values differ and the full value is
    // written beside; text that gives no number counts as 0.
    shown->UnitIndex = quantity.UnitIndex;
    shown->SetValue(ParseNumber(row.valueText, kScreenNumbers).value_or(0.0));
    if (shown->BaseValue != quantity.BaseValue)
      row.usedText = FormatGeneral(row.value, kScreenNumbers);
    sheet.inputs.push_back(std::move(row));
  }

  CalculationRecord record;
  Verdict verdict = Verdict::Results;
  try {
    // The record is filled while calculating, so after an overflow it still holds the steps up to
    // the one that failed, which is the last.
    verdict = Calculate(slots, coldRecovery, &record);
  } catch (const FloatingPointOverflow&) {
    const RecordedStep& last = record.steps.back();
    sheet.failure = "Obliczenie przerwane: wynik przekracza zakres liczb (" +
                    SlotSymbol(last.slot, coldRecovery) + " = " +
                    Written(last.expression, coldRecovery, false) + ").";
  }
  for (const RecordedStep& step : record.steps) {
    const std::string symbolic = Written(step.expression, coldRecovery, false);
    const std::string numbers = Written(step.expression, coldRecovery, true);
    if (step.kind == RecordedStep::Kind::Check) {
      sheet.checks.push_back({0, {}, symbolic, numbers, step.passed});
      // With several failed checks, the message of the last one stands.
      if (!step.passed) sheet.correctionMessage = std::string(CorrectionMessage(step.failure));
    } else if (!step.overflowed) {
      sheet.formulas.push_back(
          {step.slot, SlotDescription(step.slot, coldRecovery),
           SlotSymbol(step.slot, coldRecovery) + " = " + symbolic,
           numbers + " = " + Number(step.result) + " [" + BaseUnitName(step.slot) + "]", true});
    }
  }
  // An overflow leaves `verdict` at its initial Results, so `failure` has to be tested too.
  // Inputs, checks and formulas gathered so far are still returned, without results.
  if (verdict != Verdict::Results || !sheet.failure.empty()) return sheet;

  for (const WorksheetStep& formula : sheet.formulas) {
    // Results are read from the slots that Calculate filled, in each slot's current unit and with
    // the case's decimals, whereas the formula lines show the recorded value in significant
    // digits.
    const TMetricClass& result = *slots[static_cast<std::size_t>(formula.slot)];
    sheet.results.push_back(
        {formula.slot, SlotSymbol(formula.slot, coldRecovery), formula.description,
         FormatFixed(result.GetValue(), kResultPrecision, decimals(formula.slot), kScreenNumbers),
         result.GetValue(), TypesetUnit(std::string(result.UnitName()))});
  }
  return sheet;
}

std::vector<SeasonWorksheet> WorkCase(const Case& value) {
  std::vector<SeasonWorksheet> sheets;
  // The mode shown comes first: a heat case gives heat, then cold. A season the case lacks is
  // skipped, not filled with start values.
  for (const bool cold : {value.coldRecovery, !value.coldRecovery}) {
    if (value.Season(cold)) sheets.push_back(WorkSeason(value, cold));
  }
  return sheets;
}

}  // namespace zarvik
