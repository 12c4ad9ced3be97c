// Polish numerals of years and the payback sentences of every place that shows the year.
#include "AnnualText.h"

#include <cmath>
#include <cstdint>

#include "NumberText.h"

namespace zarvik {

// Builds the texts about years in layers: a noun is chosen for the number, the two are joined, a
// payback is worded from that or from its reason, and a table cell adds the NPV to the payback.
std::string_view YearsNoun(double value, int decimals) {
  if (decimals > 0) return "roku";
  const double whole = std::fabs(std::round(value));
  // Written as a negation so that NaN also leaves here; the bound keeps the cast to 64 bits
  // defined.
  if (!(whole < 1e15)) return "lat";
  const auto n = static_cast<std::int64_t>(whole);
  if (n == 1) return "rok";
  const std::int64_t lastTwo = n % 100;
  const std::int64_t last = n % 10;
  // 22 takes "lata", but 112 has the last two digits 12 and takes "lat".
  if (last >= 2 && last <= 4 && !(lastTwo >= 12 && lastTwo <= 14)) return "lata";
  return "lat";
}

std::string YearsText(double value, int decimals, NumberStyle style) {
  return FormatFixed(value, kResultPrecision, decimals, style) + " " +
         std::string(YearsNoun(value, decimals));
}

std::string PaybackText(const OptionalFigure& payback, int lifetimeYears, NumberStyle style,
                        int decimals) {
  if (payback.value) {
    if (*payback.value == 0) return "natychmiast";
    return YearsText(*payback.value, decimals, style);
  }
  // Only kNoPayback gets a bracketed explanation; another reason stands alone.
  if (payback.reason != kNoPayback) return payback.reason;
  std::string text(kNoPayback);
  if (payback.beyondLifetime) {
    text += " (" + YearsText(*payback.beyondLifetime, 1, style) + " > " +
            YearsText(lifetimeYears, 0, style) + ")";
  } else {
    text += " (";
    text += payback.never;
    text += ")";
  }
  return text;
}

std::string SensitivityCellText(const SensitivityCell& cell, int lifetimeYears, NumberStyle style,
                                int moneyDecimals, std::string_view separator) {
  if (!cell.npv) return cell.simplePayback.reason;
  // PaybackText is skipped without a value, as it would append the bracket.
  const std::string payback = cell.simplePayback.value
                                  ? PaybackText(cell.simplePayback, lifetimeYears, style)
                                  : cell.simplePayback.reason;
  return payback + std::string(separator) +
         FormatFixed(*cell.npv, kResultPrecision, moneyDecimals, style);
}

}  // namespace zarvik
