// The window menus are built anew at each opening around the same feature entries. A screen
// reader's view of an entry (its accessible interface) is made once per action and keeps the menu
// it was first shown in; once that menu is gone, the next menu's entries would hang from it and
// vanish from the reader. So the views of the shared entries are dropped when a menu showing them
// hides, and the next menu makes its own.
#pragma once

#include <QAction>
#include <QList>
#include <QObject>

class QWidget;

namespace zarvik {

class MenuAccessibility : public QObject {
 public:
  MenuAccessibility(QWidget& window, QList<QAction*> entries);
  ~MenuAccessibility() override;
  MenuAccessibility(const MenuAccessibility&) = delete;
  MenuAccessibility& operator=(const MenuAccessibility&) = delete;
  MenuAccessibility(MenuAccessibility&&) = delete;
  MenuAccessibility& operator=(MenuAccessibility&&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<QAction*> entries_;
};

}  // namespace zarvik
