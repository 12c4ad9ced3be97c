// The worked calculation of a case: the window's own calculation run on the case's inputs, and
// every formula written out with the numbers it used.
#include "CaseWorksheet.h"

#include <cmath>
#include <cstddef>

#include "Calculation.h"
#include "NumberText.h"

namespace zarvik {
namespace {

struct FormulaTemplate {
  int slot;
  // {n} stands for slot n, [x] for the constant x (written with a point here).
  std::string_view expression;
};

// The formulas of each mode in the order the calculation runs them; base units throughout.
constexpr std::array<FormulaTemplate, 9> kColdFormulas{{
    {15, "({5} - {6}) · {4} · {3} / [3600]"},
    {16, "{2} + ({1} - {2}) · {7} · [0.01]"},
    {17, "({2} - {16}) · {4} · {3} / [3600] · [1.005]"},
    {18, "{15} - {17}"},
    {19, "{8} · {17}"},
    {20, "{12} · {19}"},
    {21, "{13} · {9} · ({11} - {10})"},
    {22, "{20} - {21}"},
    {23, "{14} · {17}"},
}};
constexpr std::array<FormulaTemplate, 6> kHeatFormulas{{
    {15, "({1} - {2}) · {4} · {3} / [3600] · [1.005]"},
    {17, "{7} · ({15} · [0.01])"},
    {19, "{8} · {17}"},
    {20, "{12} · {19}"},
    {21, "{13} · {9} · ({11} - {10})"},
    {23, "{20} - {21}"},
}};

// Inputs each mode reads, results each mode writes.
constexpr std::array<int, 14> kColdInputs{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr std::array<int, 11> kHeatInputs{1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13};

struct CheckTemplate {
  int left;
  std::string_view relation;
  int right;
  Verdict failure;
};
constexpr std::array<CheckTemplate, 3> kColdChecks{{
    {2, ">", 1, Verdict::TWewTooHigh},
    {6, "<", 5, Verdict::FixEnthalpies},
    {11, ">", 10, Verdict::FixPowers},
}};
constexpr std::array<CheckTemplate, 2> kHeatChecks{{
    {2, "<", 1, Verdict::TWewTooLow},
    {11, ">", 10, Verdict::FixPowers},
}};

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string Description(int slot) {
  if (!Slot(slot).hint.empty()) return std::string(Slot(slot).hint);
  if (slot == 14) return "Kwota przypadająca na 1 [kW] odzyskanej mocy";
  return "Oszczędność";
}

// A number of a substituted formula: 15 significant digits, a negative one in brackets.
std::string Number(double value) {
  const std::string text = FormatGeneral(value);
  return value < 0 ? "(" + text + ")" : text;
}

double BaseValue(const SlotArray& slots, int slot) {
  return slots[static_cast<std::size_t>(slot)]->BaseValue;
}

// Writes the expression with symbols, or with the slots' base values.
std::string Expand(std::string_view expression, const SlotArray* slots) {
  std::string result;
  std::size_t i = 0;
  while (i < expression.size()) {
    const char c = expression[i];
    const char close = c == '{' ? '}' : c == '[' ? ']' : '\0';
    if (close == '\0') {
      result += c;
      ++i;
      continue;
    }
    const std::size_t end = expression.find(close, i);
    const std::string inner(expression.substr(i + 1, end - i - 1));
    if (c == '{') {
      const int slot = std::stoi(inner);
      result += slots != nullptr ? Number(BaseValue(*slots, slot)) : SlotSymbol(slot);
    } else {
      double constant = 0.0;
      {
        const ScopedDecimalSeparator point('.');
        constant = ParseNumber(inner).value_or(0.0);
      }
      result += FormatGeneral(constant);
    }
    i = end + 1;
  }
  return result;
}

std::string BaseUnitName(int slot) { return std::string(Slot(slot).create()->UnitName()); }

}  // namespace

std::string SlotSymbol(int slot) {
  if (IsInputSlot(slot)) return std::string(Slot(slot).caption);
  std::string text = Trimmed(Slot(slot).designText);
  if (text.size() >= 2 && text.ends_with(" =")) text.resize(text.size() - 2);
  return Trimmed(text);
}

SeasonWorksheet WorkSeason(const Case& value, bool coldRecovery) {
  SeasonWorksheet sheet;
  sheet.coldRecovery = coldRecovery;
  sheet.title = coldRecovery ? "Odzysk chłodu (lato)" : "Odzysk ciepła (zima)";
  const CaseSeason& season = *value.Season(coldRecovery);
  const auto decimals = [&value](int slot) {
    return static_cast<int>(value.decimals[static_cast<std::size_t>(slot)]);
  };

  SlotArray slots = CreateSlots();
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    const CaseInput& input = season.inputs[static_cast<std::size_t>(n)];
    slots[static_cast<std::size_t>(n)] = InputQuantity(n, input);
  }
  const auto inputs = coldRecovery ? std::vector<int>(kColdInputs.begin(), kColdInputs.end())
                                   : std::vector<int>(kHeatInputs.begin(), kHeatInputs.end());
  for (const int n : inputs) {
    const CaseInput& input = season.inputs[static_cast<std::size_t>(n)];
    sheet.inputs.push_back(
        {n, SlotSymbol(n), Description(n), InputDisplayText(n, input, decimals(n)), input.unit});
  }

