// On a real X server: the settings dialog opened from the main window covers it; screenshots.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QTest>

#include "UiTestSupport.h"
#include "uZarvikForm.h"

using zarvik::TZarvikForm;

namespace {
const QRect kClientArea(300, 200, 600, 400);  // both windows, in screen coordinates
const QColor kDialogPanel(160, 160, 160);
const QColor kDialogBar(127, 127, 127);
}  // namespace

class SettingsDialogOnXServerTest : public QObject {
  Q_OBJECT

  // Waits until the server shows the dialog over the main window, then saves the screen there.
  static void Photograph(const QString& screenshot) {
    const auto grabArea = [] {
      return QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(kClientArea);
    };
    QImage shown = grabArea();
    QTRY_VERIFY_WITH_TIMEOUT((shown = grabArea()).pixelColor(300, 8) == kDialogPanel, 5000);
    QVERIFY(shown.save(screenshot));
    // The dialog's own bands, not the main window's colours, fill the area.
    for (const QPoint& p : {QPoint(590, 8), QPoint(150, 70), QPoint(550, 370)})
      QCOMPARE(shown.pixelColor(p), kDialogPanel);
    for (const QPoint& p : {QPoint(590, 50), QPoint(300, 247), QPoint(300, 390)})
      QCOMPARE(shown.pixelColor(p), kDialogBar);
  }

 private slots:
  void theDialogCoversTheMainWindowInEachMode_data() {
    QTest::addColumn<bool>("heat");
    QTest::addColumn<QString>("screenshot");
    QTest::newRow("opened in cold recovery") << false << "CfgForm-cold.png";
    QTest::newRow("opened in heat recovery") << true << "CfgForm-heat.png";
  }

  void theDialogCoversTheMainWindowInEachMode() {
    QFETCH(bool, heat);
    QFETCH(QString, screenshot);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    zarvik::testing::FreshProgramState state;
    zarvik::testing::ModalDialogWatch dialogs;

    TZarvikForm form;
    if (heat) zarvik::testing::ClickCheckBox(form, "cbOdzyskCiepla");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    dialogs.Expect([&screenshot](QDialog* dialog) {
      const bool exposed = QTest::qWaitForWindowExposed(dialog);
      if (exposed) Photograph(screenshot);
      dialog->reject();  // whatever happened, so that the modal loop ends
      QVERIFY(exposed);
    });
    // The settings entry of the window menu, as the user chooses it.
    auto* entry = form.findChild<QAction*>("actConfigure");
    QVERIFY(entry != nullptr);
    entry->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.Seen().size(), 1, 10000);
    QCOMPARE(dialogs.Seen().constFirst().title, QString("Ustawienia"));
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000);
  }
};

QTEST_MAIN(SettingsDialogOnXServerTest)
#include "SettingsDialogOnXServerTest.moc"
