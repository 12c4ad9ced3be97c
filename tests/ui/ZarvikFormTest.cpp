// The main window as a user meets it: start-up, typing, unit picks, switches, messages, painting.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <memory>

#include "CaseDocument.h"
#include "Catalog.h"
#include "Translations.h"
#include "UiTestSupport.h"
#include "uZarvikForm.h"

using zarvik::TZarvikForm;
using zarvik::testing::FreshProgramState;
using zarvik::testing::kColdBar;
using zarvik::testing::kColdPanel;
using zarvik::testing::kHeatBar;
using zarvik::testing::kHeatPanel;
using zarvik::testing::ModalDialogWatch;
using zarvik::testing::WhenMenuOpen;

namespace {

// A painted pixel of exactly this colour must be a hole in the window's mask, and any other pixel
// must lie inside it. The brand-letter test compares the two pixel by pixel, so this value has to
// equal the one the form paints with.
const QColor kKey(0x56, 0x34, 0x12);

// The controls that only cold recovery shows.
const QStringList kColdOnly{"lblINaw", "edINaw",   "cbINaw", "lblIZew", "edIZew", "cbIZew",
                            "lblTOdz", "lblTOdzI", "lblQr",  "lblQrI",  "lblCR",  "lblCRI",
                            "lblE1",   "edE1",     "cbE1",   "lblE3",   "edE3",   "cbE3"};

// Runs parallel to kEdits, kISOUnits and kIPUnits: position n is the same quantity in all four
// lists. The redisplay test pairs kEdits[n] with kUnitBoxes[n], so an entry added, removed or
// moved in one list has to change in the others too.
const QStringList kUnitBoxes{"cbTWew", "cbTZew", "cbV",  "cbG",  "cbIZew", "cbINaw", "cbNt",
                             "cbX1",   "cbX2",   "cbN1", "cbN2", "cbE1",   "cbE2",   "cbE3"};
// Same order as kUnitBoxes. It includes the four edits that heat recovery hides, since a hidden
// edit can still be found and read.
const QStringList kEdits{"edTWew", "edTZew", "edV",  "edG",  "edIZew", "edINaw", "edNt",
                         "edX1",   "edX2",   "edN1", "edN2", "edE1",   "edE2",   "edE3"};
// Order matters twice: kColdResults lists its texts in the same sequence, and the
// correction-message test takes the first eight as the labels to be emptied, which leaves lblC3,
// the headline, to be the last.
const QStringList kResultLabels{"lblQ",  "lblTOdz", "lblQw", "lblQr", "lblE",
                                "lblC1", "lblC2",   "lblCR", "lblC3"};

const QStringList kColdResults{"302,500 [kW]",  "29,280 [°C]",      "92,420 [kW]",
                               "210,080 [kW]",  "646938,600 [kWh]", "21348,97 [PLN]",
                               "6132,00 [PLN]", "15216,97 [PLN]",   "23104,95 [PLN]"};
// Default units under cbISO, in the order of kUnitBoxes. A mode switch has to bring them back as
// well, even after a different unit was picked.
const QStringList kISOUnits{"°C", "°C", "m^3/h", "kg/m^3", "kJ/kg", "kJ/kg", "%",
                            "h",  "h",  "kW",    "kW",     "PLN",   "PLN",   "PLN"};
// Differs from kISOUnits in six places: both temperatures, V, G and both powers. Enthalpies, the
// percentage, hours and money keep their units when the standard changes.
const QStringList kIPUnits{"°F", "°F", "ft^3/h", "lb/ft^3", "kJ/kg", "kJ/kg", "%",
                           "h",  "h",  "BTU/h",  "BTU/h",   "PLN",   "PLN",   "PLN"};

}  // namespace

// Drives a real TZarvikForm with simulated mouse and keyboard input and reads the outcome from the
// controls or from the screen. Qt Test calls init, the test and cleanup for each test slot, and
// again for each row of a matching _data slot, so no test may count on what an earlier one left.
// The window is not made by init: a test opens it itself, after writing any settings it needs.
class ZarvikFormTest : public QObject {
  Q_OBJECT

 private:
  // Outermost of the three: created first and released last, so the program state set up for a
  // test covers the whole life of its window.
  std::unique_ptr<FreshProgramState> state;
  // Has to exist before a window does, because cleanup asks it whether a dialog appeared that the
  // test had not announced.
  std::unique_ptr<ModalDialogWatch> dialogs;
  // Empty until the test calls OpenWindow or builds the form itself. The helpers below dereference
  // it without a check, so none of them may run before that.
  std::unique_ptr<TZarvikForm> form;

  // Waits for exposure because the tests that follow grab pixels and send input to a window that
  // must already be on screen. The helper returns void because QVERIFY leaves through a bare
  // return. Called a second time, it replaces the old window with a new one.
  void OpenWindow() {
    form = std::make_unique<TZarvikForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }

  template <typename T>
  T* Find(const QString& name) const {
    // A misspelt control name is an error in the test itself, so it ends the whole run through
    // qFatal. QVERIFY is no choice here, since its bare return does not fit a function that
    // returns a pointer.
    T* control = form->findChild<T*>(name);
    if (control == nullptr) qFatal("no control %s", qPrintable(name));
    return control;
  }

  // What a label or an edit shows.
  [[nodiscard]] QString Text(const QString& name) const {
    // Tries an edit first and falls back to a label. A name that is neither ends in Find's qFatal,
    // so a combo box has to be read through its currentText instead. Visibility plays no part:
    // hidden controls give their text as well.
    if (auto* edit = form->findChild<QLineEdit*>(name)) return edit->text();
    return Find<QLabel>(name)->text();
  }

  // Keeps the order of the names, so the result can be compared with a list written in the same
  // order, such as kResultLabels against kColdResults.
  [[nodiscard]] QStringList Texts(const QStringList& names) const {
    QStringList texts;
    for (const QString& name : names) texts << Text(name);
    return texts;
  }

  // Gives the fourteen units in the order of kUnitBoxes, ready to compare with kISOUnits or
  // kIPUnits.
  [[nodiscard]] QStringList ShownUnits() const {
    QStringList units;
    for (const QString& name : kUnitBoxes) units << Find<QComboBox>(name)->currentText();
    return units;
  }

  // Reads the colour from the label's palette, not from pixels, so the form has to set red and
  // black through QPalette::WindowText for the message tests to see them.
  [[nodiscard]] QColor HeadlineColor() const {
    return Find<QLabel>("lblC3")->palette().color(QPalette::WindowText);
  }

  // Selects all of the edit's text with the keyboard and types `keys` over it.
  void Retype(const QString& editName, const QString& keys) {
    // Works through key events so that the edit's keyboard handling takes part, which setText
    // would bypass. The form sees each intermediate text: typing 250 passes through 2 and 25, and
    // a calculation runs for those too.
    auto* edit = Find<QLineEdit>(editName);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // The selected text has to be deleted explicitly here, because keyClicks with an empty string
    // sends no key and would leave the old text standing.
    if (keys.isEmpty())
      QTest::keyClick(edit, Qt::Key_Delete);
    else
      QTest::keyClicks(edit, keys);
  }

