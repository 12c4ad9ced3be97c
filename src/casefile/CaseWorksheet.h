// The worked calculation of a case, season by season, as texts for the report: inputs as the
// window shows them, the checks, each formula with this case's numbers, the results.
#pragma once

#include <string>
#include <vector>

#include "CaseFile.h"

namespace zarvik {

struct WorksheetInput {
  int slot = 0;
  std::string symbol;       // "T wew"
  std::string description;  // the slot's hint, or a description where it has none
  std::string valueText;    // as the edit shows it
  std::string unit;
};

struct WorksheetCheck {
  std::string condition;    // "T zew > T wew"
  std::string substituted;  // "46 > 24"
  bool passed = false;
};

struct WorksheetFormula {
  int slot = 0;
  std::string description;
  std::string symbolic;     // "Q = (i zew - i naw) · g · V / 3600"
  std::string substituted;  // "(93 - 38) · 1,2 · 16500 / 3600 = 302,5 [kW]"
};

struct WorksheetResult {
  int slot = 0;
  std::string symbol;
  std::string description;
  std::string valueText;  // as the result label shows it, without the unit
  std::string unit;
};

struct SeasonWorksheet {
  bool coldRecovery = true;
  std::string title;  // "Odzysk chłodu (lato)"
  std::vector<WorksheetInput> inputs;
  std::vector<WorksheetCheck> checks;  // in the order they run, up to the first that fails
  std::string correctionMessage;       // the window's message when a check failed
  std::string failure;                 // a run abandoned on an overflow
  std::vector<WorksheetFormula> formulas;
  std::vector<WorksheetResult> results;

  [[nodiscard]] bool HasResults() const { return correctionMessage.empty() && failure.empty(); }
};

// The season of the mode `coldRecovery`; the case must hold it. Uses the current decimal
// separator for every number.
SeasonWorksheet WorkSeason(const Case& value, bool coldRecovery);

// Every season the case holds, the mode shown first.
std::vector<SeasonWorksheet> WorkCase(const Case& value);

// The symbol of a slot as the formulas write it ("T wew", "Q w", "C 3").
std::string SlotSymbol(int slot);

}  // namespace zarvik
