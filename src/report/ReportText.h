// The texts the report's parts share: core texts escaped for its HTML, and its numbers.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "CaseFile.h"
#include "NumberText.h"
#include "QtText.h"
#include "ShownDecimals.h"

namespace zarvik {

inline QString Html(std::string_view text) { return ToQString(text).toHtmlEscaped(); }

// A figure with `decimals` places and the decimal comma, as the windows show results.
inline std::string Fixed(double value, int decimals) {
  return FormatFixed(value, kResultPrecision, decimals, kScreenNumbers);
}

// The places a slot's figures take in the report: the case's own decimals.
inline int CaseDecimals(const Case& value, int slot) { return ShownDecimals(value.decimals, slot); }

}  // namespace zarvik
