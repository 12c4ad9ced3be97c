#include "DecimalKeyFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

#include "NumberText.h"

namespace zarvik {

QChar DecimalKey(QChar key, NumberStyle style) {
  if (key == QLatin1Char(',') || key == QLatin1Char('.')) return QLatin1Char(style.separator);
  return key;
}

DecimalKeyFilter::DecimalKeyFilter(NumberStyle style, Handler handler, QObject* parent)
    : QObject(parent), style_(style), handler_(std::move(handler)) {}

void DecimalKeyFilter::Watch(QWidget* edit) { edit->installEventFilter(this); }

bool DecimalKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (resending_ || event->type() != QEvent::KeyPress) return false;
  auto* keyEvent = static_cast<QKeyEvent*>(event);
  const QString text = keyEvent->text();
  if (text.size() != 1) return false;
  QChar key = text.front();
  handler_(watched, key);
  if (key == text.front()) return false;

  // The edit inserts the text of the key event, so the replaced character travels in a copy of
  // the event; the original is swallowed.
  const int code = key.isPrint() ? key.toUpper().unicode() : keyEvent->key();
  QKeyEvent replaced(QEvent::KeyPress, code, keyEvent->modifiers(), QString(key),
                     keyEvent->isAutoRepeat(), static_cast<quint16>(keyEvent->count()));
  resending_ = true;
  QCoreApplication::sendEvent(watched, &replaced);
  resending_ = false;
  return true;
}

}  // namespace zarvik
