#include "ErrorReporter.h"

#include <QApplication>
#include <QMessageBox>

namespace zarvik {

namespace {
// True from the moment a report is accepted until its box has been closed. One failing user
// action can raise the same error many times over (a standard switch rewrites thirteen edits,
// each of them recalculating); like an error that escaped to the event loop, it shows one box.
bool reportPending = false;

void ShowErrorBox(const QString& text) {
  struct ClearPending {
    ~ClearPending() { reportPending = false; }
  } clearPending;
  QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
                  QMessageBox::Ok);
  box.setObjectName(QStringLiteral("ApplicationErrorBox"));
  box.setTextFormat(Qt::PlainText);  // a path or a system text is never read as markup
  box.exec();
}
}  // namespace

void ReportApplicationError(const QString& description) {
  if (reportPending || QCoreApplication::instance() == nullptr) return;
  QString text = description;
  if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
  reportPending = true;
  // Shown from the event loop, after the handler that failed has returned, never inside it.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [text] { ShowErrorBox(text); }, Qt::QueuedConnection);
}

}  // namespace zarvik
