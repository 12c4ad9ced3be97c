// The window-menu entries of the features beyond the calculator, created with the main window.
#pragma once

#include <QAction>
#include <QList>

namespace zarvik {

class TZarvikForm;

// Appends every feature's entries, in menu order; they are shown before the settings entry's
// separator. Each feature's installer only creates its actions: its dialogs and their libraries
// are created on first use.
void InstallFeatureEntries(TZarvikForm& form, QList<QAction*>& entries);

}  // namespace zarvik
