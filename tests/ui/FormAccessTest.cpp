// The main window's access for the features: each call ends as the user's own action would.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "Catalog.h"
#include "UiTestSupport.h"
#include "uZarvikForm.h"

using zarvik::TZarvikForm;
using zarvik::testing::FreshProgramState;
using zarvik::testing::ModalDialogWatch;

class FormAccessTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<FreshProgramState> state;
  std::unique_ptr<ModalDialogWatch> watch;
  std::unique_ptr<TZarvikForm> form;

 private slots:
  void init() {
    state = std::make_unique<FreshProgramState>();
    watch = std::make_unique<ModalDialogWatch>();
    form = std::make_unique<TZarvikForm>();
  }
  void cleanup() {
    form.reset();
    QCOMPARE(watch->UnexpectedCount(), 0);
    watch.reset();
    state.reset();
  }

  void typingAValueRecalculatesAsTheKeyboardDoes() {
    QVERIFY(form->TypeValue(3, QStringLiteral("33000")));
    QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("edV"))->text(), QStringLiteral("33000"));
    QCOMPARE(form->ValueText(15), QStringLiteral("605,000 [kW]"));
    QVERIFY(!form->TypeValue(15, QStringLiteral("1")));  // a result has no edit
  }

  void pickingAUnitRewritesTheEditInTheNewUnit() {
    QVERIFY(form->PickUnit(3, QStringLiteral("m^3/s")));
    QCOMPARE(form->findChild<QComboBox*>(QStringLiteral("cbV"))->currentText(),
             QStringLiteral("m^3/s"));
    QCOMPARE(form->ValueText(3), QStringLiteral("4,58"));
    // The rewritten text is read back, as after the user's pick: 4,58 m^3/s is 16488 m^3/h.
    QCOMPARE(form->ValueText(15), QStringLiteral("302,280 [kW]"));
  }

  void pickingAUnitTheDropDownDoesNotOfferChangesNothing() {
    const QString before = form->ValueText(3);
    QVERIFY(!form->PickUnit(3, QStringLiteral("furlongs")));
    QVERIFY(!form->PickUnit(15, QStringLiteral("kW")));
    QCOMPARE(form->ValueText(3), before);
    QCOMPARE(form->findChild<QComboBox*>(QStringLiteral("cbV"))->currentText(),
             QStringLiteral("m^3/h"));
  }

  void aModeSwitchAnnouncesItselfWhileTheOldInputsAreStillShown() {
    QVERIFY(form->TypeValue(3, QStringLiteral("12345")));
    QString shownAtAnnouncement;
    connect(form.get(), &TZarvikForm::ModeAboutToSwitch, this,
            [&] { shownAtAnnouncement = form->ValueText(3); });
    form->SwitchRecoveryMode(false);
    QCOMPARE(shownAtAnnouncement, QStringLiteral("12345"));
    QVERIFY(!form->IsColdRecovery());
    QVERIFY(form->findChild<QCheckBox*>(QStringLiteral("cbOdzyskCiepla"))->isChecked());
    QSignalSpy spy(form.get(), &TZarvikForm::ModeAboutToSwitch);
    form->SwitchRecoveryMode(false);  // already there
    QCOMPARE(spy.count(), 0);
  }

  void aStandardSwitchActsAsTheCheckBox() {
    form->SwitchUnitStandard(true);
    QVERIFY(form->IsIPStandard());
    QVERIFY(form->findChild<QCheckBox*>(QStringLiteral("cbIP"))->isChecked());
    QVERIFY(!form->findChild<QCheckBox*>(QStringLiteral("cbISO"))->isChecked());
    QCOMPARE(form->findChild<QComboBox*>(QStringLiteral("cbV"))->currentText(),
             QStringLiteral("ft^3/h"));
  }

  void theCaptionSuffixOutlivesAModeSwitch() {
    form->SetCaptionSuffix(QStringLiteral(" – AHU-1[*]"));
    form->setWindowModified(true);
    QCOMPARE(form->windowTitle(), QStringLiteral("Zarvik energii chłodu – AHU-1[*]"));
    form->SwitchRecoveryMode(false);
    QCOMPARE(form->windowTitle(), QStringLiteral("Zarvik energii ciepła – AHU-1[*]"));
  }

  void aCloseGuardThatRefusesKeepsTheWindowOpen() {
    form->show();
    int asked = 0;
    form->SetCloseGuard([&] {
      ++asked;
      return false;
    });
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    form->SetCloseGuard([&] {
      ++asked;
      return true;
    });
    QVERIFY(form->close());
    QCOMPARE(asked, 2);
  }
};

QTEST_MAIN(FormAccessTest)
#include "FormAccessTest.moc"
