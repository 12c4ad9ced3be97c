// A case file dropped on the main window.
#include "CaseDropFilter.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "CaseEntries.h"
#include "CaseFile.h"
#include "QtText.h"

namespace zarvik {

// Opens a case from one local case file dragged over the window. The event filter sits on the
// window and on the line edits that are its direct children when it is built. DroppedCaseFile
// decides whether a drag qualifies; a drag that does not is left to the widget's own handling.
QString DroppedCaseFile(const QMimeData& data) {
  const QList<QUrl> urls = data.urls();
  if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
  const QString path = urls.first().toLocalFile();
  return path.endsWith(ToQString(kCaseFileSuffix), Qt::CaseInsensitive) ? path : QString();
}

CaseDropFilter::CaseDropFilter(QWidget& window, CaseSession& session)
    : QObject(&window), session_(session) {
  setObjectName(QStringLiteral("CaseDropFilter"));
  window.setAcceptDrops(true);
  window.installEventFilter(this);
  const auto edits = window.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
  for (QLineEdit* edit : edits) edit->installEventFilter(this);
}

bool CaseDropFilter::eventFilter(QObject* /*watched*/, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  // QDragEnterEvent and QDragMoveEvent both derive from QDropEvent, so one cast serves the three
  // types let through above.
  auto* drop = static_cast<QDropEvent*>(event);
  const QString path = drop->mimeData() != nullptr ? DroppedCaseFile(*drop->mimeData()) : QString();
  if (path.isEmpty()) return false;
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  if (type == QEvent::Drop) {
    // The zero timer opens the file from the event loop, after this handler has returned; `this`
    // as the context cancels the call if the filter is destroyed first.
    QTimer::singleShot(0, this, [this, path] { OpenCaseFile(session_, path); });
  }
  return true;
}

}  // namespace zarvik
