// The moist-air tool's window-menu entry.
#pragma once

#include <QAction>
#include <QList>

class QWidget;

namespace zarvik {

class CaseDocument;

// Appends "Powietrze wilgotne ..."; the dialog, a view of the document's moist-air inputs, is
// created on the entry's first use.
void InstallAirEntries(QWidget& window, CaseDocument& document, QList<QAction*>& entries);

}  // namespace zarvik
