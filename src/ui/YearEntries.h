// The annual dialog's window-menu entry.
#pragma once

#include <QAction>
#include <QList>

class QWidget;

namespace zarvik {

class CaseDocument;

// Appends "Opłacalność &roczna ..." over `document`; `window` is the parent of the dialog, which
// is created on the entry's first use. The climate year's inputs are kept from now on.
void InstallYearEntries(QWidget& window, CaseDocument& document, QList<QAction*>& entries);

}  // namespace zarvik
