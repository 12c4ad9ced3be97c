// Enter in an edit of a tool dialog moves on.
#include "EnterKeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "uAirForm.h"
#include "uYearForm.h"

namespace zarvik {

EnterKeyFilter::EnterKeyFilter(QWidget& window) : QObject(&window), window_(window) {
  setObjectName(QStringLiteral("EnterKeyFilter"));
  qApp->installEventFilter(this);
}

EnterKeyFilter::~EnterKeyFilter() { qApp->removeEventFilter(this); }

bool EnterKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit == nullptr) return false;
  QWidget* dialog = edit->window();
  if (dialog->parentWidget() != &window_ ||
      (qobject_cast<TYearForm*>(dialog) == nullptr && qobject_cast<TAirForm*>(dialog) == nullptr))
    return false;
  // The edit's own handling (an open completer, an input mask) comes first.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(edit, &tab);
  return true;
}

}  // namespace zarvik
