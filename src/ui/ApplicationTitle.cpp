#include "ApplicationTitle.h"

#include <QGuiApplication>
#include <QTimer>

namespace zarvik {

void SetApplicationTitle() {
  QGuiApplication::setApplicationName(QStringLiteral("Zarvik energii"));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
  // On X11 the windows' class names their instance after RESOURCE_NAME, read when the first
  // window is created; it is withdrawn once the event loop runs, so that programs started from
  // the window (a browser for a link) do not inherit it. A name the user set stays.
  if (qEnvironmentVariableIsEmpty("RESOURCE_NAME")) {
    qputenv("RESOURCE_NAME", kDesktopId);
    QTimer::singleShot(0, [] { qunsetenv("RESOURCE_NAME"); });
  }
}

}  // namespace zarvik
