// The report's section of the climate year: the weather source, the schedule and the other
// inputs, the year's figures beside the design method's, the monthly table and both charts.
#pragma once

#include "CaseFile.h"
#include "ToolSections.h"

namespace zarvik {

// Appends the section to `sections` (html, chart images, CSV rows) when the case uses the climate
// method; a case on the design method gets nothing. A weather source that cannot be read is
// named with its reason instead of the figures. `dotsPerMillimetre` 0 draws no charts.
void AppendClimateSection(const Case& value, const ReportDefaults& defaults,
                          double dotsPerMillimetre, ToolSections& sections);

}  // namespace zarvik
