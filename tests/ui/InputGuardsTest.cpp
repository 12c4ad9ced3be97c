// What the input controls of both windows refuse to do by accident: hold a pasted line break or
// tab, follow the wheel without the focus, lose the selected decimal places.
#include <QtTest/qtestspontaneevent.h>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <memory>

#include "Catalog.h"
#include "InputGuards.h"
#include "SettingsStore.h"
#include "UiTestSupport.h"
#include "uCfgForm.h"
#include "uZarvikForm.h"

using zarvik::TCfgForm;
using zarvik::TZarvikForm;
using zarvik::testing::FreshProgramState;
using zarvik::testing::ModalDialogWatch;

namespace {

// Counts the wheel events that reach a widget.
class WheelCounter : public QObject {
 public:
  int count = 0;

 protected:
  // Returning false passes the event on to the watched widget, so counting does not alter what the
  // wheel does.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Wheel) ++count;
    return false;
  }
};

// One notch of the wheel towards the user, with the pointer resting in the middle of `target`,
// delivered through the window as a real wheel is.
void TurnWheel(QWidget* target) {
  // The native window exists only once the widget has been shown, so callers wait for the exposed
  // window before turning the wheel.
  QWindow* window = target->window()->windowHandle();
  const QPointF inside = QRectF(target->rect()).center();
  const QPointF global = target->mapToGlobal(inside);
  // The position is in window coordinates because the window, not `target`, receives the event.
  // The angle is in eighths of a degree: 120 is the usual notch of 15 degrees, and the minus sign
  // turns it towards the user.
  QWheelEvent wheel(window->mapFromGlobal(global), global, QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // As from the window system: only such a wheel event goes on to the parents when ignored
  // (sendEvent would mark it as the program's own).
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  // Qt looks up the child widget under the pointer itself, so a widget covering `target` would get
  // the wheel instead.
  qApp->notify(window, &wheel);
}

// The three ways text from elsewhere gets into an edit over its whole text: the paste key, the
// edit menu's paste entry, dragging it there.
enum class Way { PasteKey, MenuPaste, Drop };

// Whatever the way, the edit ends up with just the brought text: pasting replaces the selection
// made here, and the drop starts from an emptied edit.
void Bring(QLineEdit* edit, const QString& text, Way way) {
  edit->setFocus();
  edit->selectAll();
  switch (way) {
    case Way::PasteKey:
      QGuiApplication::clipboard()->setText(text);
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
      break;
    case Way::MenuPaste: {
      QGuiApplication::clipboard()->setText(text);
      // The clipboard is filled before the menu is built, because the paste entry is enabled or
      // disabled at that moment by what the clipboard holds. The caller owns the menu, hence the
      // unique_ptr.
      std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
      const auto actions = menu->actions();
      const QString pasteKey = QKeySequence(QKeySequence::Paste).toString();
      for (QAction* action : actions) {
        // The entry is found by the shortcut after the tab, not by its caption, so a translated
        // menu works too. Without a match nothing is pasted and the caller's text comparison
        // fails.
        if (action->text().endsWith(QLatin1Char('\t') + pasteKey)) action->trigger();
      }
      break;
    }
    case Way::Drop: {
      // A drop inserts at the pointer instead of replacing the selection, so the old text has to
      // go first.
      edit->clear();
      // The three events below just point to this object, so it has to outlive them.
      QMimeData data;
      data.setText(text);
      const QPoint at = edit->rect().center();
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(edit, &enter);
      QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(edit, &move);
      QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(edit, &drop);
      break;
    }
  }
}

// Both windows' tests share these rows: three texts for each of the three ways plus two pasted
// ones, eleven in all. The way travels as an int and the tests cast it back.
void AddBroughtTextRows() {
  QTest::addColumn<int>("way");
  QTest::addColumn<QString>("brought");
  QTest::addColumn<QString>("kept");
  const QList<std::pair<const char*, Way>> ways{
      {"pasted", Way::PasteKey}, {"pasted from the menu", Way::MenuPaste}, {"dropped", Way::Drop}};
  for (const auto& [name, way] : ways) {
    QTest::addRow("%s with a trailing line feed", name) << static_cast<int>(way) << "8250\n"
                                                        << "8250";
    QTest::addRow("%s with a trailing CR LF", name) << static_cast<int>(way) << "8250\r\n"
                                                    << "8250";
    QTest::addRow("%s with an inner tab and line break", name)
        << static_cast<int>(way) << "8\t25\n0"
        << "8250";
  }
  // Text without them is taken as it stands, separator rules included.
  QTest::addRow("pasted without line breaks") << static_cast<int>(Way::PasteKey) << "8250"
                                              << "8250";
  // The line feed goes, but the point is not turned into a decimal comma, so the windows get a
  // text they do not accept as a number.
  QTest::addRow("pasted point stays a point") << static_cast<int>(Way::PasteKey) << "8250.5\n"
                                              << "8250.5";
}

}  // namespace

