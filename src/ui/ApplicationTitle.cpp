/*
 * Stores the application's title and desktop entry name process-wide through QGuiApplication's
 * static setters.
 */
#include "ApplicationTitle.h"

#include <QGuiApplication>

namespace zarvik {

void SetApplicationTitle() {
  QGuiApplication::setApplicationName(QStringLiteral("Zarvik energii"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.zarvik.Zarvik"));
}

}  // namespace zarvik
