// The window-menu entries of case files and the report: save, open, recent cases, report.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "CaseFile.h"

class QAction;

namespace zarvik {

class TZarvikForm;

// Appends "Zapisz &przypadek ...", "&Otwórz przypadek ...", the "Ostatnie przypa&dki" submenu
// and "Rapor&t ..." to `entries`. Nothing else happens until one of them is used.
void InstallCaseEntries(TZarvikForm& form, QList<QAction*>& entries);

// Opens a case file into the window as the open entry does once a file is chosen: a case that
// cannot be read is refused with a message and the window stays as it was. False when refused.
bool OpenCaseFile(TZarvikForm& form, const QString& path);

// The inputs of a recovery mode as the window had them when the user last left that mode (or as
// the case last opened holds them), or nullopt when there are none; the units are those of the
// standard the window shows now. The one memory of the season not shown: cases save it and the
// annual dialog starts from it.
std::optional<CaseSeason> LeftSeason(TZarvikForm& form, bool coldRecovery);

// The file of the recent-cases list, beside the settings file.
QString RecentCasesFile();

}  // namespace zarvik
