// A short sign of a successful save.
#include "SaveNotice.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include "QtText.h"
#include "SettingsFileLocation.h"

namespace zarvik {

namespace {

constexpr int kShownMilliseconds = 5000;

QString Notice(const QString& what) {
  const QString file = QDir::toNativeSeparators(ToQString(SettingsFilePath().string()));
  return QStringLiteral("Zapisano %1 w pliku %2.").arg(what, file);
}

}  // namespace

void ShowSavedNotice(QWidget& near, const QString& what) {
  QToolTip::showText(near.mapToGlobal(near.rect().center()), Notice(what), &near, QRect(),
                     kShownMilliseconds);
}

void ShowSavedNotice(const QPoint& at, const QString& what) {
  // Once the closing dialog has handed the activation back, which would hide a note shown now:
  // over the window that is active then, else where the dialog stood.
  QTimer::singleShot(0, qApp, [at, what] {
    if (QWidget* active = QApplication::activeWindow()) {
      ShowSavedNotice(*active, what);
    } else {
      QToolTip::showText(at, Notice(what), nullptr, QRect(), kShownMilliseconds);
    }
  });
}

}  // namespace zarvik
