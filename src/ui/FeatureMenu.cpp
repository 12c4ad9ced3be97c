// One call for each feature's window-menu entries, in the order the menu shows them.
#include "FeatureMenu.h"

#include "AirEntries.h"
#include "CaseEntries.h"
#include "YearEntries.h"

namespace zarvik {

void InstallFeatureEntries(TZarvikForm& form, QList<QAction*>& entries) {
  InstallCaseEntries(form, entries);
  InstallYearEntries(form, entries);
  InstallAirEntries(form, entries);
  (void)form;
  (void)entries;
}

}  // namespace zarvik
