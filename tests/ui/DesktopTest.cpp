// What a desktop program offers beyond its calculator: the manual on F1 and in the window menu,
// "O programie", a case file dropped on the window, a weather file dropped on the climate tab.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>
#include <QUrl>
#include <memory>

#include "CaseDocument.h"
#include "ClimatePanel.h"
#include "DialogPlacement.h"
#include "HelpDialog.h"
#include "YearDialogFixture.h"

using zarvik::TAboutDialog;
using zarvik::TClimatePanel;
using zarvik::THelpDialog;
using zarvik::testing::YearDialogFixture;

namespace {

const QString kExampleCase = QStringLiteral(ZARVIK_SOURCE_DIR "/examples/przyklad.zarvik.json");

std::unique_ptr<QMimeData> Files(const QStringList& paths) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  data->setUrls(urls);
  data->setText(paths.join(QLatin1Char('\n')));
  return data;
}

// Drags `data` over `target` and drops it there as the toolkit delivers a drag; true when the
// target accepted the drag.
bool DragAndDrop(QWidget* target, const QMimeData& data) {
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  QTest::qWait(0);  // the file is opened once the drop has finished
  return drop.isAccepted();
}

// The screenshot's file name: "help.png", or "help-x1.5.png" at a scale of 1,5.
QString Screenshot(const char* name) {
  const qreal scale = qApp->devicePixelRatio();
  return QString::fromLatin1(name) +
         (scale == 1.0 ? QString() : QStringLiteral("-x%1").arg(scale)) + QStringLiteral(".png");
}

}  // namespace

class DesktopTest : public QObject, protected YearDialogFixture {
  Q_OBJECT

