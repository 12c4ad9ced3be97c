// The main window's access for the features: each call ends as the user's own action would.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "CaseDocument.h"
#include "Catalog.h"
#include "UiTestSupport.h"
#include "uZarvikForm.h"

using zarvik::TZarvikForm;
using zarvik::testing::FreshProgramState;
using zarvik::testing::ModalDialogWatch;

// Every test gets its own program state, dialog watch and window, so no typed value or chosen unit
// reaches the next one.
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
    // The window goes first, while the watch still runs, so a dialog raised by closing it is
    // counted too.
    form.reset();
    QCOMPARE(watch->UnexpectedCount(), 0);
    watch.reset();
    state.reset();
  }

  void typingAValueRecalculatesAsTheKeyboardDoes() {
    QVERIFY(form->TypeValue(3, QStringLiteral("33000")));
    QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("edV"))->text(), QStringLiteral("33000"));
    // A result's text carries its unit, an edit's does not. 605 kW at 33000 m^3/h is the same
    // ratio as the 302,280 kW at 16488 m^3/h expected in the next test.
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
    // Slot 15 is a result without a drop-down, so even the unit it is shown in is refused.
    QVERIFY(!form->PickUnit(15, QStringLiteral("kW")));
    QCOMPARE(form->ValueText(3), before);
    QCOMPARE(form->findChild<QComboBox*>(QStringLiteral("cbV"))->currentText(),
             QStringLiteral("m^3/h"));
  }

  void aModeSwitchKeepsTheSeasonLeftInTheDocument() {
    QVERIFY(form->TypeValue(3, QStringLiteral("12345")));
    form->SwitchRecoveryMode(false);
    QVERIFY(!form->IsColdRecovery());
    QVERIFY(form->findChild<QCheckBox*>(QStringLiteral("cbOdzyskCiepla"))->isChecked());
    // Season(true) is the cold season just left; it is optional, so its presence is checked before
    // it is read.
    const std::optional<zarvik::CaseSeason> left = form->Document().Season(true);
    QVERIFY(left.has_value());
    // The document keeps the typed text and the number read from it side by side, and both must
    // survive the switch.
    QCOMPARE(left->inputs[3].text.value_or(""), std::string("12345"));
    QCOMPARE(left->inputs[3].value, 12345.0);
    int heard = 0;
    const QMetaObject::Connection connection =
        QObject::connect(&form->Document(), &zarvik::CaseDocument::changed,
                         [&](const zarvik::CaseChanges&) { ++heard; });
    form->SwitchRecoveryMode(false);  // already there
    // The lambda refers to a local counter and the document outlives this function, so the
    // connection must be cut before returning.
    QObject::disconnect(connection);
    QCOMPARE(heard, 0);
  }

  void aStandardSwitchActsAsTheCheckBox() {
    form->SwitchUnitStandard(true);
    QVERIFY(form->IsIPStandard());
    QVERIFY(form->findChild<QCheckBox*>(QStringLiteral("cbIP"))->isChecked());
    QVERIFY(!form->findChild<QCheckBox*>(QStringLiteral("cbISO"))->isChecked());
    // The switch also has to change the units on offer: the volume goes from m^3/h to ft^3/h.
    QCOMPARE(form->findChild<QComboBox*>(QStringLiteral("cbV"))->currentText(),
             QStringLiteral("ft^3/h"));
  }

  void theCaptionNamesAnOpenCaseAcrossAModeSwitch() {
    zarvik::Case value = form->Document().Snapshot();
    value.name = "AHU-1";
    form->Document().Open(value, "/tmp/ahu-1.zarvik.json");
    // Qt puts the modified mark in place of [*], but windowTitle() returns the placeholder itself.
    // The title therefore reads the same in either state, and isWindowModified() is checked
    // separately.
    QCOMPARE(form->windowTitle(), QStringLiteral("Zarvik energii chłodu – AHU-1[*]"));
    QVERIFY(!form->isWindowModified());
    form->SwitchRecoveryMode(false);
    QCOMPARE(form->windowTitle(), QStringLiteral("Zarvik energii ciepła – AHU-1[*]"));
    QVERIFY(form->isWindowModified());  // the case held no heat season
  }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(FormAccessTest)
#include "FormAccessTest.moc"
