// The window-menu entries of the features beyond the calculator, created with the main window.
#pragma once

#include <QAction>
#include <QList>
#include <QString>

class QWidget;

namespace zarvik {

class CaseDocument;
class CaseSession;

// The features' entries in menu order, and the case files' session behind some of them.
struct FeatureSet {
  QList<QAction*> entries;
  CaseSession* cases = nullptr;
};

// Creates every feature's entries over the window's document (`window` is their dialogs' parent);
// they are shown before the settings entry's separator. Each feature's installer only creates its
// actions: its dialogs and their libraries are created on first use.
FeatureSet InstallFeatureEntries(QWidget& window, CaseDocument& document);

// Opens a case file through the case files' session, as its entry does once a file is chosen.
bool OpenCaseFile(const FeatureSet& features, const QString& path);

}  // namespace zarvik
