// What the tests of the annual dialog share: a fresh program state and a guard against modal
// dialogs for each test, the main window, the dialog opened from its window menu, and the
// dialog's controls by name.
#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <memory>

#include "CaseDocument.h"
#include "UiTestSupport.h"
#include "uYearForm.h"
#include "uZarvikForm.h"

namespace zarvik::testing {

class YearDialogFixture {
 protected:
  // The start and the end of each test function (init and cleanup).
  void StartFresh() {
    state = std::make_unique<FreshProgramState>();
    dialogs = std::make_unique<ModalDialogWatch>();
  }

  void CloseAll() {
    year = nullptr;
    form.reset();
    QCOMPARE(dialogs->UnexpectedCount(), 0);
    dialogs.reset();
    state.reset();
  }

  void OpenWindow() {
    form = std::make_unique<TZarvikForm>();
    if (byDesignMethod) {
      // A new case is counted by the climate year; these tests pick the design method first.
      ClimateInputs design = NewCaseClimate();
      design.method = YearMethod::Design;
      form->Document().SetClimateInputs(design);
      form->Document().UndoStack().clear();
    }
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }

  // The window-menu entry, triggered as the menu does.
  void OpenYearDialog() {
    auto* entry = form->findChild<QAction*>("actYear");
    QVERIFY(entry != nullptr);
    entry->trigger();
    year = form->findChild<TYearForm*>();
    QVERIFY(year != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(year));
  }

  template <typename T>
  T* Find(const QString& name) const {
    T* control = year->findChild<T*>(name);
    if (control == nullptr) qFatal("no control %s", qPrintable(name));
    return control;
  }

  // The text of the dialog's edit or label `name`.
  [[nodiscard]] QString Text(const QString& name) const {
    if (auto* edit = year->findChild<QLineEdit*>(name)) return edit->text();
    return Find<QLabel>(name)->text();
  }

  void Retype(const QString& name, const QString& keys) {
    testing::Retype(Find<QLineEdit>(name), keys);
  }
  void RetypeInWindow(const QString& name, const QString& keys) {
    testing::Retype(form->findChild<QLineEdit*>(name), keys);
  }

  // The window's new case is counted by the design method instead of the climate year.
  bool byDesignMethod = false;
  std::unique_ptr<FreshProgramState> state;
  std::unique_ptr<ModalDialogWatch> dialogs;
  std::unique_ptr<TZarvikForm> form;
  TYearForm* year = nullptr;
};

}  // namespace zarvik::testing