  // Opens the drop-down with the mouse, walks to the item with the arrow keys and takes it with
  // Enter, as a user does; the item already selected can be picked again this way.
  void PickUnit(const QString& boxName, const QString& item) {
    // The number of arrow steps is the distance between the row highlighted on opening and the
    // wanted row. In the IP power list, going from BTU/h (row 0) to HP (row 1) takes one Down.
    // When both rows are equal neither loop runs, and Enter picks the current item again.
    auto* box = Find<QComboBox>(boxName);
    const int target = box->findText(item);
    QVERIFY2(target >= 0, qPrintable(item));
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    // Read after the list has become visible, since the walk starts from the row the open list
    // highlights. Reading it earlier could give a row that opening the list then changes.
    const int from = view->currentIndex().row();
    for (int row = from; row < target; ++row) QTest::keyClick(view, Qt::Key_Down);
    for (int row = from; row > target; --row) QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Return);
    // The caller may compare texts straight after this, so the helper waits until the list has
    // closed and the pick has been taken.
    QTRY_VERIFY(!view->isVisible());
  }

  void Click(const QString& checkBoxName) { zarvik::testing::ClickCheckBox(*form, checkBoxName); }

  // The window as it is on screen now, read back from the platform's window surface.
  [[nodiscard]] QImage OnScreen() const {
    return form->screen()->grabWindow(form->winId()).toImage();
  }

 private slots:
  // Builds the surroundings but no window, which leaves a test room to write settings that the
  // form will read when it is constructed.
  void init() {
    state = std::make_unique<FreshProgramState>();
    dialogs = std::make_unique<ModalDialogWatch>();
  }

  void cleanup() {
    // The window goes first, while the dialog watch still runs, so a box opened during its
    // destruction is counted by the check on the next line.
    form.reset();
    QCOMPARE(dialogs->UnexpectedCount(), 0);
    dialogs.reset();
    state.reset();
  }

  // The first form is compared without being shown, which proves that the constructor already
  // calculates. OpenWindow then builds a second form, so the same nine results are checked once
  // for a window still hidden and once for a visible one.
  void firstStartShowsTheColdWorkedExampleBeforeTheWindowIsShown() {
    form = std::make_unique<TZarvikForm>();
    QVERIFY(!form->isVisible());
    QCOMPARE(Texts(kResultLabels), kColdResults);
    OpenWindow();
    QCOMPARE(form->windowTitle(), QString("Zarvik energii chłodu"));
    QCOMPARE(QApplication::applicationDisplayName(), QString("Zarvik energii"));
    QVERIFY(Find<QCheckBox>("cbOdzyskChlodu")->isChecked());
    QVERIFY(!Find<QCheckBox>("cbOdzyskCiepla")->isChecked());
    QVERIFY(Find<QCheckBox>("cbISO")->isChecked());
    QVERIFY(!Find<QCheckBox>("cbIP")->isChecked());
    QCOMPARE(ShownUnits(), kISOUnits);
    // The twelfth text, 0,03, is a rounded display. The slot behind it holds 0.033, as the first
    // money result shows: 646938.6 x 0.033 = 21348.97, while 0.03 would give 19408.16.
    QCOMPARE(Texts(kEdits),
             QStringList({"24,0", "46,0", "16500,00", "1,200", "93,000", "38,000", "76", "7000",
                          "8760", "15,000", "22,000", "0,03", "0,10", "250,00"}));
    QCOMPARE(Texts(kResultLabels), kColdResults);
    QCOMPARE(HeadlineColor(), QColor(Qt::black));
    QCOMPARE(Find<QLabel>("lblC3I")->text(), QString("oszczędność: "));
  }

  void theFormIsDeclaredWithTheCataloguesNamesCaptionsHintsAndTags() {
    OpenWindow();
    // Slots are numbered from 1 and kLastSlot is included. The catalogue is the reference here:
    // control names, hints and captions come from it, so a slot added there without matching
    // controls on the form stops the run in Find.
    for (int n = 1; n <= zarvik::kLastSlot; ++n) {
      const zarvik::SlotInfo& info = zarvik::Slot(n);
      // A string_view need not end in a zero byte, so the length is passed along with the pointer.
      const auto qs = [](std::string_view s) {
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
      };
      auto* caption = Find<QLabel>(qs(info.labelName));
      QWidget* value = Find<QWidget>(qs(info.valueControlName));
      QCOMPARE(caption->toolTip(), qs(info.hint));
      QCOMPARE(value->toolTip(), qs(info.hint));
      // The tag ties a control back to its slot number. The overflow test relies on this when it
      // uses an edit's tag as the index into the document's values.
      QCOMPARE(caption->property("tag").toInt(), n);
      QCOMPARE(value->property("tag").toInt(), n);
      // Input slots have a unit drop-down of their own, carrying the same tag, and a right-aligned
      // caption. Result slots have no such box to look up, so just their caption is compared.
      if (zarvik::IsInputSlot(n)) {
        QCOMPARE(caption->text(), qs(info.caption));
        QCOMPARE(Find<QComboBox>(qs(info.unitBoxName))->property("tag").toInt(), n);
        QCOMPARE(caption->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
      } else {
        QCOMPARE(caption->text(), qs(info.caption));
      }
    }
    // The check boxes have a numbering of their own, 1 to 4, which overlaps the slot numbers. A
    // tag therefore identifies a control only together with the kind of control it sits on.
    QCOMPARE(Find<QCheckBox>("cbOdzyskChlodu")->property("tag").toInt(), 1);
    QCOMPARE(Find<QCheckBox>("cbOdzyskCiepla")->property("tag").toInt(), 2);
    QCOMPARE(Find<QCheckBox>("cbISO")->property("tag").toInt(), 3);
    QCOMPARE(Find<QCheckBox>("cbIP")->property("tag").toInt(), 4);
    QVERIFY(Find<QLabel>("lblInfo")->text().isEmpty());
  }

  void theWindowIsAFixedSizeMainWindowAtItsPlace() {
    OpenWindow();
    // The frame's top-left corner stands at 300,200, as the settings dialog's does.
    QCOMPARE(form->pos(), QPoint(300, 200));
    // Checked in addition to pos(), since both have to name the corner of the frame and not that
    // of the client area.
    QCOMPARE(form->frameGeometry().topLeft(), QPoint(300, 200));
    QCOMPARE(form->size(), QSize(600, 400));
    // Equal minimum and maximum sizes are what keep the user from resizing the window. The missing
    // maximize button below goes with that.
    QCOMPARE(form->minimumSize(), QSize(600, 400));
    QCOMPARE(form->maximumSize(), QSize(600, 400));
    const Qt::WindowFlags flags = form->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  }

  void fontsAreTheMetricCompatibleStandInsAndResultsFitTheirLabels() {
    OpenWindow();
    // QFontInfo tells which font was actually matched, while QFont would merely repeat the
    // requested family. That is why the family checks go through it, including the one where Times
    // New Roman has to resolve to Liberation Serif.
    const QFontInfo window(form->font());
    QCOMPARE(window.family(), QString("Liberation Sans"));
    QCOMPARE(window.pixelSize(), 11);
    const QFontInfo result(Find<QLabel>("lblE")->font());
    QCOMPARE(result.family(), QString("Liberation Sans"));
    QVERIFY(result.bold());
    const QFontInfo headline(Find<QLabel>("lblC3")->font());
    QCOMPARE(headline.pixelSize(), 20);
    QVERIFY(headline.bold());
    QVERIFY(!QFontInfo(Find<QLabel>("lblQI")->font()).bold());
    QCOMPARE(QFontInfo(QFont("Times New Roman")).family(), QString("Liberation Serif"));
    // The widest texts of the worked examples stay inside the 110-pixel value labels.
    for (const QString& text : {QString("1058626,800 [kWh]"), QString("646938,600 [kWh]"),
                                QString("34934,68 [PLN]"), QString("210,080 [kW]")}) {
      auto* label = Find<QLabel>("lblE");
      QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->width(), qPrintable(text));
    }
  }

  // The expected lists end with edTWew again, so they also check that the focus wraps round. Cold
  // recovery has 14 edits and 4 check boxes, heat recovery 10 and 4. The unit drop-downs are
  // absent from both lists: Tab must not stop at them.
  void tabVisitsTheVisibleEditsThenTheCheckBoxes_data() {
    QTest::addColumn<bool>("heat");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("cold recovery")
        << false << QStringList{"edTWew",         "edTZew", "edV",  "edG",   "edIZew",
                                "edINaw",         "edNt",   "edX1", "edX2",  "edN1",
                                "edN2",           "edE1",   "edE2", "edE3",  "cbOdzyskCiepla",
                                "cbOdzyskChlodu", "cbISO",  "cbIP", "edTWew"};
    QTest::newRow("heat recovery skips the hidden edits")
        << true << QStringList{"edTWew",         "edTZew",         "edV",   "edG",  "edNt",
                               "edX1",           "edX2",           "edN1",  "edN2", "edE2",
                               "cbOdzyskCiepla", "cbOdzyskChlodu", "cbISO", "cbIP", "edTWew"};
  }

  void tabVisitsTheVisibleEditsThenTheCheckBoxes() {
    QFETCH(bool, heat);
    QFETCH(QStringList, order);
    OpenWindow();
    if (heat) Click("cbOdzyskCiepla");
    form->activateWindow();
    // Without an active window the application has no focus widget, and the calls below would
    // dereference a null pointer.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Sets a known starting point, because the click on the mode box in the heat row may have
    // moved the focus.
    Find<QLineEdit>("edTWew")->setFocus(Qt::OtherFocusReason);
    QStringList visited{QApplication::focusWidget()->objectName()};
    // Starts at 1 because the first stop is already recorded. One Tab is sent for each remaining
    // entry, so the 19 names of the cold list take 18 key presses.
    for (int i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order);
  }

  // Each row names the edit to retype, the keys, the text the edit must show afterwards, and one
  // other control whose text proves what number the program took from the keys.
  void typingIntoAnInputRecalculatesAtOnce_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QString>("watched");
    QTest::addColumn<QString>("watchedText");
    // 40.5 - 0.76 x (40.5 - 24) = 27.96.
    QTest::newRow("comma decimals") << "edTZew"
                                    << "40,5"
                                    << "40,5"
                                    << "lblTOdz"
                                    << "27,960 [°C]";
    // The point is turned into a comma, so 1.5 is a valid number here: 46 - 0.76 x (46 - 1.5) =
    // 12.18. Had it counted as zero, the result would be 11,040 as in the row with the lone minus
    // sign.
    QTest::newRow("point typed into T wew becomes a comma") << "edTWew"
                                                            << "1.5"
                                                            << "1,5"
                                                            << "lblTOdz"
                                                            << "12,180 [°C]";
    QTest::newRow("comma typed into T wew") << "edTWew"
                                            << "1,5"
                                            << "1,5"
                                            << "lblTOdz"
                                            << "12,180 [°C]";
    // The comma is the decimal separator, and this edit does not convert the point. The text is
    // therefore no number, the flow becomes zero and so does the power.
    QTest::newRow("point typed into V stays a point and counts as zero") << "edV"
                                                                         << "1.5"
                                                                         << "1.5"
                                                                         << "lblQ"
                                                                         << "0,000 [kW]";
    QTest::newRow("letters count as zero") << "edV"
                                           << "abc"
                                           << "abc"
                                           << "lblQ"
                                           << "0,000 [kW]";
    QTest::newRow("an emptied edit counts as zero") << "edV"
                                                    << ""
                                                    << ""
                                                    << "lblQ"
                                                    << "0,000 [kW]";
    QTest::newRow("a minus sign alone counts as zero") << "edTWew"
                                                       << "-"
                                                       << "-"
                                                       << "lblTOdz"
                                                       << "11,040 [°C]";
    // A minus sign with digits is accepted: 46 - 0.76 x (46 + 5) = 7.24.
    QTest::newRow("a negative number") << "edTWew"
                                       << "-5"
                                       << "-5"
                                       << "lblTOdz"
                                       << "7,240 [°C]";
    // 1000 x 1.2 x 55 / 3600 = 18.333. On the way the edit holds 1e, which has to pass without an
    // error box.
    QTest::newRow("an exponent") << "edV"
                                 << "1e3"
                                 << "1e3"
                                 << "lblQ"
                                 << "18,333 [kW]";
    // Taken as 0.25, which gives 0.25 x 66 / 3600 = 0.00458, shown as 0,005. The comma works
    // inside an exponent form too, and the E may be a capital.
    QTest::newRow("a negative exponent") << "edV"
                                         << "2,5E-1"
                                         << "2,5E-1"
                                         << "lblQ"
                                         << "0,005 [kW]";
    // Outer spaces are ignored for the value but left in the edit: 7 x 66 / 3600 = 0.128.
    QTest::newRow("spaces around a number") << "edV"
                                            << " 7 "
                                            << " 7 "
                                            << "lblQ"
                                            << "0,128 [kW]";
    QTest::newRow("an inner space counts as zero") << "edV"
                                                   << "1 000"
                                                   << "1 000"
                                                   << "lblQ"
                                                   << "0,000 [kW]";
    // A text that no double can hold is treated like any unreadable one and yields zero. It raises
    // no box, unlike an overflow that arises while calculating; a box here would make cleanup
    // fail.
    QTest::newRow("beyond the range of a double counts as zero") << "edV"
                                                                 << "1e400"
                                                                 << "1e400"
                                                                 << "lblQ"
                                                                 << "0,000 [kW]";
    // e1 is 0.33 x e2, so 0.2 gives 0.066, which the edit shows with two decimals as 0,07.
    QTest::newRow("e1 follows e2 rounded in its edit") << "edE2"
                                                       << "0,2"
                                                       << "0,2"
                                                       << "edE1"
                                                       << "0,07";
    // The money is calculated from the unrounded 0.066: 646938.6 x 0.066 = 42697.95. Taking the
    // displayed 0.07 would give 45285.70.
    QTest::newRow("e1 follows e2 unrounded in its slot") << "edE2"
                                                         << "0,2"
                                                         << "0,2"
                                                         << "lblC1"
                                                         << "42697,95 [PLN]";
    QTest::newRow("an invalid e2 makes e1 zero") << "edE2"
                                                 << "x"
                                                 << "x"
                                                 << "edE1"
                                                 << "0,00";
    QTest::newRow("e1 is derived after a change of any input") << "edX1"
                                                               << "7000"
                                                               << "7000"
                                                               << "edE1"
                                                               << "0,03";
  }

  void typingIntoAnInputRecalculatesAtOnce() {
    QFETCH(QString, edit);
    QFETCH(QString, keys);
    QFETCH(QString, shownText);
    QFETCH(QString, watched);
    QFETCH(QString, watchedText);
    OpenWindow();
    Retype(edit, keys);
    QCOMPARE(Text(edit), shownText);
    QCOMPARE(Text(watched), watchedText);
  }

  void aPointPastedIntoTWewIsNotReplaced() {
    OpenWindow();
    // Pasting brings the point in without a key press for it, and the replacement acts on typed
    // keys alone. The text stays 1.5, is no valid number with a comma as separator, and counts as
    // zero: 46 - 0.76 x 46 = 11.04.
    QGuiApplication::clipboard()->setText(QStringLiteral("1.5"));
    auto* edit = Find<QLineEdit>("edTWew");
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString("1.5"));
    QCOMPARE(Text("lblTOdz"), QString("11,040 [°C]"));
  }

  void typingIntoE1ChangesNothingUntilAnotherInputRewritesIt() {
    OpenWindow();
    // e1 is derived from e2, so a value typed here is not taken over: the results stand although
    // the edit shows 9. The next input to change writes the derived value back into the edit.
    Retype("edE1", "9");
    QCOMPARE(Text("edE1"), QString("9"));
    QCOMPARE(Texts(kResultLabels), kColdResults);
    // Retyping e3 with the value it already has still counts as a change, because the text passes
    // through 2 and 25. The results therefore come back to the worked example while e1 is
    // rewritten.
    Retype("edE3", "250");
    QCOMPARE(Text("edE1"), QString("0,03"));
    QCOMPARE(Texts(kResultLabels), kColdResults);
  }

  // Each entry is an edit whose text changed, with the unit its drop-down showed at that moment,
  // or "recalc" for a finished calculation. The recorder runs after the window's own handler, so
  // an edit's entry follows the recalculation of its read-back.
  void aUnitPickRedisplaysInTheOrderOfThePair_data() {
    // In a coupled pair the partner's edit is redisplayed before that of the box picked, and each
    // box must already show the new unit when its edit changes. One finished calculation closes
    // the sequence.
    QTest::addColumn<bool>("ip");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("events");
    const QString r = QStringLiteral("recalc");
    QTest::newRow("T wew to °F moves T zew first")
        << false << "cbTWew"
        << "°F" << QStringList{"edTZew °F", "edTWew °F", r};
    QTest::newRow("T zew to °F moves T wew first")
        << false << "cbTZew"
        << "°F" << QStringList{"edTWew °F", "edTZew °F", r};
    QTest::newRow("N2 to W moves N1 first") << false << "cbN2"
                                            << "W" << QStringList{"edN1 W", "edN2 W", r};
    QTest::newRow("x 1 to minutes moves x 2 first")
        << false << "cbX1"
        << "min" << QStringList{"edX2 min", "edX1 min", r};
    QTest::newRow("i naw to kcal/kg moves i zew first")
        << false << "cbINaw"
        << "kcal/kg" << QStringList{"edIZew kcal/kg", "edINaw kcal/kg", r};
    QTest::newRow("N1 to HP under IP moves N2 first")
        << true << "cbN1"
        << "HP" << QStringList{"edN2 HP", "edN1 HP", r};
    QTest::newRow("a stand-alone slot") << false << "cbV"
                                        << "m^3/s" << QStringList{"edV m^3/s", r};
    QTest::newRow("the item already selected changes nothing") << false << "cbTWew"
                                                               << "°C" << QStringList{};
    QTest::newRow("the only item of n t changes nothing") << false << "cbNt"
                                                          << "%" << QStringList{};
    // Changing PLN to EUR alters no amount, so no edit text changes and no edit entry appears. The
    // calculation still has to run, because the result labels carry the currency.
    QTest::newRow("money has no conversion and e1 no read-back") << false << "cbE1"
                                                                 << "EUR" << QStringList{r};
  }

  void aUnitPickRedisplaysInTheOrderOfThePair() {
    QFETCH(bool, ip);
    QFETCH(QString, box);
    QFETCH(QString, item);
    QFETCH(QStringList, events);
    OpenWindow();
    // Switched before the recorders are connected, so the changes caused by the standard switch
    // stay out of the list.
    if (ip) Click("cbIP");
    QStringList seen;
    for (int n = 0; n < kEdits.size(); ++n) {
      auto* edit = Find<QLineEdit>(kEdits[n]);
      auto* unit = Find<QComboBox>(kUnitBoxes[n]);
      // Connected after the window's own handler, so it runs after the read-back.
      connect(edit, &QLineEdit::textChanged, this, [&seen, edit, unit] {
        seen << edit->objectName() + QLatin1Char(' ') + unit->currentText();
      });
    }
    connect(form.get(), &TZarvikForm::Recalculated, this,
            [&seen] { seen << QStringLiteral("recalc"); });
    PickUnit(box, item);
    // Joined into one string so that a mismatch prints both whole sequences. Comparing the lists
    // would report just the first element that differs.
    QCOMPARE(seen.join(" | "), events.join(" | "));
    QCOMPARE(Find<QComboBox>(box)->currentText(), item);
  }

  void unitPicksShowTheValuesAndResultsInTheNewUnits_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("texts");
    // Picking the unit of T zew has to carry T wew along: 24 °C becomes 75.2 °F, 46 °C becomes
    // 114.8 °F and the result 29.28 °C becomes 84.704 °F.
    QTest::newRow("temperatures in °F")
        << "cbTZew"
        << "°F" << QStringList{"cbTWew", "edTWew", "edTZew", "lblTOdz"}
        << QStringList{"°F", "75,2", "114,8", "84,704 [°F]"};
    // The finer unit reveals a digit that kilowatts round away: 210.0802 kW is shown as 210,080
    // there and as 210080,200 in watts.
    QTest::newRow("powers in W") << "cbN1"
                                 << "W" << QStringList{"cbN2", "edN1", "lblQ", "lblQr"}
                                 << QStringList{"W", "15000,000", "302500,000 [W]",
                                                "210080,200 [W]"};
    // Amounts keep their figures and take the new currency label, with no exchange rate applied.
    // The energy in kWh stays as it was.
    QTest::newRow("money labels follow e1")
        << "cbE1"
        << "EUR" << QStringList{"edE1", "lblC1", "lblC3", "lblE"}
        << QStringList{"0,03", "21348,97 [EUR]", "23104,95 [EUR]", "646938,600 [kWh]"};
  }

  void unitPicksShowTheValuesAndResultsInTheNewUnits() {
    QFETCH(QString, box);
    QFETCH(QString, item);
    QFETCH(QStringList, names);
    QFETCH(QStringList, texts);
    OpenWindow();
    PickUnit(box, item);
    QStringList shown;
    for (const QString& name : names) {
      // The names mix drop-downs with edits and labels. Text handles the latter two, so combo
      // boxes are caught first.
      if (auto* unit = form->findChild<QComboBox*>(name))
        shown << unit->currentText();
      else
        shown << Text(name);
    }
    QCOMPARE(shown, texts);
  }

  void switchingToIPAndBackRestoresTheDefaultUnits() {
    OpenWindow();
    // A unit other than the default is picked on purpose: coming back to ISO has to restore kW,
    // not the W chosen before the switch.
    PickUnit("cbN1", "W");
    // Counts real text changes, as textChanged is not emitted when the same text is set again. An
    // edit whose text stays the same through the switch gets no entry, so the loop below judges
    // just those that changed.
    QMap<QString, int> changes;
    for (const QString& name : kEdits)
      connect(Find<QLineEdit>(name), &QLineEdit::textChanged, this,
              [&changes, name] { ++changes[name]; });

    Click("cbIP");
    QVERIFY(!Find<QCheckBox>("cbISO")->isChecked());
    QVERIFY(Find<QCheckBox>("cbIP")->isChecked());
    QCOMPARE(ShownUnits(), kIPUnits);
    auto* n1 = Find<QComboBox>("cbN1");
    QStringList items;
    for (int i = 0; i < n1->count(); ++i) items << n1->itemText(i);
    // The list of offered units is replaced together with the standard, so both its contents and
    // its order belong to what is checked.
    QCOMPARE(items, QStringList({"BTU/h", "HP", "KM", "Ton (Refrig.)"}));
    QCOMPARE(Find<QComboBox>("cbTWew")->count(), 5);
    QCOMPARE(Text("edTWew"), QString("75,2"));
    // The standard is applied twice per click; the second application writes the same texts.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) QCOMPARE(it.value(), 1);

    Click("cbISO");
    QVERIFY(Find<QCheckBox>("cbISO")->isChecked());
    QVERIFY(!Find<QCheckBox>("cbIP")->isChecked());
    QCOMPARE(ShownUnits(), kISOUnits);
    QCOMPARE(Text("edTWew"), QString("24,0"));
  }

  void densityIsReadBackRoundedInEachStandard() {
    OpenWindow();
    Click("cbIP");
    // The switch reads the displayed, rounded text back as the new value. 1.2 kg/m^3 is about
    // 0.0749 lb/ft^3 and becomes 0.075, which converts back to 1.201. The round trip is therefore
    // not exact, and the test pins that down.
    QCOMPARE(Text("edG"), QString("0,075"));
    Click("cbISO");
    QCOMPARE(Text("edG"), QString("1,201"));
  }

  // The two mode boxes act as one switch: clicking the one already checked changes the mode just
  // as clicking the other does, so both rows lead to the same state.
  void aModeSwitchChangesCaptionControlsColoursAndValues_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("the checked chłodu box") << "cbOdzyskChlodu";
    QTest::newRow("the unchecked ciepła box") << "cbOdzyskCiepla";
  }

  void aModeSwitchChangesCaptionControlsColoursAndValues() {
    QFETCH(QString, box);
    OpenWindow();
    // Leaves a unit other than the default behind, so that the comparison with kISOUnits below
    // proves that the mode switch resets the units.
    PickUnit("cbTWew", "°F");
    Click(box);

    QCOMPARE(form->windowTitle(), QString("Zarvik energii ciepła"));
    QVERIFY(!Find<QCheckBox>("cbOdzyskChlodu")->isChecked());
    QVERIFY(Find<QCheckBox>("cbOdzyskCiepla")->isChecked());
    // Restricted to direct children because edits and drop-downs own inner widgets, whose
    // visibility follows other rules. Each control must be visible exactly when it is not in
    // kColdOnly.
    for (QWidget* control : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      QCOMPARE(control->isVisible(), !kColdOnly.contains(control->objectName()));
    CheckColours(OnScreen(), kHeatPanel, kHeatBar);
    QCOMPARE(ShownUnits(), kISOUnits);
    QCOMPARE(
        Texts({"edTWew", "edTZew", "edV", "edG", "edNt", "edX1", "edX2", "edN1", "edN2", "edE2"}),
        QStringList({"26,0", "-10,0", "16500,00", "1,200", "76", "7000", "8760", "15,000", "22,000",
                     "0,10"}));
    // For heat recovery: 0.76 x 198.99 = 151.2324, times 7000 hours = 1058626.8, times 0.033 =
    // 34934.68. The headline is that less 6132, so 28802.68, a different sum from the one cold
    // recovery shows.
    QCOMPARE(Texts({"lblQ", "lblQw", "lblE", "lblC1", "lblC2", "lblC3"}),
             QStringList({"198,990 [kW]", "151,232 [kW]", "1058626,800 [kWh]", "34934,68 [PLN]",
                          "6132,00 [PLN]", "28802,68 [PLN]"}));

    // This box is checked at that moment, so clicking it leads back to cold recovery. The worked
    // example has to return complete, with the cold start values and not those of heat recovery.
    Click("cbOdzyskCiepla");
    QCOMPARE(form->windowTitle(), QString("Zarvik energii chłodu"));
    QVERIFY(Find<QCheckBox>("cbOdzyskChlodu")->isChecked());
    QVERIFY(!Find<QCheckBox>("cbOdzyskCiepla")->isChecked());
    for (const QString& name : kColdOnly)
      QVERIFY2(Find<QWidget>(name)->isVisible(), qPrintable(name));
    CheckColours(OnScreen(), kColdPanel, kColdBar);
    QCOMPARE(Texts(kResultLabels), kColdResults);
  }

  void theColdBackgroundIsPaintedAtStart() {
    OpenWindow();
    CheckColours(OnScreen(), kColdPanel, kColdBar);
  }

  // Samples every band and panel away from texts and controls, the outlines where bands meet,
  // the check boxes' backgrounds, and the empty bottom bar.
  void CheckColours(const QImage& image, const QColor& panel, const QColor& bar) {
    // Goes through rgb(), which leaves the alpha value out, so an alpha channel in the grabbed
    // image cannot spoil the comparison with an opaque colour.
    const auto at = [&image](int x, int y) { return image.pixelColor(x, y).rgb(); };
    for (const QPoint& p : {QPoint(300, 8), QPoint(195, 70), QPoint(390, 70), QPoint(595, 70),
                            QPoint(590, 262), QPoint(5, 250 + 120)})
      QCOMPARE(at(p.x(), p.y()), panel.rgb());
    for (const QPoint& p : {QPoint(590, 50), QPoint(590, 247), QPoint(300, 390)})
      QCOMPARE(at(p.x(), p.y()), bar.rgb());
    // Neighbouring areas have an outline of their own, so two black lines lie side by side where
    // they meet: 40 and 41, 59 and 60, and so on. The x positions below do the same for three
    // columns of 200 pixels each.
    for (const int y : {0, 40, 41, 59, 60, 236, 237, 256, 257, 379, 380, 399})
      QCOMPARE(at(300, y), QColor(Qt::black).rgb());
    for (const int x : {0, 199, 200, 399, 400, 599}) QCOMPARE(at(x, 150), QColor(Qt::black).rgb());
    for (const QString& name : QStringList{"cbOdzyskChlodu", "cbOdzyskCiepla", "cbISO", "cbIP"}) {
      // A pixel near the top right corner, away from the box and its text. QRect::right() is
      // already the last column inside the rectangle, so one less keeps the sample clear of the
      // edge.
      const QRect r = Find<QCheckBox>(name)->geometry();
      QCOMPARE(at(r.right() - 1, r.top() + 1), bar.rgb());
    }
    // Covers the whole inside of the bar, one pixel in from its black outline. A stray text or
    // control anywhere in it is reported with its position.
    for (int y = 381; y <= 398; ++y)
      for (int x = 1; x <= 598; ++x)
        if (at(x, y) != bar.rgb()) QFAIL(qPrintable(QString("bottom bar at %1,%2").arg(x).arg(y)));
    // The titles are painted in black on their band's colour.
    const auto hasInk = [&image](QRect area) {
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
          if (qGray(image.pixel(x, y)) < 60) return true;
      return false;
    };
    QVERIFY(hasInk(QRect(220, 18, 300, 18)));  // mode title
    QVERIFY(hasInk(QRect(6, 44, 100, 13)));    // "Z M I E N N E"
    QVERIFY(hasInk(QRect(6, 240, 100, 13)));   // "W Y N I K I"
  }

  void theHeaderTitleFollowsTheMode() {
    OpenWindow();
    // Columns of the title that carry ink, whatever the band's colour behind it.
    const auto ink = [this] {
      // Cut out so that column 0 of the picture is x = 220 in the window. The title has to lie
      // inside these 375 columns for the comparisons below.
      const QImage title = OnScreen().copy(220, 16, 375, 24);
      // The top right pixel of the cut stands for the band's colour. Ink is judged relative to it,
      // as darker than a third, because the two modes paint the band differently and a fixed
      // colour would not fit both.
      const int background = qGray(title.pixel(title.width() - 1, 0));
      QList<bool> columns;
      for (int x = 0; x < title.width(); ++x) {
        bool dark = false;
        for (int y = 0; y < title.height(); ++y) dark |= qGray(title.pixel(x, y)) < background / 3;
        columns << dark;
      }
      return columns;
    };
    const auto part = [](const QList<bool>& columns, int fromX, int toX) {
      return columns.mid(fromX, toX - fromX);
    };
    const QList<bool> cold = ink();
    Click("cbOdzyskCiepla");
    const QList<bool> heat = ink();
    // "Opłacalność zastosowania odzysku " is the same, the last word is not.
    QCOMPARE(part(heat, 0, 250), part(cold, 0, 250));
    // Columns 250 to 289 are left unjudged, so the place where the common text ends need not be
    // known to the pixel.
    QVERIFY(part(heat, 290, 375) != part(cold, 290, 375));
    // Rules out a pass in which the cold title is simply blank there, since an empty part would
    // also differ from the heat title.
    QVERIFY(part(cold, 290, 375).contains(true));
  }

  void theBrandLettersAreHolesInTheWindowAndPaintedInTheKeyColour() {
    OpenWindow();
    QImage painted(form->size(), QImage::Format_RGB32);
    // Paints into an image and ignores the mask, so the pixels that the mask cuts out of the
    // window on screen can still be examined.
    form->render(&painted, QPoint(), QRegion(),
                 QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    const QRegion shape = form->mask();
    int holes = 0;
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 600; ++x) {
        const bool key = painted.pixelColor(x, y) == kKey;
        const bool hole = !shape.contains(QPoint(x, y));
        // Checked in both directions: a key-coloured pixel left inside the shape fails, and so
        // does a hole over any other colour. A blended pixel at the rim of a letter is not the key
        // colour and must therefore stay in the window.
        if (key != hole)
          QFAIL(qPrintable(QString("pixel %1,%2 key %3 hole %4").arg(x).arg(y).arg(key).arg(hole)));
        if (hole) {
          ++holes;
          QVERIFY(QRect(3, 3, 200, 36).contains(x, y));
        }
      }
    }
    // If no letter were painted and the mask covered the whole window, the loop above would pass
    // without testing anything. The count excludes that.
    QVERIFY2(holes > 300, qPrintable(QString::number(holes)));
  }

  void labelsAreDrawnOverThePaintedBands() {
    OpenWindow();
    const QImage image = OnScreen();
    const QRect label = Find<QLabel>("lblWhich")->geometry();
    int barPixels = 0;
    int inkPixels = 0;
    for (int y = label.top(); y <= label.bottom(); ++y) {
      for (int x = label.left(); x <= label.right(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        if (pixel == kColdBar.rgb()) ++barPixels;
        if (qGray(pixel) < 60) ++inkPixels;
      }
    }
    // More than half of the label must show the band's colour, so the label may not fill its own
    // background. The ink count next to it proves that its text is there and not hidden under the
    // band.
    QVERIFY(barPixels > label.width() * label.height() / 2);
    QVERIFY(inkPixels > 20);
  }

  // An empty unitBox means that no unit is picked first. goodKeys restores the start value in the
  // unit then shown, so the headline must return to the figure of the worked example.
  void correctionMessagesAreRedUntilTheInputIsCorrected_data() {
    QTest::addColumn<bool>("heat");
    QTest::addColumn<QString>("unitBox");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("goodKeys");
    QTest::addColumn<QString>("headline");
    QTest::newRow("cold, T wew equal to T zew") << false << ""
                                                << ""
                                                << "edTWew"
                                                << "46"
                                                << "T wew - za wysokie"
                                                << "24"
                                                << "23104,95 [PLN]";
    // 114.8 °F is 46 °C, equal to T zew. The verdict must not depend on the displayed unit, and
    // equality is already enough for a message.
    QTest::newRow("cold, the same verdict in °F") << false << "cbTWew"
                                                  << "°F"
                                                  << "edTWew"
                                                  << "114,8"
                                                  << "T wew - za wysokie"
                                                  << "75,2"
                                                  << "23104,95 [PLN]";
    QTest::newRow("cold, equal enthalpies") << false << ""
                                            << ""
                                            << "edINaw"
                                            << "93"
                                            << "Popraw entalpie"
                                            << "38"
                                            << "23104,95 [PLN]";
    QTest::newRow("cold, equal powers") << false << ""
                                        << ""
                                        << "edN2"
                                        << "15"
                                        << "Popraw moce"
                                        << "22"
                                        << "23104,95 [PLN]";
    // N2 below N1 is refused just like equality, so the calculation needs N2 to be strictly
    // larger.
    QTest::newRow("cold, smaller power with recovery") << false << ""
                                                       << ""
                                                       << "edN2"
                                                       << "10"
                                                       << "Popraw moce"
                                                       << "22"
                                                       << "23104,95 [PLN]";
    QTest::newRow("heat, T zew equal to T wew") << true << ""
                                                << ""
                                                << "edTZew"
                                                << "26"
                                                << "T wew - za niskie"
                                                << "-10"
                                                << "28802,68 [PLN]";
    QTest::newRow("heat, equal powers") << true << ""
                                        << ""
                                        << "edN2"
                                        << "15"
                                        << "Popraw moce"
                                        << "22"
                                        << "28802,68 [PLN]";
  }

  void correctionMessagesAreRedUntilTheInputIsCorrected() {
    QFETCH(bool, heat);
    QFETCH(QString, unitBox);
    QFETCH(QString, unit);
    QFETCH(QString, edit);
    QFETCH(QString, keys);
    QFETCH(QString, message);
    QFETCH(QString, goodKeys);
    QFETCH(QString, headline);
    OpenWindow();
    if (heat) Click("cbOdzyskCiepla");
    if (!unitBox.isEmpty()) PickUnit(unitBox, unit);
    Retype(edit, keys);
    QCOMPARE(Text("lblC3"), message);
    QCOMPARE(HeadlineColor(), QColor(Qt::red));
    // All results but the headline must be emptied, so that no figure from before the bad input
    // stays next to the message. This covers labels that are hidden in heat recovery.
    for (const QString& name : kResultLabels.mid(0, 8))
      QVERIFY2(Text(name).isEmpty(), qPrintable(name));

    Retype(edit, goodKeys);
    QCOMPARE(HeadlineColor(), QColor(Qt::black));
    QCOMPARE(Text("lblC3"), headline);
    // Runs in the heat rows too, where lblTOdz, lblQr and lblCR are hidden: the form fills them in
    // both modes.
    for (const QString& name : kResultLabels) QVERIFY2(!Text(name).isEmpty(), qPrintable(name));
  }

  void heatRecoveryNeverComplainsAboutEnthalpies() {
    // Written before OpenWindow because the form takes its start values from the settings when it
    // is built. With 93 for i naw in cold recovery, it equals i zew and triggers the message at
    // once.
    state->WriteSettings({{"INawStdValChlodu", "93"}, {"INawStdValCiepla", "93"}});
    OpenWindow();
    QCOMPARE(Text("lblC3"), QString("Popraw entalpie"));
    Click("cbOdzyskCiepla");
    QCOMPARE(HeadlineColor(), QColor(Qt::black));
    QCOMPARE(Text("lblC3"), QString("28802,68 [PLN]"));
  }

  void aModeSwitchCalculatesInTheNewModeEvenWhenNoEditChanges() {
    // Both modes start from the same values, so the switch rewrites no edit text.
    state->WriteSettings({{"TWewStdValCiepla", "24"}, {"TZewStdValCiepla", "46"}});
    OpenWindow();
    QCOMPARE(Text("lblC3"), QString("23104,95 [PLN]"));
    Click("cbOdzyskCiepla");
    QCOMPARE(Text("edTWew"), QString("24,0"));
    QCOMPARE(HeadlineColor(), QColor(Qt::red));
    QCOMPARE(Text("lblC3"), QString("T wew - za niskie"));
  }

  void anOverflowIsReportedOnceAndTheProgramGoesOn() {
    OpenWindow();
    PickUnit("cbTWew", "°F");
    dialogs->Expect();
    // Harmless alone: 1E200 x 1.2 still fits a double. With the density typed next, 1E20 gives a
    // product of 1E220, and just the last zero leads to 1E400, past the limit near 1.8E308. That
    // is why a single box is expected although several texts are calculated.
    Retype("edV", "1E200");
    Retype("edG", "1E200");
    QTRY_COMPARE(dialogs->Seen().size(), 1);
    const auto& box = dialogs->Seen().constFirst();
    QCOMPARE(box.text, QString("Floating point overflow."));
    QCOMPARE(box.title, QString("Zarvik energii"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons.size(), 1);
    QCOMPARE(QString(box.buttons.constFirst()).remove('&'), QString("OK"));

    // A standard switch rewrites thirteen edits, each overflowing again: one box for the click.
    Click("cbIP");
    QTRY_COMPARE(dialogs->Seen().size(), 2);
    // QTRY_COMPARE returns as soon as the second box is seen, so a third that follows a moment
    // later would go unnoticed without this pause.
    QTest::qWait(50);
    QCOMPARE(dialogs->Seen().size(), 2);
    dialogs->StopExpecting();

    // The inputs kept the units their drop-downs show: results follow them.
    Retype("edG", "0,075");
    QCOMPARE(Find<QComboBox>("cbTWew")->currentText(), QString("°F"));
    // 29.28 °C in °F again, which shows that the failed calculations disturbed neither the
    // temperatures nor their units.
    QCOMPARE(Text("lblTOdz"), QString("84,704 [°F]"));
    // 1E200 m^3/h, rewritten in ft^3/h by the switch, gives a coil power far beyond 15 digits.
    QVERIFY2(Text("lblQ").endsWith("E201 [BTU/h]"), qPrintable(Text("lblQ")));
  }

  // A value that does not fit a double in the picked unit (directly, or in the coupled partner
  // that follows the pick) is refused: one overflow box, nothing else changes.
  void aUnitPickThatOverflowsChangesNothing_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("unit");
    // One m^3/h is about 278 cm^3/s, so 1e306 becomes about 2.8e308, beyond the largest double. In
    // m^3/h the value still calculates without trouble.
    QTest::newRow("V in cm^3/s") << "edV"
                                 << "1e306"
                                 << "cbV"
                                 << "cm^3/s";
    // The picked box holds a harmless 46, but T wew has to follow it, and 1e308 x 1.8 exceeds the
    // largest double. A refusal by the partner must undo the pick for both.
    QTest::newRow("T wew in °F, picked for T zew") << "edTWew"
                                                   << "1e308"
                                                   << "cbTZew"
                                                   << "°F";
  }

  void aUnitPickThatOverflowsChangesNothing() {
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(QString, unit);
    OpenWindow();
    Retype(edit, typed);
    const int slot = Find<QLineEdit>(edit)->property("tag").toInt();
    // Taken from the document because the edit shows a rounded text, which could hide a small
    // change in the stored value.
    const double value = form->Document().ShownValues()[static_cast<std::size_t>(slot)];
    const QStringList edits = Texts(kEdits);
    const QStringList results = Texts(kResultLabels);
    const QStringList units = ShownUnits();

    dialogs->Expect();
    // PickUnit itself does not check the box afterwards, so it can serve for a pick that is
    // refused. The units are compared further down.
    PickUnit(box, unit);
    QTRY_COMPARE(dialogs->Seen().size(), 1);
    QTest::qWait(50);
    QCOMPARE(dialogs->Seen().size(), 1);
    QCOMPARE(dialogs->Seen().constFirst().text, QString("Floating point overflow."));
    QCOMPARE(dialogs->Seen().constFirst().title, QString("Zarvik energii"));

    QCOMPARE(Texts(kEdits), edits);
    QCOMPARE(ShownUnits(), units);
    QCOMPARE(Texts(kResultLabels), results);
    QCOMPARE(form->Document().ShownValues()[static_cast<std::size_t>(slot)], value);
  }

  void theEditMenuOfAnEditSpeaksPolish() {
    // Has to come before the menu opens, since the edit's standard menu takes its texts when it is
    // created.
    QVERIFY(zarvik::InstallPolishTranslations());
    OpenWindow();
    QStringList entries;
    // Registered before the event is sent, because the menu may run its own event loop and hold up
    // the test until this callback closes it.
    WhenMenuOpen([&entries](QMenu* menu) {
      const auto actions = menu->actions();
      for (QAction* action : actions) {
        // Cuts off the shortcut after the tab and the access-key mark, so that the words alone are
        // compared.
        if (!action->isSeparator()) entries << action->text().section('\t', 0, 0).remove('&');
      }
      menu->close();
    });
    auto* edit = Find<QLineEdit>("edTZew");
    const QPoint at = edit->rect().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &menuKey);
    QTRY_VERIFY(!entries.isEmpty());
    // The translations stay with this test only.
    for (auto* translator : qApp->findChildren<QTranslator*>()) {
      // Done before the texts are compared: a failing QCOMPARE returns from the test at once and
      // would leave Polish texts installed for the tests that follow.
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }

    // The edit's own entries first, the window menu's after them; its texts stay as written.
    const QStringList polish{"Cofnij", "Przywróć", "Wytnij",          "Skopiuj",
                             "Wklej",  "Usuń",     "Zaznacz wszystko"};
    QCOMPARE(entries.mid(0, polish.size()), polish);
    QCOMPARE(entries.last(), QString("Konfiguracia parametrów programu ..."));
  }

  void theWindowMenuOpensTheSettingsDialog_data() {
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("edV");
    QTest::newRow("a cancelled dialog leaves the inputs") << false << "123";
    QTest::newRow("an accepted dialog reloads the start values") << true << "16500,00";
  }

  void theWindowMenuOpensTheSettingsDialog() {
    QFETCH(bool, accept);
    QFETCH(QString, edV);
    OpenWindow();
    // A value that differs from the start value makes both outcomes visible: cancelling keeps 123,
    // accepting brings back 16500,00.
    Retype("edV", "123");
    QStringList entries;
    // Does not close the menu itself. The access key triggers the entry, which closes the menu and
    // leads to the settings dialog.
    WhenMenuOpen([&entries](QMenu* menu) {
      const auto actions = menu->actions();
      for (QAction* action : actions) entries << (action->isSeparator() ? "-" : action->text());
      QTest::keyClick(menu, Qt::Key_K);  // the entry's access key
    });
    // Announced before the click, because the dialog opens while the menu is being handled and
    // waits for an answer that the test could not give from further down.
    dialogs->Expect([accept](QDialog* dialog) {
      if (accept)
        dialog->accept();
      else
        dialog->reject();
    });
    // A right click on a label over the painted results panel, through the window system.
    auto* label = Find<QLabel>("lblQI");
    // Sent to the native window and not to the label, so Qt has to find the widget under the
    // pointer and pass the request on. The label is a direct child of the form, which makes its
    // geometry valid as window coordinates.
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, label->geometry().center());
    QTRY_COMPARE(dialogs->Seen().size(), 1);
    QCOMPARE(dialogs->Seen().constFirst().className, QString("zarvik::TCfgForm"));
    // Guards the next line, where a list shorter than two entries would give a negative start
    // position.
    QVERIFY(entries.size() >= 2);
    QCOMPARE(entries.mid(entries.size() - 2),
             QStringList({"-", QString("&Konfiguracia parametrów programu ...")}));
    QTRY_COMPARE(Text("edV"), edV);
  }

  void theMenuKeyInAnEditOffersTheSettingsEntryToo() {
    OpenWindow();
    QStringList entries;
    WhenMenuOpen([&entries](QMenu* menu) {
      const auto actions = menu->actions();
      for (QAction* action : actions) entries << (action->isSeparator() ? "-" : action->text());
      // Closed without choosing anything, so no settings dialog opens and none has to be
      // announced.
      menu->close();
    });
    auto* edit = Find<QLineEdit>("edTZew");
    QTest::mouseClick(edit, Qt::LeftButton);
    // The window system turns the menu key into a keyboard context-menu event for the focus.
    const QPoint at = edit->rect().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &menuKey);
    QTRY_VERIFY(!entries.isEmpty());
    // Below the edit's "S&kopiuj" the settings entry takes another access key.
    QCOMPARE(entries.last(), QString("Konf&iguracia parametrów programu ..."));
    // The separator sets the settings entry apart from the edit's own commands, as it does in the
    // window's menu.
    QCOMPARE(entries.at(entries.size() - 2), QString("-"));
  }
};

// Supplies main with a QApplication, which the widgets need, and runs the private slots of the
// class. As the Q_OBJECT class stands in a source file and not in a header, the generated moc file
// has to be included after it.
QTEST_MAIN(ZarvikFormTest)
#include "ZarvikFormTest.moc"
