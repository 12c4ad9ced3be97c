// A case file dropped on the main window opens as "Otwórz przypadek ..." opens a chosen file.
#pragma once

#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

namespace zarvik {

class CaseSession;

// The one local case file (*.zarvik.json) a drag carries, or an empty string.
QString DroppedCaseFile(const QMimeData& data);

// Watches the window and its edits (which would take the file's name as text): a drag of one case
// file is accepted and, once dropped, the file is opened after the drop has finished, so that
// the unsaved-changes question does not hold the drag's source. Other drags pass on.
class CaseDropFilter : public QObject {
 public:
  CaseDropFilter(QWidget& window, CaseSession& session);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CaseSession& session_;
};

}  // namespace zarvik
