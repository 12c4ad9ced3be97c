// The report's parts from the moist-air and whole-year tools: their tables, checks and charts.
#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Annual.h"
#include "CaseFile.h"
#include "SettingsStore.h"

namespace zarvik {

// One row of the CSV table.
struct ToolCsvRow {
  std::string section;
  std::string kind;  // "dane", "wynik", "komunikat"
  std::string symbol;
  std::string description;
  std::optional<double> value;  // the figure at full precision in `unit`; none for a text
  std::string text;             // as the report shows it
  std::string unit;
};

struct ToolSections {
  QString html;                                 // empty when the case holds neither tool
  std::vector<std::pair<QUrl, QImage>> images;  // the charts the html names, white, no alpha
  std::vector<ToolCsvRow> csv;
};

// What the report fills in for what a case lacks, from the settings the case is shown with, as the
// annual dialog and its climate tab do: the start values of a season the case does not hold and
// the whole year's inputs it does not hold. The built-in ones unless the caller gives others.
struct ReportDefaults {
  StartValueTable startValues = BuiltInStartValues();
  AnnualInputs annual;
};

// The moist-air states with every property, the frost check of heat recovery and the i-x chart;
// the whole year's figures, the Ecodesign and SFP checks, the sensitivity table and the cash-flow
// chart. Figures in the case's unit standard (moist air) and in PLN and kWh (the year), with the
// case's decimals. `dotsPerMillimetre` sets the resolution of the chart images; 0 draws none.
ToolSections BuildToolSections(const Case& value, const ReportDefaults& defaults,
                               double dotsPerMillimetre);

// The seasons the year is computed from: the case's own, or the given start values for a season
// the case does not hold.
std::pair<SeasonInputs, SeasonInputs> AnnualSeasons(const Case& value,
                                                    const StartValueTable& startValues);

}  // namespace zarvik
