// The annual dialog as a user meets it: opened from the window menu, typed into, following the
// window live, remembering the season left, saving its defaults, and its cash-flow chart.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <memory>

#include "AnnualInputs.h"
#include "AnnualSettings.h"
#include "CaseDocument.h"
#include "CaseFile.h"
#include "QtText.h"
#include "YearDialogFixture.h"
#include "uYearForm.h"
#include "uZarvikForm.h"

using zarvik::TYearForm;
using zarvik::TZarvikForm;
using zarvik::testing::YearDialogFixture;

namespace {

// The dialog's figures that must go blank together when an input is bad.
// badInputGivesAShortRedCorrectionAndNoNumbers walks this list, so a result label left out of it
// is not checked for emptiness.
const QStringList kResultLabels{"lblEnergy",
                                "lblSaving",
                                "lblChiller",
                                "lblNetInvestment",
                                "lblNpv",
                                "lblSimplePayback",
                                "lblDiscountedPayback",
                                "lblIrr",
                                "lblCo2",
                                "lblEcodesign",
                                "lblSfp"};

}  // namespace

// Drives the real main window and its annual dialog through their controls and compares the texts
// they show, so most checks hold the Polish wording and the decimal comma as well as the number.
// Qt Test calls init and cleanup around each test function and each data row, which gives every
// case its own settings folder, dialog guard and window. A test calls OpenWindow before
// OpenYearDialog, because the dialog is reached through the window's menu entry; only then may the
// helpers that read the dialog be used. QObject has to stay the first base class for moc.
class YearFormTest : public QObject, protected YearDialogFixture {
  Q_OBJECT

 private:
  // No label, edit or table cell of the dialog shows a number that is not one.
  void ExpectNoBrokenNumbers() const {
    // Texts from labels, edits and cells are gathered first so that one loop can judge them all. A
    // table cell without an item gives a null pointer and is skipped.
    QStringList texts;
    for (const QLabel* label : year->findChildren<QLabel*>()) texts << label->text();
    for (const QLineEdit* edit : year->findChildren<QLineEdit*>()) texts << edit->text();
    const auto* table = Find<QTableWidget>("tblSensitivity");
    for (int i = 0; i < table->rowCount(); ++i) {
      for (int j = 0; j < table->columnCount(); ++j) {
        if (const QTableWidgetItem* item = table->item(i, j)) texts << item->text();
      }
    }
    for (const QString& text : texts) {
      // The search is case-sensitive, hence both spellings. It matches inside words too, so a
      // dialog text with "inf" in the middle of a word would fail here.
      QVERIFY2(!text.contains("NAN") && !text.contains("INF") && !text.contains("nan") &&
                   !text.contains("inf"),
               qPrintable(text));
    }
  }

 private slots:
  void init() {
    StartFresh();
    // OpenWindow reads this flag while it sets up the new case, so it has to be set before the
    // test body runs.
    byDesignMethod = true;  // the figures below are the design method's
  }
  // CloseAll destroys the window before it counts unexpected dialogs, so one that pops up while
  // the window goes down still fails the test.
  void cleanup() { CloseAll(); }

  void theEntryIsCreatedWithTheWindowButTheDialogOnlyOnFirstUse() {
    OpenWindow();
    auto* entry = form->findChild<QAction*>("actYear");
    QVERIFY(entry != nullptr);
    QCOMPARE(entry->text(), QString("Opłacalność &roczna ..."));
    // This has to be checked before OpenYearDialog, whose trigger creates the dialog.
    QVERIFY(form->findChild<TYearForm*>() == nullptr);
    OpenYearDialog();
    QCOMPARE(year->windowTitle(), QString("Opłacalność roczna"));
    // Modeless matters to other tests here: they type into the main window while the dialog stays
    // open.
    QVERIFY(!year->isModal());
    // A second use shows the same dialog.
    year->close();
    // Closing only hides the dialog, so the pointer held by the fixture stays usable. Triggering
    // the entry again must show that same object, and the count of one rules out a second dialog
    // being created beside it.
    form->findChild<QAction*>("actYear")->trigger();
    QCOMPARE(form->findChildren<TYearForm*>().size(), 1);
    QVERIFY(year->isVisible());
  }

