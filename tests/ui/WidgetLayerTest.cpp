// The window toolkit behaviour the windows rely on, proven on the real widgets, and the error box.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "DecimalKeyFilter.h"
#include "ErrorReporter.h"
#include "NumberText.h"
#include "QtText.h"
#include "UiTestSupport.h"

using zarvik::testing::FreshProgramState;
using zarvik::testing::ModalDialogWatch;

// Checks when and how often the toolkit's widgets signal, using real widgets driven by synthetic
// mouse and key events, then the key filter, the UTF-8 view and the error box. init builds a fresh
// process state and a dialog watch before each data row, and cleanup takes them down after it.
// Tests that need a parent window get it from ShownWindow, and the widgets placed in it are
// deleted with it. A slot ending in _data supplies the rows for the slot of the same name.
class WidgetLayerTest : public QObject {
  Q_OBJECT

 private:
  // The three are released in cleanup in the reverse of this order, so the settings override and
  // the watch outlast the widgets.
  std::unique_ptr<FreshProgramState> state;
  std::unique_ptr<ModalDialogWatch> dialogs;
  std::unique_ptr<QWidget> window;

  // Each call replaces the previous window and deletes its children, so call it once per test and
  // use window.get() afterwards. Children added later stay hidden until their own show(), because
  // the window is already visible.
  QWidget* ShownWindow() {
    window = std::make_unique<QWidget>();
    window->resize(300, 200);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qFatal("window not exposed");
    return window.get();
  }

  // Works through the open list as a user does, so the combo box reports a user's pick. From row 1
  // to target 2 it sends one Down and then Return; when the target is already current it sends
  // only Return.
  static void PickWithKeys(QComboBox* box, int target) {
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    // Read once before the loops, since each arrow key moves the current row.
    const int from = view->currentIndex().row();
    for (int row = from; row < target; ++row) QTest::keyClick(view, Qt::Key_Down);
    for (int row = from; row > target; --row) QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
  }

 private slots:
  void init() {
    state = std::make_unique<FreshProgramState>();
    dialogs = std::make_unique<ModalDialogWatch>();
  }

  void cleanup() {
    // The window goes first, while the watch can still catch a dialog opened by its destruction.
    window.reset();
    QCOMPARE(dialogs->UnexpectedCount(), 0);
    dialogs.reset();
    state.reset();
  }

  // --- single-line edits ---

  void settingAnEditsTextNotifiesInsideTheSetterOnlyOnAChange_data() {
    QTest::addColumn<QString>("visibility");
    QTest::newRow("never shown") << "never shown";
    QTest::newRow("shown") << "shown";
    QTest::newRow("hidden after being shown") << "hidden";
  }

  // Starting from an empty edit, the three calls change the text to 12,5, leave it alone, and
  // change it to 3, so two signals are expected. Visibility must make no difference.
  void settingAnEditsTextNotifiesInsideTheSetterOnlyOnAChange() {
    QFETCH(QString, visibility);
    QLineEdit* edit = nullptr;
    std::unique_ptr<QLineEdit> alone;
    // This edit has no parent, so alone owns it; in the other rows the window does.
    if (visibility == "never shown") {
      alone = std::make_unique<QLineEdit>();
      edit = alone.get();
    } else {
      edit = new QLineEdit(ShownWindow());
      edit->show();
      if (visibility == "hidden") edit->hide();
    }
    QStringList seen;
    connect(edit, &QLineEdit::textChanged, this, [&seen](const QString& text) { seen << text; });
    edit->setText("12,5");
    QCOMPARE(seen, QStringList{"12,5"});  // delivered before setText returned
    edit->setText("12,5");
    QCOMPARE(seen, QStringList{"12,5"});
    edit->setText("3");
    QCOMPARE(seen, QStringList({"12,5", "3"}));
  }

