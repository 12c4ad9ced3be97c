// The window-menu entries of case files and the report: save, open, recent cases, report.
#pragma once

#include <QList>
#include <QString>

#include "CaseFile.h"
#include "ToolSections.h"

class QAction;
class QWidget;

namespace zarvik {

class CaseDocument;
class CaseSession;

// Appends "Zapi&sz przypadek ...", "&Otwórz przypadek ...", the "Ostatnie przypa&dki" submenu
// and "R&aport ..." to `entries`, over `document`; `window` is the parent of their dialogs and is
// asked before it closes with unsaved changes. Nothing else happens until one of them is used.
CaseSession& InstallCaseEntries(QWidget& window, CaseDocument& document, QList<QAction*>& entries);

// Opens a case file as the open entry does once a file is chosen: a case that cannot be read is
// refused with a message and the document stays as it was. False when refused.
bool OpenCaseFile(CaseSession& session, const QString& path);

// What the window's report is made of: the case as the document holds it now (the tools used, or
// whose inputs the case holds; after a save, what its file holds) and what fills what it lacks,
// as the annual dialog fills it. `zarvik report` of the saved case gives the same report.
struct WindowReport {
  Case value;
  ReportDefaults defaults;
};
WindowReport ReportOfDocument(const CaseDocument& document);

// The file of the recent-cases list, beside the settings file.
QString RecentCasesFile();

}  // namespace zarvik
