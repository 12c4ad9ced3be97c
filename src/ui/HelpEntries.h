// The help's window-menu entries: the user's manual (also on F1) and "O programie".
#pragma once

#include <QAction>
#include <QList>

class QWidget;

namespace zarvik {

// Appends "Po&moc ..." (F1, also while a tool dialog of the program has the focus) and
// "O programi&e ..."; each dialog is created on its entry's first use and stays beside the
// window.
void InstallHelpEntries(QWidget& window, QList<QAction*>& entries);

}  // namespace zarvik