  void theKeyboardWalksTheSeasonsFirstThenTheInvestment() {
    OpenWindow();
    OpenYearDialog();
    // Only the start of the chain is walked step by step. The places where one group hands over to
    // the next are checked one at a time further down.
    const QStringList expected{"gbCold", "edLatoTWew", "edLatoTZew"};
    Find<QWidget>("gbCold")->setFocus();
    QStringList walked{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, expected);
    // Puts the focus on a control, presses Tab once and names where the focus landed, so each
    // handover is checked on its own, whatever the chain before it does.
    const auto after = [](QWidget* from) {
      from->setFocus();
      QTest::keyClick(from, Qt::Key_Tab);
      return QApplication::focusWidget()->objectName();
    };
    QCOMPARE(after(Find<QLineEdit>("edLatoE3")), QString("gbHeat"));
    QCOMPARE(after(Find<QLineEdit>("edZimaE2")), QString("edRokX2"));
    QCOMPARE(after(Find<QLineEdit>("edRokN2")), QString("edInvestment"));
    // The keys go to whichever widget has the focus instead of through Retype, so the figures
    // below also prove that the focus really was in the investment edit.
    Find<QLineEdit>("edInvestment")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "100000");
    QCOMPARE(Text("lblSaving"), QString("50151,66 [PLN]"));
    QCOMPARE(Text("lblNetInvestment"), QString("76895,05 [PLN]"));
  }

  // The reference case for this class: 50151,66 for an investment of 100000 comes back in other
  // tests as the sign that nothing else changed. The net investment is the price less the chiller
  // saving, 100000 - 23104,95 = 76895,05, and the simple payback is 76895,05 / 50151,66 = 1,53
  // years.
  void theWorkedExampleOfBothSeasonsGivesTheAnnualSaving() {
    OpenWindow();
    OpenYearDialog();
    // Each price with its unit of energy or power, as the report gives it.
    QCOMPARE(Text("lblLatoE2Unit"), QString("[PLN/kWh]"));
    QCOMPARE(Text("lblZimaE2Unit"), QString("[PLN/kWh]"));
    QCOMPARE(Text("lblLatoE3Unit"), QString("[PLN/kW]"));
    Retype("edInvestment", "100000");
    QCOMPARE(Text("lblSaving"), QString("50151,66 [PLN]"));
    QCOMPARE(Text("lblChiller"), QString("23104,95 [PLN]"));
    QCOMPARE(Text("lblNetInvestment"), QString("76895,05 [PLN]"));
    QCOMPARE(Text("lblEnergy"), QString("1705565,400 [kWh]"));
    QCOMPARE(Text("lblNpv"), QString("508064,92 [PLN]"));
    QCOMPARE(Text("lblSimplePayback"), QString("1,53 roku"));
    QCOMPARE(Text("lblDiscountedPayback"), QString("1,64 roku"));
    QCOMPARE(Text("lblIrr"), QString("68,18 [%]"));
    QCOMPARE(Text("lblCo2"), QString("318240 [kg/rok]"));
    QCOMPARE(Text("lblEcodesign"), QString("spełnia: 76,0 % ≥ 73 %"));
    QCOMPARE(Text("lblSfp"), QString("nie spełnia: 1527 [W/(m^3/s)] > 300"));
    // An empty label text compares equal to a null QString, so this reads as "no problem shown".
    QCOMPARE(Text("lblProblem"), QString());
    // Both seasons and the fans are shown once each, in the window's units.
    QCOMPARE(Text("edLatoTZew"), QString("46,0"));
    QCOMPARE(Text("edZimaTZew"), QString("-10,0"));
    QCOMPARE(Text("edRokN2"), QString("22,000"));
    // The fan figures have one shared edit, so a summer copy must not exist. findChild is called
    // directly because Find ends the whole run when a control is missing.
    QVERIFY(year->findChild<QLineEdit*>("edLatoN2") == nullptr);
    QCOMPARE(Text("lblLatoTZewUnit"), QString("[°C]"));
    QCOMPARE(Find<QTableWidget>("tblSensitivity")->item(3, 3)->text().isEmpty(), false);
  }

  // The payback follows the net investment. With a price of 0 it is 0 - 23104,95, already below
  // zero, so there is nothing to pay back and no rate to find.
  void withoutAnInvestmentThePaybackIsImmediateAndTheRateUndefined() {
    OpenWindow();
    OpenYearDialog();
    Retype("edInvestment", "0");
    QCOMPARE(Text("lblSimplePayback"), QString("natychmiast"));
    QVERIFY(Text("lblIrr").startsWith("nieokreślona"));
    // The sensitivity table says it as the results do.
    QVERIFY(Find<QTableWidget>("tblSensitivity")->item(0, 0)->text().startsWith("natychmiast\n"));
    // (1000000 - 23104,95) / 50151,66 = 19,48, shown as 19,5 years, which is beyond the 15 years
    // of use.
    Retype("edInvestment", "1000000");
    QCOMPARE(Text("lblSimplePayback"), QString("nie zwraca się (19,5 roku > 15 lat)"));
    // (10000000 - 23104,95) / 50151,66 = 198,93 years. The discounted payback is not given as a
    // number here but only as lying beyond 1000 years.
    Retype("edInvestment", "10000000");
    QCOMPARE(Text("lblSimplePayback"), QString("nie zwraca się (198,9 roku > 15 lat)"));
    QCOMPARE(Text("lblDiscountedPayback"), QString("nie zwraca się (ponad 1000 lat)"));
  }

  void theWindowsSeasonFollowsTheWindowLive() {
    OpenWindow();
    OpenYearDialog();
    Retype("edInvestment", "100000");
    RetypeInWindow("edTZew", "40");
    QCOMPARE(Text("edLatoTZew"), QString("40,0"));
    QVERIFY(Text("lblSaving") != QString("50151,66 [PLN]"));
    // Typing the old temperature back must give the old saving to the last digit, so nothing of
    // the detour over 40 may stay behind.
    RetypeInWindow("edTZew", "46");
    QCOMPARE(Text("lblSaving"), QString("50151,66 [PLN]"));
    // A unit picked in the window is the dialog's unit too; the figures stay.
    QVERIFY(form->PickUnit(1, "°F"));
    QCOMPARE(Text("lblLatoTWewUnit"), QString("[°F]"));
    QCOMPARE(Text("lblZimaTWewUnit"), QString("[°F]"));
    // The heat season is not the one the window shows, yet its temperature is converted too: 26 °C
    // x 1,8 + 32 = 78,8 °F.
    QCOMPARE(Text("edZimaTWew"), QString("78,8"));
    QCOMPARE(Text("lblSaving"), QString("50151,66 [PLN]"));
  }

  void theOtherSeasonKeepsWhatItHadWhenTheWindowLeftIt() {
    OpenWindow();
    // The value is typed before the mode switch and the dialog is opened after it, so the dialog
    // can only learn the 40 from what was kept for the season left.
    RetypeInWindow("edTZew", "40");
    form->SwitchRecoveryMode(false);  // the window now shows the heat season's start values
    OpenYearDialog();
    QCOMPARE(Text("edLatoTZew"), QString("40,0"));
    QCOMPARE(Text("edZimaTZew"), QString("-10,0"));
    // The same window edit now belongs to the heat season, so the new value must reach the winter
    // edit and leave the summer one at 40.
    RetypeInWindow("edTZew", "-20");
    QCOMPARE(Text("edZimaTZew"), QString("-20,0"));
    QCOMPARE(Text("edLatoTZew"), QString("40,0"));
  }

  // An opened case is the dialog's new start: the season shown and the season left both come
  // from the case, whatever the dialog held before.
  void anOpenedCaseShowsBothOfItsSeasonsInTheOpenDialog() {
    OpenWindow();
    // The case to save has 40 in the cold season and -20 in the heat season, with the heat season
    // shown. Both differ from the start values 46 and -10, so neither can be right by accident.
    RetypeInWindow("edTZew", "40");
    form->SwitchRecoveryMode(false);
    RetypeInWindow("edTZew", "-20");
    const QTemporaryDir folder;
    const QString path = folder.filePath("sezony.zarvik.json");
    std::string error;
    // The path is turned into the platform's file name bytes because SaveCase takes a std::string.
    QVERIFY2(zarvik::SaveCase(QFile::encodeName(path).toStdString(), form->Document().Snapshot(),
                              &error),
             error.c_str());
    // After saving, both seasons get other values, 35 and -5, and the mode is changed back.
    // Anything left over from before OpenCase would then show in the checks below.
    form->SwitchRecoveryMode(true);
    RetypeInWindow("edTZew", "35");
    OpenYearDialog();
    Retype("edZimaTZew", "-5");
    QCOMPARE(Text("edLatoTZew"), QString("35,0"));
    QVERIFY(form->OpenCase(path));
    // The case was saved while the window was in heat recovery, so opening it has to bring that
    // mode back as well.
    QVERIFY(!form->IsColdRecovery());
    QCOMPARE(Text("edZimaTZew"), QString("-20,0"));
    QCOMPARE(Text("edLatoTZew"), QString("40,0"));
    QCOMPARE(Text("lblProblem"), QString());
  }

  void editingASeasonInTheDialogLeavesTheWindowAlone() {
    OpenWindow();
    OpenYearDialog();
    Retype("edInvestment", "100000");
    Retype("edZimaE2", "0,2");  // the heat season's prices, the fans' electricity among them
    // The window still shows its own price and its own chiller saving: the dialog's edit changed
    // the other season only.
    QCOMPARE(form->ValueText(13), QString("0,10"));
    QCOMPARE(form->ValueText(23), QString("23104,95 [PLN]"));
    // S = 2 x 34934.6844 + 21348.9738 - 2 x 6132
    QCOMPARE(Text("lblSaving"), QString("78954,34 [PLN]"));
  }

  // The full saving is made of 34934,6844 for heat and 21348,9738 for cold, less 6132 for the
  // fans: 50151,66. A season switched off loses its own part while the 6132 is still taken off in
  // full.
  void aSeasonSwitchedOffCountsAsZero() {
    OpenWindow();
    OpenYearDialog();
    Find<QGroupBox>("gbHeat")->setChecked(false);
    // 21348,9738 - 6132 = 15216,97.
    QCOMPARE(Text("lblSaving"), QString("15216,97 [PLN]"));
    Find<QGroupBox>("gbHeat")->setChecked(true);
    // Heat is switched on again before cold goes off, so one season is left at each step:
    // 34934,6844 - 6132 = 28802,68. The chiller saving belongs to the cold season and drops to
    // zero with it.
    Find<QGroupBox>("gbCold")->setChecked(false);
    QCOMPARE(Text("lblSaving"), QString("28802,68 [PLN]"));
    QCOMPARE(Text("lblChiller"), QString("0,00 [PLN]"));
  }

  // Qt Test pairs this with the test of the same name without "_data" and runs that once for each
  // row: the edit to spoil, the text typed into it and the exact correction expected.
  void badInputGivesAShortRedCorrectionAndNoNumbers_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("investment") << "edInvestment"
                                << "abc"
                                << "Popraw: Cena sekcji odzysku I";
    // An empty edit is an error of its own and is not read as zero.
    QTest::newRow("empty rate") << "edRate"
                                << ""
                                << "Popraw: Stopa dyskontowa r [%]";
    QTest::newRow("empty escalation") << "edEscalation"
                                      << ""
                                      << "Popraw: Wzrost cen energii w [%]";
    QTest::newRow("years") << "edYears"
                           << "0"
                           << "Okres eksploatacji musi być liczbą całkowitą od 1 do 100";
    // 2,5 lies within 1 to 100, so this row checks the demand for a whole number apart from the
    // range.
    QTest::newRow("fractional years") << "edYears"
                                      << "2,5"
                                      << "Okres eksploatacji musi być liczbą całkowitą od 1 do 100";
    // -100 is just under the lowest rate accepted, -99.
    QTest::newRow("rate") << "edRate"
                          << "-100"
                          << "Stopa dyskontowa musi być liczbą od -99 do 1000 (%)";
    QTest::newRow("eer") << "edEer"
                         << "0"
                         << "EER musi być liczbą większą od 0";
    // Two decimal commas make no number, and the correction names the season along with the
    // quantity.
    QTest::newRow("season") << "edZimaV"
                            << "1,2,3"
                            << "Popraw: V (zima)";
    QTest::newRow("fans") << "edRokN2"
                          << "10"
                          << "Lato: Popraw moce";
    QTest::newRow("summer") << "edLatoTWew"
                            << "50"
                            << "Lato: T wew - za wysokie";
    // 1E308 still fits into a double, whose limit is about 1,8E308, so the entry itself is
    // accepted and only the calculation with it leaves the range. The message therefore speaks of
    // the result and not of the input.
    QTest::newRow("overflow") << "edZimaV"
                              << "1E308"
                              << "Wynik poza zakresem liczb";
  }

  void badInputGivesAShortRedCorrectionAndNoNumbers() {
    // The names fetched must match the columns declared in the data function, or the test stops.
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    OpenWindow();
    OpenYearDialog();
    Retype(edit, typed);
    QCOMPARE(Text("lblProblem"), message);
    for (const QString& label : kResultLabels) QCOMPARE(Text(label), QString());
    ExpectNoBrokenNumbers();
    // Undoing the typing brings the figures back.
    Find<QLineEdit>(edit)->undo();
    // A single undo has to make the entry valid again, and the dialog must recalculate on it just
    // as it does on typing.
    QCOMPARE(Text("lblProblem"), QString());
    QVERIFY(!Text("lblSaving").isEmpty());
  }

  void implausibleSeasonsAreWarnedOfAndStillComputed() {
    OpenWindow();
    OpenYearDialog();
    Retype("edInvestment", "100000");
    Retype("edLatoX1", "2000");
    Retype("edZimaX1", "5000");
    // The changed X1 values raise no warning by themselves, so the one expected next comes from
    // the n t entry alone.
    QCOMPARE(Text("lblWarning"), QString());
    Retype("edZimaNt", "120");
    QCOMPARE(Text("lblWarning"), QString("Uwaga: n t (zima) ponad 100 %: 120 %"));
    QVERIFY(!Text("lblSaving").isEmpty());
    // Warnings and problems have separate labels: a warning leaves the figures standing, a problem
    // clears them.
    QCOMPARE(Text("lblProblem"), QString());
    // A season switched off is not looked at.
    Find<QGroupBox>("gbHeat")->setChecked(false);
    QCOMPARE(Text("lblWarning"), QString());
  }

  void theChartIsSavedAsPngOrSvgAsTheDialogShowsIt() {
    OpenWindow();
    OpenYearDialog();
    Retype("edInvestment", "100000");
    const QTemporaryDir folder;
    QString error;
    QVERIFY2(year->SaveChartTo(folder.filePath("wykres.png"), &error), qPrintable(error));
    const QImage image(folder.filePath("wykres.png"));
    QCOMPARE(image.size(), QSize(1800, 1120));
    int red = 0;
    // Every second pixel in both directions is enough, 900 x 560 samples, and keeps the slow
    // pixelColor calls down.
    for (int y = 0; y < image.height(); y += 2) {
      for (int x = 0; x < image.width(); x += 2) {
        const QColor c = image.pixelColor(x, y);
        // A loose range of red, so that softened edges of the mark do not decide the result.
        if (c.red() > 180 && c.green() < 40 && c.blue() < 40) ++red;
      }
    }
    QVERIFY2(red > 20, "the payback mark");
    QVERIFY2(year->SaveChartTo(folder.filePath("wykres.svg"), &error), qPrintable(error));
    QFile svg(folder.filePath("wykres.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray document = svg.readAll();
    QVERIFY(document.contains("<svg"));
    // The caption must be in the SVG as readable text, with the same 1,64 years that the dialog's
    // label gives for this investment.
    QVERIFY(document.contains("zwrot zdyskontowany: 1,64 roku"));
    // A folder that does not exist: a Polish message, no file.
    QVERIFY(!year->SaveChartTo(folder.filePath("brak/wykres.png"), &error));
    QVERIFY(error.startsWith("Nie można zapisać pliku"));
  }

  // Enter in an edit moves on as Tab does and never closes the dialog over the numbers typed;
  // on a button it still presses the button.
  void enterInAnEditMovesOnAndKeepsTheDialog() {
    OpenWindow();
    OpenYearDialog();
    year->activateWindow();
    // Activation reaches the application through the event loop, and a widget gets the keyboard
    // focus only in the active window, so the test waits here before it relies on focusWidget().
    QTRY_COMPARE(QApplication::activeWindow(), year);
    for (const char* name : {"edRate", "edInvestment"}) {
      auto* edit = Find<QLineEdit>(name);
      edit->setFocus();
      QTRY_COMPARE(QApplication::focusWidget(), edit);
      // Return is the main key and Enter the one on the number pad; Qt reports them as different
      // keys. The focus is set again for each, since the key before has moved it on.
      for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        edit->setFocus();
        QTest::keyClick(edit, key);
        QVERIFY(year->isVisible());
        QVERIFY(QApplication::focusWidget() != edit);
      }
    }
    // The button comes last because pressing it closes the dialog.
    auto* close = Find<QPushButton>("btnClose");
    close->setFocus();
    QTest::keyClick(close, Qt::Key_Return);
    QVERIFY(!year->isVisible());
  }

  // The dialog fits a 1366x768 screen at scale 1 and a 1920x1080 screen at scale 1.5 (1280x720
  // in the dialog's pixels), with a title bar and a panel taking their share.
  void theDialogFitsSmallScreens() {
    OpenWindow();
    OpenYearDialog();
    constexpr int kTitleAndPanel = 80;
    // The smaller measure of both screens: 1280 of 1366 and 1280 in width, 720 of 768 and 720 in
    // height. With 80 off for title and panel, the dialog has 1280 x 640.
    const QSize fit(1280, 720 - kTitleAndPanel);
    Retype("edInvestment", "100000");
    // The picture goes to the working directory for a person to look at. The scale factor in its
    // name keeps runs at different scales from overwriting each other.
    year->grab().save(QStringLiteral("year-dialog-scale-%1.png")
                          .arg(QString::fromLatin1(qgetenv("QT_SCALE_FACTOR"))));
    // The smallest size allowed, the size asked for and the size actually taken are checked
    // separately, since any one of them could be too large while the others fit.
    for (const QSize& size : {year->minimumSizeHint(), year->sizeHint(), year->size()}) {
      QVERIFY2(size.width() <= fit.width() && size.height() <= fit.height(),
               qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    }
    // Every control can be reached: none lies outside the dialog.
    const QRect inside = year->rect();
    // The search goes down through all levels, so positions are mapped into the dialog's
    // coordinates before they are compared. Children hidden on purpose are left out.
    for (const QWidget* child : year->findChildren<QWidget*>()) {
      if (!child->isVisibleTo(year)) continue;
      const QRect place(child->mapTo(year, QPoint(0, 0)), child->size());
      QVERIFY2(inside.contains(place), qPrintable(child->objectName()));
    }
  }

  // Where every visible control of the dialog stands.
  [[nodiscard]] QMap<QString, QRect> Places() const {
    QMap<QString, QRect> places;
    // Widgets without a name are keyed by a running number. Two calls can be compared as long as
    // the same unnamed widgets are visible in the same order.
    int unnamed = 0;
    for (const QWidget* child : year->findChildren<QWidget*>()) {
      if (!child->isVisibleTo(year)) continue;
      const QString name =
          child->objectName().isEmpty() ? QString::number(unnamed++) : child->objectName();
      places[name] = QRect(child->mapTo(year, QPoint(0, 0)), child->size());
    }
    return places;
  }

  void resultTextsOfAnyLengthMoveNothing() {
    OpenWindow();
    OpenYearDialog();
    Retype("edInvestment", "100000");
    // Layout changes are carried out from the event queue, so it is emptied before positions are
    // taken, here and again in each comparison.
    QApplication::processEvents();
    const QMap<QString, QRect> before = Places();
    // Compares each place recorded at the start with the present one. A control that has
    // disappeared gives an empty rectangle and so fails too. A failed check leaves only this
    // lambda; the test goes on but counts as failed.
    const auto same = [&](const char* step) {
      QApplication::processEvents();
      const QMap<QString, QRect> now = Places();
      for (auto it = before.begin(); it != before.end(); ++it) {
        QVERIFY2(now.value(it.key()) == it.value(), qPrintable(it.key() + " after " + step));
      }
    };
    Retype("edInvestment", "10000000");  // the longest paybacks
    same("no payback");
    Retype("edInvestment", "0");  // the longest rate of return
    same("immediate payback");
    Retype("edZimaNt", "120");
    Retype("edLatoX1", "9000");  // a warning of several findings
    same("warnings");
    Retype("edRate", "abc");  // a problem instead of figures
    same("problem");
  }

  void theSensitivityTableShowsEveryColumnWhole() {
    OpenWindow();
    OpenYearDialog();
    Retype("edInvestment", "1000000");  // payback texts with their periods
    QApplication::processEvents();
    const auto* table = Find<QTableWidget>("tblSensitivity");
    int columns = 0;
    // The viewport is the area without headers, so a sum of column widths within it means that no
    // column needs scrolling to. The rows are measured likewise.
    for (int j = 0; j < table->columnCount(); ++j) columns += table->columnWidth(j);
    QVERIFY(columns <= table->viewport()->width());
    int rows = 0;
    for (int i = 0; i < table->rowCount(); ++i) rows += table->rowHeight(i);
    QVERIFY(rows <= table->viewport()->height());
    // Each cell's text fits its cell as wrapped.
    for (int i = 0; i < table->rowCount(); ++i) {
      for (int j = 0; j < table->columnCount(); ++j) {
        const QRect cell = table->visualRect(table->model()->index(i, j));
        // The text is laid out in the cell's width less 3 pixels on each side. Wrapping makes it
        // taller, so a text too long shows up in the height, and a single word too long in the
        // width.
        const QRect needed = table->fontMetrics().boundingRect(cell.adjusted(3, 0, -3, 0),
                                                               Qt::TextWordWrap | Qt::AlignCenter,
                                                               table->item(i, j)->text());
        QVERIFY2(needed.width() <= cell.width() && needed.height() <= cell.height(),
                 qPrintable(table->item(i, j)->text()));
      }
    }
  }

  void saveAsDefaultsWritesItsOwnSectionOnly() {
    OpenWindow();
    OpenYearDialog();
    Retype("edYears", "20");
    // Typed and shown with a decimal comma, but written to the file with a point, as the check for
    // 7.5 below shows.
    Retype("edRate", "7,5");
    Retype("edGridEmission", "0,7");
    QVERIFY(Text("lblGridEmissionSource").startsWith("wartość własna; domyślnie 0,553"));
    QTest::mouseClick(Find<QPushButton>("btnSaveDefaults"), Qt::LeftButton);
    // The save says so beside its button, where nothing else changes.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), "Zapisano dane inwestycji jako domyślne w pliku " +
                                   QDir(state->SettingsFolder()).filePath("Zarvik.ini") + ".");
    QFile file(QDir(state->SettingsFolder()).filePath("Zarvik.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains("[Oplacalnosc]"), qPrintable(text));
    QVERIFY(text.contains("LataEksploatacji=20"));
    QVERIFY(text.contains("StopaDyskontowa=7.5"));
    // The settings folder started out empty, so a [Zarvik] section could only come from this save
    // having written the window's settings too.
    QVERIFY2(!text.contains("[Zarvik]"), qPrintable(text));
    // A new window's dialog starts from them.
    year = nullptr;
    // The dialog goes with its window, which is why the fixture's pointer is cleared first. The
    // program state is kept, so the next window reads the very file just written.
    form.reset();
    OpenWindow();
    OpenYearDialog();
    QCOMPARE(Text("edYears"), QString("20"));
    QCOMPARE(Text("edRate"), QString("7,5"));
    QCOMPARE(Text("edGridEmission"), QString("0,7"));
  }

  // Each factor's note names its declared default: a changed declaration changes the note.
  void theFactorNotesNameTheDeclaredDefaults() {
    OpenWindow();
    OpenYearDialog();
    // The expected numbers and sources are taken from the declarations themselves, so a new
    // default needs no change in this test.
    const struct {
      const char* edit;
      const char* note;
      const zarvik::SettingDecl& decl;
      const zarvik::LabelledFactor& factor;
    } factors[] = {
        {"edGridEmission", "lblGridEmissionSource", zarvik::kGridEmissionSetting,
         zarvik::kDefaultGridEmission},
        {"edHeatEmission", "lblHeatEmissionSource", zarvik::kHeatEmissionSetting,
         zarvik::kDefaultHeatEmission},
        {"edEer", "lblEerSource", zarvik::kCoolingEerSetting, zarvik::kDefaultCoolingEer}};
    for (const auto& f : factors) {
      const QString source = zarvik::ToQString(f.factor.source);
      const QString declared = zarvik::ShownGeneral(f.decl.defaultValue);
      QCOMPARE(Text(f.edit), declared);
      QCOMPARE(Text(f.note), "źródło: " + source);
      // Twice the default is sure to differ from it as long as the default is not zero.
      Retype(f.edit, zarvik::ShownGeneral(f.decl.defaultValue * 2));
      QCOMPARE(Text(f.note), "wartość własna; domyślnie " + declared + " – " + source);
      // Typing the default again brings the plain source note back: the note depends on the value
      // and not on whether the edit was ever touched.
      Retype(f.edit, declared);
      QCOMPARE(Text(f.note), "źródło: " + source);
    }
  }

  void aFailedSaveIsReportedAndChangesNothing() {
    OpenWindow();
    OpenYearDialog();
    // This is done once the window is open, so only the save meets the obstacle and not the
    // loading of the settings.
    QDir(state->SettingsFolder()).mkdir("Zarvik.ini");  // a folder where the file should be
    // It must come before the click, because a message box that nobody expects fails the test. The
    // default handler then presses its first button.
    dialogs->Expect();
    QTest::mouseClick(Find<QPushButton>("btnSaveDefaults"), Qt::LeftButton);
    QTRY_COMPARE(dialogs->Seen().size(), 1);
    QVERIFY(dialogs->Seen().first().text.startsWith("Nie można zapisać pliku ustawień"));
    QVERIFY(QFileInfo(QDir(state->SettingsFolder()).filePath("Zarvik.ini")).isDir());
  }

  void theChartShowsTheCumulativeCashFlowWithThePaybackPoint() {
    OpenWindow();
    OpenYearDialog();
    Retype("edInvestment", "100000");
    // A set size gives the pixel counts below a known chart to count in.
    year->resize(1240, 720);
    QWidget* chart = year->findChild<QWidget*>("chCashFlow");
    QVERIFY(chart != nullptr);
    QVERIFY(chart->isVisible());
    QTest::qWait(50);
    const QImage image = chart->grab().toImage();
    image.save("year-chart.png");
    year->grab().save("year-dialog.png");
    // The red payback mark and the blue line are drawn.
    int red = 0;
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Clear red is the payback mark. The blue test limits red as well, which keeps the white
        // background from being counted.
        if (c.red() > 180 && c.green() < 40 && c.blue() < 40) ++red;
        if (c.blue() > 150 && c.red() < 100) ++blue;
      }
    }
    QVERIFY2(red > 20, qPrintable(QString::number(red)));
    QVERIFY2(blue > 50, qPrintable(QString::number(blue)));
    // Never paid back: no mark.
    Retype("edInvestment", "10000000");
    QTest::qWait(50);
    const QImage none = chart->grab().toImage();
    int redNow = 0;
    for (int y = 0; y < none.height(); ++y) {
      for (int x = 0; x < none.width(); ++x) {
        const QColor c = none.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 40 && c.blue() < 40) ++redNow;
      }
    }
    // The red has to fall below half of what it was and need not vanish: after 50 red pixels
    // before, 24 pass and 25 do not.
    QVERIFY2(redNow < red / 2, qPrintable(QString::number(redNow)));
  }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(YearFormTest)
#include "YearFormTest.moc"
