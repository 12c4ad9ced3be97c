// A screen reader's view of the shared window-menu entries, made anew for every menu.
#include "MenuAccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <algorithm>
#include <utility>

namespace zarvik {

MenuAccessibility::MenuAccessibility(QWidget& window, QList<QAction*> entries)
    : QObject(&window), entries_(std::move(entries)) {
  setObjectName(QStringLiteral("MenuAccessibility"));
  qApp->installEventFilter(this);
}

MenuAccessibility::~MenuAccessibility() { qApp->removeEventFilter(this); }

bool MenuAccessibility::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Hide) return false;
  const auto* menu = qobject_cast<QMenu*>(watched);
  if (menu == nullptr) return false;
  const QList<QAction*> shown = menu->actions();
  // The features' entries, and the window's own (the settings entry, undo and redo), which every
  // window menu shares too: any action of a menu that shows a feature entry.
  if (std::none_of(shown.begin(), shown.end(),
                   [this](QAction* action) { return entries_.contains(action); }))
    return false;
  for (QAction* action : shown) {
    // Only a view already made is found here: no factory makes one for a bare action.
    if (QAccessibleInterface* view = QAccessible::queryAccessibleInterface(action))
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(view));
  }
  return false;
}

}  // namespace zarvik
