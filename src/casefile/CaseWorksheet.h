// The worked calculation of a case, season by season, for the report: the inputs as the window
// shows them, then the calculation's own record of its checks and formulas written out with this
// case's numbers, then the results.
#pragma once

#include <string>
#include <vector>

#include "CaseFile.h"

namespace zarvik {

struct WorksheetInput {
  int slot = 0;
  std::string symbol;       // "T wew"
  std::string description;  // what the input stands for in this mode
  std::string valueText;    // as the edit shows it
  std::string usedText;     // the value the calculation uses, when the edit shows it rounded
  double value = 0.0;       // in the unit shown
  std::string unit;         // "°C", "m³/h", "PLN/kWh"
};

// A check or a formula as the calculation ran it.
struct WorksheetStep {
  int slot = 0;             // the slot a formula stores; 0 for a check
  std::string description;  // a formula's result, described
  std::string symbolic;     // "T zew > T wew", "Q = (i zew - i naw) · g · V / 3600"
  std::string substituted;  // "46 > 24", "(93 - 38) · 1,2 · 16500 / 3600 = 302,5 [kW]"
  bool passed = true;       // a check's outcome
};

struct WorksheetResult {
  int slot = 0;
  std::string symbol;
  std::string description;
  std::string valueText;  // as the result label shows it, without the unit
  double value = 0.0;     // in the unit shown
  std::string unit;
};

struct SeasonWorksheet {
  bool coldRecovery = true;
  std::string title;  // "Odzysk chłodu (lato)"
  std::vector<WorksheetInput> inputs;
  std::vector<WorksheetStep> checks;    // in the order they ran, up to the first that failed
  std::string correctionMessage;        // the window's message when a check failed
  std::string failure;                  // a run abandoned on an overflow
  std::vector<WorksheetStep> formulas;  // in the order they ran, in base units
  std::vector<WorksheetResult> results;

  [[nodiscard]] bool HasResults() const { return correctionMessage.empty() && failure.empty(); }
};

// Significant digits of the numbers in written-out formulas.
inline constexpr int kWorksheetDigits = 8;

// The season of the mode `coldRecovery`; the case must hold it. Every number is written with the
// windows' comma, as the report shows it.
SeasonWorksheet WorkSeason(const Case& value, bool coldRecovery);

// Every season the case holds, the mode shown first.
std::vector<SeasonWorksheet> WorkCase(const Case& value);

// A unit name as a typeset page writes it: "m^3/h" becomes "m³/h".
std::string TypesetUnit(std::string unit);

}  // namespace zarvik