// Qt Test runs the private slots as tests, taking the rows of a test from the slot of the same
// name ending in _data; init and cleanup run around each row.
class InputGuardsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    state = std::make_unique<FreshProgramState>();
    dialogs = std::make_unique<ModalDialogWatch>();
  }

  void cleanup() {
    // Taken down in the reverse order of init.
    dialogs.reset();
    state.reset();
  }

  void singleLineTextDropsLineBreaksAndTabsOnly_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trailing line feed") << "16500\n"
                                        << "16500";
    QTest::newRow("Windows line end") << "16500\r\n"
                                      << "16500";
    // Cells are joined with nothing between them, so three cells become the one number 123.
    QTest::newRow("tabs between cells") << "1\t2\t3"
                                        << "123";
    QTest::newRow("Unicode line and paragraph separators")
        << QString("1") + QChar(0x2028) + "2" + QChar(0x2029) << "12";
    // Nothing is trimmed: leading and trailing spaces stay as well.
    QTest::newRow("spaces, signs and separators stay") << " -1,5e3 . "
                                                       << " -1,5e3 . ";
    QTest::newRow("nothing but line breaks") << "\n\r\n"
                                             << "";
  }

  void singleLineTextDropsLineBreaksAndTabsOnly() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(zarvik::SingleLineText(text), expected);
  }

  void textBroughtIntoTheMainWindowCountsWithoutLineBreaks_data() { AddBroughtTextRows(); }

  void textBroughtIntoTheMainWindowCountsWithoutLineBreaks() {
    QFETCH(int, way);
    QFETCH(QString, brought);
    QFETCH(QString, kept);
    TZarvikForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* edit = form.findChild<QLineEdit*>("edV");
    // The spy is attached after the window has filled the edit, so it records just the changes
    // that Bring causes, the clearing before a drop included.
    QSignalSpy changes(edit, &QLineEdit::textChanged);

    Bring(edit, brought, static_cast<Way>(way));

    QCOMPARE(edit->text(), kept);
    // The handler never saw the line break: every change it was told of is clean.
    for (const auto& change : changes) QCOMPARE(change.at(0).toString().contains('\n'), false);
    // Half the start flow, half the coil power; a point does not convert, so no flow at all.
    const QString expected = kept.contains('.') ? "0,000 [kW]" : "151,250 [kW]";
    // This shows that the text reached the calculation and not just the edit.
    QCOMPARE(form.ValueText(15), expected);
  }

  void textBroughtIntoTheSettingsDialogIsAcceptedWithoutLineBreaks_data() { AddBroughtTextRows(); }

  void textBroughtIntoTheSettingsDialogIsAcceptedWithoutLineBreaks() {
    QFETCH(int, way);
    QFETCH(QString, brought);
    QFETCH(QString, kept);
    // ApplyChanges writes accepted values back into this object, so it is declared before the
    // dialog and outlives it.
    zarvik::Settings settings = zarvik::LoadSettings();
    TCfgForm dialog(settings);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* edit = dialog.findChild<QLineEdit*>("edVChlodu");

    Bring(edit, brought, static_cast<Way>(way));

    QCOMPARE(edit->text(), kept);
    if (kept.contains('.')) {
      // Announced beforehand, because the message is raised during the ApplyChanges call.
      dialogs->Expect();  // the pasted point is refused, as ever
      QVERIFY(!dialog.ApplyChanges());
      QCOMPARE(dialogs->Seen().size(), 1);
    } else {
      QVERIFY(dialog.ApplyChanges());
      QCOMPARE(settings.StartValues[zarvik::kColdBlock][3], 8250.0);
    }
  }

  void anUnfocusedUnitDropDownLetsTheWheelPassToTheWindow() {
    TZarvikForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* box = form.findChild<QComboBox*>("cbV");
    WheelCounter windowWheels;
    // The wheel is sent to the native window, so the form's filter sees it when the drop-down
    // ignores it and Qt hands it up to the parents.
    form.installEventFilter(&windowWheels);
    form.findChild<QLineEdit*>("edTZew")->setFocus();

    TurnWheel(box);

    QVERIFY(!box->hasFocus());
    QCOMPARE(box->currentText(), QString("m^3/h"));
    QCOMPARE(form.ValueText(3), QString("16500,00"));
    QCOMPARE(windowWheels.count, 1);
  }

  void aFocusedUnitDropDownFollowsTheWheel() {
    TZarvikForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* box = form.findChild<QComboBox*>("cbV");
    box->setFocus();
    QVERIFY(box->hasFocus());

    TurnWheel(box);

    QCOMPARE(box->currentText(), QString("m^3/s"));
    // The flow is converted along with its unit: 16500 / 3600 = 4.583, shown as 4,58.
    QCOMPARE(form.ValueText(3), QString("4,58"));
  }

  void aDecimalPlacesListFollowsTheWheelOnlyWithTheFocus_data() {
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("row");
    QTest::newRow("unfocused: unchanged") << false << 2;
    QTest::newRow("focused: one item on") << true << 3;
  }

  void aDecimalPlacesListFollowsTheWheelOnlyWithTheFocus() {
    QFETCH(bool, focused);
    QFETCH(int, row);
    zarvik::Settings settings = zarvik::LoadSettings();
    TCfgForm dialog(settings);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* list = dialog.findChild<QListWidget*>("lbV");
    WheelCounter windowWheels;
    dialog.installEventFilter(&windowWheels);
    if (focused) list->setFocus();

    TurnWheel(list->viewport());

    QCOMPARE(list->hasFocus(), focused);
    QCOMPARE(list->currentRow(), row);
    // A focused list consumes the wheel, so the dialog counts none; an unfocused one ignores it
    // and the dialog counts one.
    QCOMPARE(windowWheels.count, focused ? 0 : 1);
  }

  void aDecimalPlacesListKeepsItsSelectedItem_data() {
    QTest::addColumn<QString>("gesture");
    QTest::newRow("Ctrl+click on the selected item") << "click";
    QTest::newRow("Ctrl+Space on the selected item") << "space";
  }

  void aDecimalPlacesListKeepsItsSelectedItem() {
    QFETCH(QString, gesture);
    zarvik::Settings settings = zarvik::LoadSettings();
    // The precision starts at 5, so the 7 expected at the end has to come from the row picked
    // below; the row number is the number of decimal places.
    settings.Precisions[4] = 5;
    TCfgForm dialog(settings);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* list = dialog.findChild<QListWidget*>("lbG");
    list->setFocus();
    list->setCurrentRow(7);  // the user picked 7 before the gesture

    // Qt normally lets Ctrl with a click or the space bar toggle a selected item off, which would
    // leave the list without a number to save.
    if (gesture == "click") {
      const QPoint at = list->visualItemRect(list->item(7)).center();
      // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not
      // to the list.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    } else {
      QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    }

    // Checked first, because constFirst needs a list that is not empty.
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->row(list->selectedItems().constFirst()), 7);
    QVERIFY(dialog.ApplyChanges());
    QCOMPARE(settings.Precisions[4], 7);
  }

 private:
  std::unique_ptr<FreshProgramState> state;
  std::unique_ptr<ModalDialogWatch> dialogs;
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(InputGuardsTest)
#include "InputGuardsTest.moc"