  // The edited column is the expected number of textEdited signals: none for the plain setter, one
  // for each of the other calls even though code makes them.
  void editingCallsFromCodeAlsoRaiseTheUserEditNotification_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("edited");
    QTest::newRow("setText") << "setText" << 0;
    QTest::newRow("insert") << "insert" << 1;
    QTest::newRow("backspace") << "backspace" << 1;
    QTest::newRow("paste") << "paste" << 1;
  }

  void editingCallsFromCodeAlsoRaiseTheUserEditNotification() {
    QFETCH(QString, call);
    QFETCH(int, edited);
    QLineEdit edit("12");
    // Puts the cursor after the 2 without selecting anything, so insert and paste give 127 and
    // backspace gives 1. Each call thus changes the text exactly once.
    edit.end(false);
    QGuiApplication::clipboard()->setText("7");
    QSignalSpy changed(&edit, &QLineEdit::textChanged);
    QSignalSpy userEdited(&edit, &QLineEdit::textEdited);
    if (call == "setText") edit.setText("127");
    if (call == "insert") edit.insert("7");
    if (call == "backspace") edit.backspace();
    if (call == "paste") edit.paste();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(userEdited.count(), edited);
  }

  // Backspace counts as a key too: the text goes from - to -5 and back to -, which makes three
  // signals.
  void typingNotifiesOncePerKey() {
    auto* edit = new QLineEdit(ShownWindow());
    edit->show();
    QStringList seen;
    connect(edit, &QLineEdit::textChanged, this, [&seen](const QString& text) { seen << text; });
    QTest::keyClicks(edit, "-5");
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(seen, QStringList({"-", "-5", "-"}));
  }

  // --- key filter ---

  void theKeyFilterTurnsTypedMarksIntoTheSeparator_data() {
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("point under the comma") << ',' << "1.5"
                                           << "1,5";
    QTest::newRow("comma under the comma") << ',' << "1,5"
                                           << "1,5";
    QTest::newRow("comma under the point") << '.' << "1,5"
                                           << "1.5";
    QTest::newRow("other keys pass") << ',' << "-2e3x"
                                     << "-2e3x";
  }

  // In the first row 1.5 arrives as three keys; the callback turns the point into a comma, and the
  // edit holds 1,5 after three changes and three callback calls.
  void theKeyFilterTurnsTypedMarksIntoTheSeparator() {
    QFETCH(char, separator);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    auto* edit = new QLineEdit(ShownWindow());
    edit->show();
    QStringList senders;
    // Declared ahead of the callback, which captures it by reference: the filter's address is not
    // known until its constructor returns, and the callback reads it only when a key arrives.
    zarvik::DecimalKeyFilter* filter = nullptr;
    filter = new zarvik::DecimalKeyFilter(
        zarvik::NumberStyle{separator},
        [&senders, &filter](QObject* sender, QChar& key) {
          senders << sender->objectName();
          key = zarvik::DecimalKey(key, filter->Style());
        },
        edit);
    edit->setObjectName("edit");
    filter->Watch(edit);
    QSignalSpy changed(edit, &QLineEdit::textChanged);
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text(), text);
    QCOMPARE(changed.count(), keys.size());  // the swallowed key inserted nothing
    QCOMPARE(senders.size(), keys.size());
    QCOMPARE(senders.constFirst(), QString("edit"));
  }

  // An edit's text reaches the core as UTF-8 whatever it holds (pasted text bypasses the filter).
  void anEditsTextReachesTheCoreAsItsUtf8_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("a number") << QStringLiteral("8250,5");
    // Sixteen digits take 16 bytes, exactly the size of the buffer in the test; the next row goes
    // one byte past it.
    QTest::newRow("as long as the buffer") << QString(16, QLatin1Char('7'));
    QTest::newRow("one longer") << QString(17, QLatin1Char('7'));
    // Seven characters but eight bytes in UTF-8, so a length counted in characters would cut the
    // text short.
    QTest::newRow("non-ASCII at the end") << QStringLiteral("12,5 m³");
    QTest::newRow("non-ASCII at the start") << QStringLiteral("−3");
    QTest::newRow("long and Polish") << QStringLiteral("zażółć gęślą jaźń ").repeated(4);
  }
  void anEditsTextReachesTheCoreAsItsUtf8() {
    QFETCH(QString, text);
    // The view owns no text, so buffer and spill must live until the comparison is done.
    std::array<char, 16> buffer{};
    QByteArray spill;
    const std::string_view utf8 = zarvik::Utf8View(text, buffer, spill);
    QCOMPARE(QByteArray(utf8.data(), static_cast<qsizetype>(utf8.size())), text.toUtf8());
  }

  // The clipboard text is inserted as a whole rather than typed key by key, so its point does not
  // pass through the callback and stays in the edit.
  void pastedTextBypassesTheKeyFilter() {
    auto* edit = new QLineEdit(ShownWindow());
    edit->show();
    auto* filter = new zarvik::DecimalKeyFilter(
        zarvik::kScreenNumbers,
        [](QObject*, QChar& key) { key = zarvik::DecimalKey(key, zarvik::kScreenNumbers); }, edit);
    filter->Watch(edit);
    QGuiApplication::clipboard()->setText("1.5");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString("1.5"));
  }

  // --- check boxes ---

  void activatingACheckBoxTogglesItAndNotifiesOnce_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("mouse click") << false;
    QTest::newRow("space key") << true;
  }

  // The box starts checked, so three activations give unchecked, checked, unchecked. The space key
  // needs the focus on the box, the mouse does not.
  void activatingACheckBoxTogglesItAndNotifiesOnce() {
    QFETCH(bool, byKey);
    auto* box = new QCheckBox("chłodu", ShownWindow());
    box->setGeometry(10, 10, 65, 15);
    box->setChecked(true);
    box->show();
    QList<bool> seen;
    connect(box, &QCheckBox::toggled, this, [&seen](bool checked) { seen << checked; });
    for (int i = 0; i < 3; ++i) {
      if (byKey) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
      } else {
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
      }
    }
    QCOMPARE(seen, QList<bool>({false, true, false}));  // two states, no third
  }

  // A new box is unchecked, so the first call changes nothing, the second signals true and the
  // third is silent again.
  void settingACheckBoxFromCodeNotifiesInsideTheSetterOnlyOnAChange() {
    QCheckBox box;
    QList<bool> seen;
    connect(&box, &QCheckBox::toggled, this, [&seen](bool checked) { seen << checked; });
    box.setChecked(false);
    QCOMPARE(seen, QList<bool>());
    box.setChecked(true);
    QCOMPARE(seen, QList<bool>{true});
    box.setChecked(true);
    QCOMPARE(seen, QList<bool>{true});
  }

  void aPairOfCheckBoxesNotifiesNestedAndStops() {
    auto* first = new QCheckBox("chłodu", ShownWindow());
    // Uses window.get() because a second ShownWindow() would delete the first box along with its
    // window.
    auto* second = new QCheckBox("ciepła", window.get());
    first->setGeometry(10, 10, 65, 15);
    second->setGeometry(90, 10, 65, 15);
    first->setChecked(true);
    first->show();
    second->show();
    // The pair's handler: make the partner the opposite of the sender.
    QStringList trace;
    // The mutual calls end by themselves: the click unchecks first, its handler checks second, and
    // second's handler sets first to unchecked, which it already is, so no further signal follows.
    const auto pairHandler = [&trace](QCheckBox* sender, QCheckBox* partner) {
      trace << "enter " + sender->text();
      partner->setChecked(!sender->isChecked());
      trace << "leave " + sender->text();
    };
    connect(first, &QCheckBox::toggled, this, [=] { pairHandler(first, second); });
    connect(second, &QCheckBox::toggled, this, [=] { pairHandler(second, first); });
    QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
    QCOMPARE(trace, QStringList({"enter chłodu", "enter ciepła", "leave ciepła", "leave chłodu"}));
    QVERIFY(!first->isChecked());
    QVERIFY(second->isChecked());
  }

  // --- drop-down lists ---

  void aDropDownNotifiesOnlyTheUsersPick() {
    auto* box = new QComboBox(ShownWindow());
    box->setGeometry(10, 10, 73, 21);
    box->show();
    QVERIFY(!box->isEditable());
    // Filling, clearing and selecting from code must leave this signal silent. The first pick
    // moves from row 1 to row 2; the second chooses row 2 again and still counts, although the
    // index does not change.
    QSignalSpy activated(box, &QComboBox::activated);
    box->addItems({"kW", "kcal/h", "W"});
    box->setCurrentIndex(2);
    box->clear();
    box->addItems({"kW", "kcal/h", "W"});
    box->setCurrentIndex(1);
    QCOMPARE(activated.count(), 0);

    PickWithKeys(box, 2);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.constLast().constFirst().toInt(), 2);
    PickWithKeys(box, 2);  // the item already selected
    QCOMPARE(activated.count(), 2);
    QCOMPARE(box->currentIndex(), 2);
  }

  // --- the application-wide error handler ---

  void anErrorIsShownFromTheEventLoopWithAFullStop_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("shown");
    QTest::newRow("full stop appended") << "Floating point overflow"
                                        << "Floating point overflow.";
    QTest::newRow("full stop kept") << "Unable to write to /x/Zarvik.ini."
                                    << "Unable to write to /x/Zarvik.ini.";
  }

  void anErrorIsShownFromTheEventLoopWithAFullStop() {
    QFETCH(QString, description);
    QFETCH(QString, shown);
    // The default handler clicks the box's first button, which ends its modal loop.
    dialogs->Expect();
    zarvik::ReportApplicationError(description);
    QCOMPARE(dialogs->Seen().size(), 0);  // not inside the failing handler
    // Runs the event loop while it waits, which lets the queued box open and be recorded.
    QTRY_COMPARE(dialogs->Seen().size(), 1);
    const auto& box = dialogs->Seen().constFirst();
    QCOMPARE(box.text, shown);
    QCOMPARE(box.title, QString("Zarvik energii"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons.size(), 1);
  }

  // The thirteen reports come with no event loop running in between and must end in a single box.
  // Seen() is cumulative, so the later report raises its size to 2.
  void errorsOfOneCascadeShowOneBox() {
    dialogs->Expect();
    for (int i = 0; i < 13; ++i) zarvik::ReportApplicationError("Floating point overflow");
    QTRY_COMPARE(dialogs->Seen().size(), 1);
    // The check above passes as soon as the first box is recorded; this wait gives a second one
    // time to appear.
    QTest::qWait(50);
    QCOMPARE(dialogs->Seen().size(), 1);
    zarvik::ReportApplicationError("Floating point overflow");  // a later action: a new box
    QTRY_COMPARE(dialogs->Seen().size(), 2);
  }
};

// Creates the application object before the tests run, which the dialog watch needs for installing
// its filter.
QTEST_MAIN(WidgetLayerTest)
#include "WidgetLayerTest.moc"