  QTemporaryDir files;

  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = files.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("no file");
    return path;
  }

 private slots:
  void init() {
    StartFresh();
    OpenWindow();
  }
  void cleanup() { CloseAll(); }

  void f1ShowsTheManualBesideTheWindow() {
    QTest::keyClick(form.get(), Qt::Key_F1);
    auto* help = form->findChild<THelpDialog*>();
    QVERIFY(help != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QVERIFY(!help->isModal());
    // A build-tree run reads the source tree's manual; the package test checks the installed one.
    QCOMPARE(help->Shown(), QStringLiteral(ZARVIK_SOURCE_DIR "/docs/manual.md"));
    const QString shown = help->findChild<QTextBrowser*>(QStringLiteral("tbManual"))->toPlainText();
    QVERIFY2(shown.startsWith(QStringLiteral("Zarvik: user's manual")), qPrintable(shown.left(80)));
    QVERIFY(shown.contains(QStringLiteral("Settings file")));
    // It opens at its beginning.
    auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("tbManual"));
    QCOMPARE(browser->textCursor().position(), 0);
    QCOMPARE(browser->verticalScrollBar()->value(), 0);
    help->grab().save(Screenshot("help"));  // the picture README.md shows
    // Once more: the same window comes to the front, no second one.
    form->findChild<QAction*>(QStringLiteral("actHelp"))->trigger();
    QCOMPARE(form->findChildren<THelpDialog*>().size(), 1);
  }

  void theHelpKeyWorksWhileAToolDialogHasTheFocus() {
    OpenYearDialog();
    year->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), year);
    QTest::keyClick(year, Qt::Key_F1);
    QTRY_VERIFY(form->findChild<THelpDialog*>() != nullptr);
  }

  void aboutNamesTheVersionTheSettingsFileAndTheLibrariesLicences() {
    form->findChild<QAction*>(QStringLiteral("actAbout"))->trigger();
    auto* about = form->findChild<TAboutDialog*>();
    QVERIFY(about != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    const QString text =
        about->findChild<QTextBrowser*>(QStringLiteral("tbAbout"))->toPlainText().simplified();
    about->grab().save(Screenshot("about"));
    for (const QString& part :
         {QStringLiteral("Wersja " ZARVIK_VERSION "."), state->SettingsFolder() + "/Zarvik.ini",
          QStringLiteral("jeszcze nie istnieje"), QStringLiteral("Qt 6"),
          QStringLiteral("LGPL-3.0"), QStringLiteral("nlohmann-json MIT"),
          QStringLiteral("libcsv LGPL-2.1 lub nowsza"), QStringLiteral("zlib Zlib"),
          QStringLiteral("{fmt} MIT"), QStringLiteral("libmd BSD-3-Clause"),
          QStringLiteral(ZARVIK_SOURCE_DIR "/docs/manual.md (F1).")})
      QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in: ") + text));
  }

  void aDialogStandsBesideTheWindow_data() {
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QPoint>("placed");
    QTest::newRow("room on the right")
        << QRect(100, 100, 600, 400) << QSize(760, 640) << QPoint(700, 100);
    QTest::newRow("room on the left only")
        << QRect(1200, 100, 600, 400) << QSize(760, 640) << QPoint(440, 100);
    // Nowhere beside it: below, kept on the screen, where it covers least of the window.
    QTest::newRow("too wide for either side")
        << QRect(660, 300, 600, 400) << QSize(1280, 700) << QPoint(640, 340);
    QTest::newRow("larger than the screen")
        << QRect(660, 300, 600, 400) << QSize(2000, 1200) << QPoint(0, 0);
  }

  void aDialogStandsBesideTheWindow() {
    QFETCH(QRect, window);
    QFETCH(QSize, dialog);
    QFETCH(QPoint, placed);
    QCOMPARE(zarvik::PlaceBeside(window, dialog, QRect(0, 0, 1920, 1040)), placed);
  }

  // On a screen with room the help opens beside the window, and stays where the user moves it.
  void theHelpOpensBesideTheWindow() {
    const QRect free = form->screen()->availableGeometry();
    if (free.width() < 1900) QSKIP("needs a screen 1920 pixels wide (tests/ui/screens)");
    form->move(free.topLeft() + QPoint(100, 100));
    QTest::keyClick(form.get(), Qt::Key_F1);
    auto* help = form->findChild<THelpDialog*>();
    QVERIFY(help != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QVERIFY2(!help->frameGeometry().intersects(form->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2").arg(help->x()).arg(help->y())));
    help->close();
    help->move(free.topLeft() + QPoint(50, 50));
    QTest::keyClick(form.get(), Qt::Key_F1);
    QCOMPARE(help->pos(), free.topLeft() + QPoint(50, 50));
  }

  // The settings dialog closes on "Zapisz": a note over the window says where they went.
  void savingTheSettingsSaysWhereTheyWent() {
    dialogs->Expect([](QDialog* dialog) {
      auto* save = dialog->findChild<QLabel*>(QStringLiteral("lblSave"));
      QVERIFY(save != nullptr);
      QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    });
    form->findChild<QAction*>(QStringLiteral("actConfigure"))->trigger();
    QTRY_VERIFY(!dialogs->Seen().isEmpty());
    QTRY_VERIFY(QToolTip::isVisible());
    dialogs->StopExpecting();
    QCOMPARE(QToolTip::text(), "Zapisano ustawienia w pliku " +
                                   QDir(state->SettingsFolder()).filePath("Zarvik.ini") + ".");
    QVERIFY(QFile::exists(QDir(state->SettingsFolder()).filePath("Zarvik.ini")));
  }

  void dropsOnTheWindow_data() {
    QTest::addColumn<QString>("target");  // the window, or the object name of one of its edits
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<bool>("opens");
    QTest::newRow("a case on the window") << QString() << QStringList{kExampleCase} << true;
    QTest::newRow("a case on an edit") << "edTZew" << QStringList{kExampleCase} << true;
    QTest::newRow("a text file") << QString() << QStringList{ZARVIK_SOURCE_DIR "/README.md"}
                                 << false;
    QTest::newRow("two cases") << QString() << QStringList{kExampleCase, kExampleCase} << false;
  }

  void dropsOnTheWindow() {
    QFETCH(QString, target);
    QFETCH(QStringList, dropped);
    QFETCH(bool, opens);
    QWidget* widget = form.get();
    if (!target.isEmpty()) widget = form->findChild<QLineEdit*>(target);
    const auto data = Files(dropped);
    QCOMPARE(DragAndDrop(widget, *data), opens);
    QCOMPARE(QString::fromStdString(form->Document().Path()), opens ? kExampleCase : QString());
    // An edit never takes the file's name as its text.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
      QVERIFY2(!edit->text().contains(QStringLiteral("json")), qPrintable(edit->text()));
  }

  void aWeatherFileDroppedOnTheClimateTabLoads() {
    OpenYearDialog();
    auto* panel = year->findChild<TClimatePanel*>();
    QVERIFY(panel != nullptr);
    year->findChild<QTabWidget*>(QStringLiteral("twYear"))->setCurrentWidget(panel);
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    // A case file is not a weather file: the tab does not take it.
    const auto notWeather = Files({kExampleCase});
    QVERIFY(!DragAndDrop(panel, *notWeather));
    QByteArray text("czas;t;RH\n");
    for (int day = 0; day < 365; ++day) {
      const QDate date = QDate(2023, 1, 1).addDays(day);
      for (int h = 0; h < 24; ++h)
        text += date.toString(QStringLiteral("yyyy-MM-dd ")).toLatin1() +
                QByteArray::number(h).rightJustified(2, '0') + ":00;-5;80\n";
    }
    const QString weather = WriteFile(QStringLiteral("mroz.csv"), text);
    const auto data = Files({weather});
    QVERIFY(DragAndDrop(panel, *data));
    QCOMPARE(QString::fromStdString(panel->Inputs().weatherPath), weather);
    // A refused file is named in a message box and changes nothing.
    const auto broken = Files({WriteFile(QStringLiteral("zla.csv"), "nie pogoda\n")});
    dialogs->Expect();
    QVERIFY(DragAndDrop(panel->findChild<QLineEdit*>(), *broken));
    QTRY_COMPARE(dialogs->Seen().size(), 1);
    dialogs->StopExpecting();
    QCOMPARE(dialogs->Seen().first().objectName, QStringLiteral("WeatherFileRefusedBox"));
    QCOMPARE(QString::fromStdString(panel->Inputs().weatherPath), weather);
  }
};

QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