  const auto checks = coldRecovery
                          ? std::vector<CheckTemplate>(kColdChecks.begin(), kColdChecks.end())
                          : std::vector<CheckTemplate>(kHeatChecks.begin(), kHeatChecks.end());
  for (const CheckTemplate& check : checks) {
    const double left = BaseValue(slots, check.left);
    const double right = BaseValue(slots, check.right);
    const bool passed = check.relation == ">" ? left > right : left < right;
    sheet.checks.push_back(
        {SlotSymbol(check.left) + " " + std::string(check.relation) + " " + SlotSymbol(check.right),
         Number(left) + " " + std::string(check.relation) + " " + Number(right), passed});
    if (!passed) {
      sheet.correctionMessage = std::string(CorrectionMessage(check.failure));
      break;
    }
  }

  Verdict verdict = Verdict::Results;
  try {
    verdict = Calculate(slots, coldRecovery);
  } catch (const FloatingPointOverflow&) {
    sheet.failure = "Obliczenie przerwane: wynik przekracza zakres liczb.";
    return sheet;
  }
  if (verdict != Verdict::Results) {
    sheet.correctionMessage = std::string(CorrectionMessage(verdict));
    return sheet;
  }

  const auto formulas =
      coldRecovery ? std::vector<FormulaTemplate>(kColdFormulas.begin(), kColdFormulas.end())
                   : std::vector<FormulaTemplate>(kHeatFormulas.begin(), kHeatFormulas.end());
  for (const FormulaTemplate& formula : formulas) {
    // Results are read at their base units, as the formulas compute them.
    TMetricClass& result = *slots[static_cast<std::size_t>(formula.slot)];
    const std::int32_t unit = result.UnitIndex;
    result.UnitIndex = 0;
    sheet.formulas.push_back(
        {formula.slot, Description(formula.slot),
         SlotSymbol(formula.slot) + " = " + Expand(formula.expression, nullptr),
         Expand(formula.expression, &slots) + " = " + Number(result.BaseValue) + " [" +
             BaseUnitName(formula.slot) + "]"});
    result.UnitIndex = unit;
  }
  for (const FormulaTemplate& formula : formulas) {
    const TMetricClass& result = *slots[static_cast<std::size_t>(formula.slot)];
    sheet.results.push_back(
        {formula.slot, SlotSymbol(formula.slot), Description(formula.slot),
         FormatFixed(result.GetValue(), kResultPrecision, decimals(formula.slot)),
         std::string(result.UnitName())});
  }
  return sheet;
}

std::vector<SeasonWorksheet> WorkCase(const Case& value) {
  std::vector<SeasonWorksheet> sheets;
  for (const bool cold : {value.coldRecovery, !value.coldRecovery}) {
    if (value.Season(cold)) sheets.push_back(WorkSeason(value, cold));
  }
  return sheets;
}

}  // namespace zarvik
