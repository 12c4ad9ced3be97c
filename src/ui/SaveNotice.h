// A short sign that a save where the user sees no result has succeeded ("Zapisz" of the settings,
// "Zapisz jako domyślne" of the whole year): a note beside the control for a few seconds, which
// needs no answer and moves nothing.
#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace zarvik {

// "Zapisano <what> w pliku <settings file>." shown over `near` (its middle) for five seconds.
void ShowSavedNotice(QWidget& near, const QString& what);
// The same at a point of the screen, for a dialog that has closed on its save.
void ShowSavedNotice(const QPoint& at, const QString& what);

}  // namespace zarvik
