// One call for each feature's window-menu entries, in the order the menu shows them.
#include "FeatureMenu.h"

#include "AirEntries.h"
#include "CaseDropFilter.h"
#include "CaseEntries.h"
#include "DialogPlacement.h"
#include "EnterKeyFilter.h"
#include "HelpEntries.h"
#include "MenuAccessibility.h"
#include "WeatherDropFilter.h"
#include "YearEntries.h"

namespace zarvik {

FeatureSet InstallFeatureEntries(QWidget& window, CaseDocument& document) {
  FeatureSet features;
  features.cases = &InstallCaseEntries(window, document, features.entries);
  InstallYearEntries(window, document, features.entries);
  InstallAirEntries(window, document, features.entries);
  InstallHelpEntries(window, features.entries);
  // Files dropped on the window and on the climate-year tab.
  new CaseDropFilter(window, *features.cases);
  new WeatherDropFilter(window);
  new EnterKeyFilter(window);
  new MenuAccessibility(window, features.entries);
  new DialogPlacement(window);
  return features;
}

bool OpenCaseFile(const FeatureSet& features, const QString& path) {
  return features.cases != nullptr && OpenCaseFile(*features.cases, path);
}

}  // namespace zarvik
