// Case files in the window: what is saved comes back exactly, a bad file changes nothing, the
// caption shows the case and its unsaved changes, the other season is kept, the report opens.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "AirEntries.h"
#include "AnnualDefaults.h"
#include "CaseDocument.h"
#include "CaseEntries.h"
#include "CaseFile.h"
#include "Catalog.h"
#include "SettingsStore.h"
#include "UiTestSupport.h"
#include "YearEntries.h"
#include "uYearForm.h"
#include "uZarvikForm.h"

using zarvik::TZarvikForm;
using zarvik::testing::FreshProgramState;
using zarvik::testing::ModalDialogWatch;

using FormSetup = std::function<void(TZarvikForm&)>;
// Lets a std::function travel through a QTest data column. It has to stand at global scope, before
// addColumn<FormSetup> and QFETCH use the type.
Q_DECLARE_METATYPE(FormSetup)

namespace {

// A string_view need not end in a zero byte, so the length is passed along instead of being
// searched for.
QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Everything the window shows of a case: edits, drop-downs, results, mode, standard, colour.
struct WindowView {
  QStringList texts;  // slots 1..23
  QStringList units;  // drop-downs 1..14
  bool cold = false;
  bool ip = false;
  QColor headline;
  // Compares position by position and names what differs, so a failed test says where. The loops
  // run over this view's lists, so both views must come from ViewOf, which gives them equal
  // lengths. Index 2 of texts is reported as slot 3.
  QStringList Differences(const WindowView& other) const {
    QStringList out;
    for (int i = 0; i < texts.size(); ++i)
      if (texts[i] != other.texts[i])
        out << QStringLiteral("slot %1: %2 / %3").arg(i + 1).arg(texts[i], other.texts[i]);
    for (int i = 0; i < units.size(); ++i)
      if (units[i] != other.units[i])
        out << QStringLiteral("unit %1: %2 / %3").arg(i + 1).arg(units[i], other.units[i]);
    if (cold != other.cold) out << QStringLiteral("mode");
    if (ip != other.ip) out << QStringLiteral("standard");
    if (headline != other.headline) out << QStringLiteral("headline colour");
    return out;
  }
};

// Takes a snapshot by value, which stays as it was while the window changes or is replaced by
// another.
WindowView ViewOf(const TZarvikForm& form) {
  WindowView view;
  // Every edit, and every result label the mode shows (heat recovery hides three that keep
  // whatever the last cold-recovery run left in them).
  for (int n = 1; n <= zarvik::kLastSlot; ++n) {
    const auto* control = form.findChild<QWidget*>(Q(zarvik::Slot(n).valueControlName));
    // isHidden tells whether the label itself was hidden. isVisible would be false for all labels
    // here, since most tests never show the window. A hidden label gets a fixed text, so its
    // leftover content cannot count as a difference.
    const bool shown = zarvik::IsInputSlot(n) || form.IsColdRecovery() || !control->isHidden();
    view.texts << (shown ? form.ValueText(n) : QStringLiteral("(ukryte)"));
  }
  for (int n = 1; n <= zarvik::kLastInputSlot; ++n)
    view.units << form.findChild<QComboBox*>(Q(zarvik::Slot(n).unitBoxName))->currentText();
  view.cold = form.IsColdRecovery();
  view.ip = form.IsIPStandard();
  // The text colour of this one label stands for the headline colour in the comparison.
  view.headline =
      form.findChild<QLabel*>(QStringLiteral("lblC3"))->palette().color(QPalette::WindowText);
  return view;
}

}  // namespace

// Each test drives the real menu entries of a fresh window. The answer to a dialog is registered
// with Expect before the entry is triggered, because the dialog runs inside trigger();
// StopExpecting then withdraws it, so that a later dialog without an answer is counted and fails
// cleanup.
class CaseFilesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<FreshProgramState> state;
  std::unique_ptr<ModalDialogWatch> dialogs;
  // Removes the directory and the case files in it when it is destroyed.
  std::unique_ptr<QTemporaryDir> folder;
  // Some tests replace it with a second window to prove that a state comes from disk.
  std::unique_ptr<TZarvikForm> form;

  // A missing entry ends the whole run with its name. QVERIFY would not compile here, as it
  // returns without a value from a function that has to return a pointer.
  QAction* Entry(const char* name) const {
    auto* action = form->findChild<QAction*>(QLatin1String(name));
    if (action == nullptr) qFatal("no entry %s", name);
    return action;
  }

  // "Zapisz przypadek ..." with the dialog filled in as a user does.
  void SaveThroughDialog(const QString& path, const QString& name, const QString& notes) {
    dialogs->Expect([=](QDialog* dialog) {
      // A failed check in this lambda marks the test as failed but leaves just the lambda; the
      // code after trigger() still runs.
      QCOMPARE(dialog->objectName(), QStringLiteral("CaseSaveDialog"));
      dialog->findChild<QLineEdit*>(QStringLiteral("edName"))->setText(name);
      dialog->findChild<QPlainTextEdit*>(QStringLiteral("edNotes"))->setPlainText(notes);
      dialog->findChild<QLineEdit*>(QStringLiteral("edFile"))->setText(path);
      // Clicking the button, rather than calling accept(), sends the input through the dialog's
      // own checks, which may refuse it or ask a question first.
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    });
    Entry("actSaveCase")->trigger();
    dialogs->StopExpecting();
  }

  // "Otwórz przypadek ..." with the file picked in the file dialog.
  void OpenThroughDialog(const QString& path) {
    // One answer serves up to three dialogs in turn: the question about unsaved changes, the file
    // dialog, and a message box about the file's content.
    dialogs->Expect([=](QDialog* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      // This box has to be recognised before the branch for message boxes below, which would click
      // whichever button comes first instead of the one that discards the changes.
      if (dialog->objectName() == QStringLiteral("UnsavedCaseBox")) {
        for (QAbstractButton* button : qobject_cast<QMessageBox*>(dialog)->buttons())
          if (button->text() == QStringLiteral("&Nie zapisuj")) button->click();
        return;
      }
      if (files == nullptr) {  // the refusal's or the notices' message box
        ModalDialogWatch::ClickFirstButtonOrReject(dialog);
        return;
      }
      files->selectFile(path);
      dialog->accept();  // as the open button does
    });
    Entry("actOpenCase")->trigger();
    dialogs->StopExpecting();
  }

  // The folder is new for each test, so equal file names in two tests never meet.
  QString CasePath(const QString& name) const { return folder->filePath(name); }

 private slots:
  // The order matters: the window reads the settings when it is built, so the fresh state comes
  // first, and the watch is already there should the window open a dialog while starting.
  void init() {
    state = std::make_unique<FreshProgramState>();
    dialogs = std::make_unique<ModalDialogWatch>();
    folder = std::make_unique<QTemporaryDir>();
    form = std::make_unique<TZarvikForm>();
  }

  void cleanup() {
    // The window goes before the count is checked, so a dialog opened while it is being destroyed
    // is still counted. The program state goes last, as the window was built on it.
    form.reset();
    QCOMPARE(dialogs->UnexpectedCount(), 0);
    dialogs.reset();
    folder.reset();
    state.reset();
  }

  void entriesStandBeforeTheSettingsEntryWithTheirShortcuts() {
    // The texts are compared with their ampersands, so the mnemonic letters are checked too.
    QCOMPARE(Entry("actSaveCase")->text(), QStringLiteral("Zapi&sz przypadek ..."));
    QCOMPARE(Entry("actSaveCase")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(Entry("actOpenCase")->text(), QStringLiteral("&Otwórz przypadek ..."));
    QCOMPARE(Entry("actOpenCase")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(Entry("actRecentCases")->text(), QStringLiteral("Ostatnie przypa&dki"));
    QVERIFY(Entry("actRecentCases")->menu() != nullptr);
    QCOMPARE(Entry("actReport")->text(), QStringLiteral("R&aport ..."));
    // A shortcut is compared as a key sequence, so the spelling "Ctrl+P" here is parsed and does
    // not have to match a displayed text.
    QCOMPARE(Entry("actReport")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    // The shortcuts work without the menu.
    QVERIFY(form->actions().contains(Entry("actSaveCase")));
    // Qt serves a widget's shortcuts through the actions added to it, so membership in the
    // window's own list is what counts.
    QVERIFY(form->actions().contains(Entry("actReport")));
  }

  // The rows hold functions instead of finished windows, because QTest calls the data function
  // before init(), when there is no window yet.
  void savedWindowComesBackExactlyAfterEverythingChanged_data() {
    QTest::addColumn<FormSetup>("setup");
    QTest::newRow("cold recovery at the start values") << FormSetup([](TZarvikForm&) {});
    QTest::newRow("heat recovery in IP units picked by hand") << FormSetup([](TZarvikForm& f) {
      f.SwitchRecoveryMode(false);
      f.SwitchUnitStandard(true);
      f.PickUnit(1, QStringLiteral("°Re"));
      f.PickUnit(3, QStringLiteral("ft^3/min"));
      f.PickUnit(4, QStringLiteral("lb/in^3"));
      f.PickUnit(10, QStringLiteral("HP"));
      f.PickUnit(13, QStringLiteral("EUR"));
      // Values are typed after the units are picked, because a pick rewrites the edits.
      f.TypeValue(3, QStringLiteral("9876,5"));
      f.TypeValue(2, QStringLiteral("-3,25"));
    });
    QTest::newRow("cold recovery showing a correction message") << FormSetup([](TZarvikForm& f) {
      f.TypeValue(2, QStringLiteral("20"));  // T zew below T wew
    });
    // These texts must return character for character: "21" without added decimals, an empty edit
    // still empty, and "abc" unchanged although it gives no number.
    QTest::newRow("texts as typed: short, emptied, not a number") << FormSetup([](TZarvikForm& f) {
      f.TypeValue(1, QStringLiteral("21"));
      f.TypeValue(8, QString());
      f.TypeValue(9, QStringLiteral("abc"));
      f.TypeValue(13, QStringLiteral("0,1234567"));
    });
    QTest::newRow("other decimals and results in W") << FormSetup([](TZarvikForm& f) {
      zarvik::Settings settings = f.CurrentSettings();
      // Precisions is indexed by slot number: results 15 and 23 get 0 and 5 decimals, input 3 gets
      // 4.
      settings.Precisions[15] = 0;
      settings.Precisions[23] = 5;
      settings.Precisions[3] = 4;
      f.Document().SetSettings(settings);
      f.PickUnit(11, QStringLiteral("W"));
      f.PickUnit(7, QStringLiteral("%"));
    });
  }

  // Takes a snapshot, saves, changes mode, standard, decimals, a unit and five values, then opens
  // the file and expects the snapshot again.
  void savedWindowComesBackExactlyAfterEverythingChanged() {
    QFETCH(FormSetup, setup);
    setup(*form);
    const WindowView saved = ViewOf(*form);
    const QString path = CasePath(QStringLiteral("hala.zarvik.json"));
    SaveThroughDialog(path, QStringLiteral("Hala B"), QStringLiteral("Projekt 7\nAutor: J. K."));
    QVERIFY(QFile::exists(path));

    // Change everything the case holds.
    form->SwitchRecoveryMode(!form->IsColdRecovery());
    // The season kept by the case is restored through the event loop. Without this call it could
    // arrive after the changes below and undo them.
    QCoreApplication::processEvents();  // the case's other season comes back
    form->SwitchUnitStandard(!form->IsIPStandard());
    zarvik::Settings settings = form->CurrentSettings();
    settings.Precisions.fill(1);
    form->Document().SetSettings(settings);
    // The unit has to belong to the standard just switched to, so the choice follows the window's
    // present state and not the row's.
    form->PickUnit(4, form->IsIPStandard() ? QStringLiteral("lb/in^3") : QStringLiteral("g/cm^3"));
    for (int n : {1, 3, 7, 11, 13}) form->TypeValue(n, QStringLiteral("7"));
    // Proves that the changes took effect. Otherwise the comparison after opening could pass
    // without anything having been restored.
    QVERIFY(!ViewOf(*form).Differences(saved).isEmpty());

    OpenThroughDialog(path);
    const QStringList differences = ViewOf(*form).Differences(saved);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
    // windowTitle() returns the raw "[*]" placeholder whether or not the window is modified, so
    // the mark is checked separately through isWindowModified().
    QVERIFY(form->windowTitle().endsWith(QStringLiteral(" – Hala B[*]")));
    QVERIFY(!form->isWindowModified());
  }

  // The rows after the first are made from the valid example by one edit each. QByteArray::replace
  // leaves the text unchanged when the pattern is not found, so the patterns must match the
  // example's spacing and indentation exactly.
  void brokenTruncatedOrNewerFileIsRefusedWithoutChangingTheWindow_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("problem");
    QFile example(QStringLiteral(ZARVIK_SOURCE_DIR "/examples/przyklad.zarvik.json"));
    QVERIFY(example.open(QIODevice::ReadOnly));
    const QByteArray valid = example.readAll();
    QTest::newRow("broken") << QByteArray("{\"format\": \"zarvik-case\",, }")
                            << QStringLiteral("błąd składni JSON");
    // Half of a valid file: what is there is well formed, and the problem is reported as a text
    // that breaks off.
    QTest::newRow("truncated") << valid.left(valid.size() / 2) << QStringLiteral("urywa się");
    QTest::newRow("newer format") << QByteArray(valid).replace("\"formatVersion\": \"1.1\"",
                                                               "\"formatVersion\": \"2.0\"")
                                  << QStringLiteral("nowszej wersji formatu (2.0)");
    // Position 1 is just behind the opening brace, so the deep value becomes the first member. Its
    // key is unknown and would otherwise be ignored, yet the depth limit of 16 still has to hold
    // for it.
    QTest::newRow("nested 60 000 levels under an unknown key")
        << QByteArray(valid).insert(
               1, "\"x\": " + QByteArray(60000, '[') + QByteArray(60000, ']') + ", ")
        << QStringLiteral("głębiej niż 16 poziomów");
    // The JSON and its structure stay valid here; just the unit cannot be resolved, and the
    // message has to quote it.
    QTest::newRow("value that does not convert")
        << QByteArray(valid).replace("\"value\": 16500.0,\n        \"unit\": \"m^3/h\"",
                                     "\"value\": 16500.0,\n        \"unit\": \"jardy\"")
        << QStringLiteral("„jardy”");
  }

  void brokenTruncatedOrNewerFileIsRefusedWithoutChangingTheWindow() {
    QFETCH(QByteArray, content);
    QFETCH(QString, problem);
    // Mode, unit and value are moved away from the start state first, so that a refusal that
    // resets the window would show up as a difference.
    form->SwitchRecoveryMode(false);
    form->PickUnit(1, QStringLiteral("°F"));
    form->TypeValue(3, QStringLiteral("12345"));
    const WindowView before = ViewOf(*form);
    const QString title = form->windowTitle();
    const QString path = CasePath(QStringLiteral("zly.zarvik.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing writes out the buffered bytes before the window reads the file.
    file.close();

    OpenThroughDialog(path);
    // The refusal follows the file dialog, so it is the last dialog seen. Its text must name both
    // the file and the problem.
    const auto& seen = dialogs->Seen();
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.last().icon, QMessageBox::Warning);
    QVERIFY2(seen.last().text.contains(QStringLiteral("„%1”").arg(path)),
             qPrintable(seen.last().text));
    QVERIFY2(seen.last().text.contains(problem), qPrintable(seen.last().text));
    QVERIFY(ViewOf(*form).Differences(before).isEmpty());
    QCOMPARE(form->windowTitle(), title);
  }

  // A newer minor version such as 1.4 opens with a notice, while the newer major version 2.0 in
  // the test above is refused.
  void unknownKeysOfANewerMinorVersionAreIgnoredAndTheUserIsTold() {
    QFile example(QStringLiteral(ZARVIK_SOURCE_DIR "/examples/przyklad.zarvik.json"));
    QVERIFY(example.open(QIODevice::ReadOnly));
    QByteArray text = example.readAll();
    // One replacement raises the version and adds the unknown key right behind it.
    text.replace("\"formatVersion\": \"1.1\"",
                 "\"formatVersion\": \"1.4\", \"kolor\": \"zielony\"");
    const QString path = CasePath(QStringLiteral("nowszy.zarvik.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    OpenThroughDialog(path);
    QVERIFY(!dialogs->Seen().isEmpty());
    QCOMPARE(dialogs->Seen().last().icon, QMessageBox::Information);
    QVERIFY(dialogs->Seen().last().text.contains(QStringLiteral("kolor")));
    // A computed result shows that the rest of the file was loaded in spite of the unknown key.
    QCOMPARE(form->ValueText(15), QStringLiteral("302,500 [kW]"));
  }

  // By default a QMessageBox guesses the format and would render tags found in a text. Two files
  // carry markup to the boxes: an unknown key for the notice and a unit for the refusal.
  void textsFromAFileAreShownAsPlainTextInEveryMessageBox() {
    QFile example(QStringLiteral(ZARVIK_SOURCE_DIR "/examples/przyklad.zarvik.json"));
    QVERIFY(example.open(QIODevice::ReadOnly));
    const QByteArray text = example.readAll();
    QByteArray newer = text;
    newer.replace("\"formatVersion\": \"1.1\"",
                  "\"formatVersion\": \"1.4\", \"<img src='x.png'>\": 1");
    QByteArray broken = text;
    broken.replace("\"formatVersion\": \"1.1\"",
                   "\"formatVersion\": \"1.1\", \"name\": \"<a href='https://x'>k</a>\"");
    // Replaces each "°C" of the file, so reading fails at a unit whose text contains tags.
    broken.replace("\"°C\"", "\"<b>°C</b>\"");
    QStringList formats;
    for (const auto& [name, content] :
         {std::pair{"nowszy.zarvik.json", newer}, std::pair{"zly.zarvik.json", broken}}) {
      const QString path = CasePath(QString::fromLatin1(name));
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
      file.close();
      // formats is captured by reference to collect across both files, path by value for the
      // present one.
      dialogs->Expect([&formats, path](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
          files->selectFile(path);
          dialog->accept();
          return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
          // For a box in another format the start of its text is recorded instead, so a failed
          // comparison shows which box it was.
          formats << (box->textFormat() == Qt::PlainText ? QStringLiteral("plain")
                                                         : box->text().left(40));
        }
        ModalDialogWatch::ClickFirstButtonOrReject(dialog);
      });
      Entry("actOpenCase")->trigger();
      dialogs->StopExpecting();
    }
    // Exactly one box per file is expected; an additional question or a missing notice changes the
    // length of the list.
    QCOMPARE(formats, QStringList({QStringLiteral("plain"), QStringLiteral("plain")}));
  }

  void unsavedChangeIsMarkedAndClosingAsksOnce() {
    const QString path = CasePath(QStringLiteral("b.zarvik.json"));
    SaveThroughDialog(path, QString(), QString());
    // Without a name the file name is the title.
    QVERIFY(form->windowTitle().endsWith(QStringLiteral(" – b[*]")));
    QVERIFY(!form->isWindowModified());
    form->TypeValue(3, QStringLiteral("17000"));
    QVERIFY(form->isWindowModified());
    // Typing the old value back is no change any more.
    form->TypeValue(3, QStringLiteral("16500,00"));
    // The value typed back has to equal what was saved for slot 3, so a mark that could only ever
    // be set would fail here.
    QVERIFY(!form->isWindowModified());
    form->TypeValue(3, QStringLiteral("17000"));

    // Counts the questions across both answers below: the first cancels, the second discards the
    // changes.
    int asked = 0;
    dialogs->Expect([&asked](QDialog* dialog) {
      ++asked;
      QCOMPARE(dialog->objectName(), QStringLiteral("UnsavedCaseBox"));
      auto* box = qobject_cast<QMessageBox*>(dialog);
      for (QAbstractButton* button : box->buttons())
        if (button->text() == QStringLiteral("Anuluj")) button->click();
    });
    form->show();
    // close() returns false when the window rejects the close event.
    QVERIFY(!form->close());  // cancelled: the window stays
    QCOMPARE(asked, 1);
    dialogs->Expect([&asked](QDialog* dialog) {
      ++asked;
      auto* box = qobject_cast<QMessageBox*>(dialog);
      for (QAbstractButton* button : box->buttons())
        if (button->text() == QStringLiteral("&Nie zapisuj")) button->click();
    });
    QVERIFY(form->close());
    QCOMPARE(asked, 2);
    // The changes were discarded by the answer before, so the count has to stay at 2.
    QVERIFY(form->close());  // closing again asks nothing
    QCOMPARE(asked, 2);
    dialogs->StopExpecting();
  }

  void closingWithoutACaseAsksNothing() {
    form->show();
    form->TypeValue(3, QStringLiteral("17000"));
    // No answer is registered here, so a question would be counted by the watch and fail cleanup.
    QVERIFY(form->close());
  }

  // Gives each season a value of its own, saves while heat recovery is shown, and reopens in a new
  // window. The file must come back in the saved mode, with the other season waiting behind it.
  void bothSeasonsAreSavedAndTheOtherComesBackOnASwitch() {
    form->TypeValue(3, QStringLiteral("11111"));
    const WindowView cold = ViewOf(*form);
    form->SwitchRecoveryMode(false);
    form->TypeValue(2, QStringLiteral("-20"));
    form->PickUnit(10, QStringLiteral("W"));
    const WindowView heat = ViewOf(*form);
    const QString path = CasePath(QStringLiteral("oba.zarvik.json"));
    SaveThroughDialog(path, QStringLiteral("Oba"), QString());

    // The new window is built before the assignment destroys the old one. It has seen none of the
    // typed values, so what it shows after opening comes from the file.
    form = std::make_unique<TZarvikForm>();
    QVERIFY(zarvik::OpenCaseFile(*form, path));
    QVERIFY2(ViewOf(*form).Differences(heat).isEmpty(),
             qPrintable(ViewOf(*form).Differences(heat).join(QStringLiteral("; "))));
    form->SwitchRecoveryMode(true);
    // The other season arrives through the event loop after the switch, so the check is repeated
    // until it holds or times out.
    QTRY_VERIFY2(ViewOf(*form).Differences(cold).isEmpty(),
                 qPrintable(ViewOf(*form).Differences(cold).join(QStringLiteral("; "))));
    form->SwitchRecoveryMode(false);
    QTRY_VERIFY(ViewOf(*form).Differences(heat).isEmpty());
  }

  void toolInputsAreSavedEvenIfTheirDialogsWereNeverOpened() {
    const QString path = CasePath(QStringLiteral("narzedzia.zarvik.json"));
    // Stored as defaults before the case is saved, 25 years and 4.5 percent must turn up in a case
    // whose annual dialog was never opened.
    zarvik::AnnualInputs defaults;
    defaults.years = 25;
    defaults.ratePercent = 4.5;
    QVERIFY(zarvik::SaveAnnualDefaults(defaults));  // the settings file's own defaults
    form->TypeValue(2, QStringLiteral("31"));
    SaveThroughDialog(path, QStringLiteral("Narzędzia"), QString());
    const zarvik::CaseReadResult read = zarvik::LoadCase(path.toStdString());
    // Each optional part is verified before it is read, because dereferencing an empty optional is
    // undefined.
    QVERIFY(read.value);
    // What the moist-air dialog would show on its first opening: T zew and T wew of the window.
    QVERIFY(read.value->moistAir);
    // Outdoor air takes the 31 typed into slot 2; exhaust air takes slot 1, left at its start
    // value of 24.
    QCOMPARE(read.value->moistAir->outdoor.dryBulb, 31.0);
    QCOMPARE(read.value->moistAir->exhaust.dryBulb, 24.0);
    QVERIFY(read.value->annual);
    QCOMPARE(read.value->annual->years, 25);
    QCOMPARE(read.value->annual->ratePercent, 4.5);
  }

  void toolInputsComeBackOnOpenAndAnOpenAnnualDialogShowsThem() {
    zarvik::AirInputs air;
    // Wet bulb and a given pressure are chosen so that the kind of humidity and the site are
    // carried through the file as well.
    air.outdoor = {28.5, zarvik::HumidityKind::WetBulb, 19.25};
    air.site = {false, 0.0, 97500.0};
    form->Document().SetAirInputs(air);
    zarvik::AnnualInputs annual;
    annual.investment = 185000.0;
    annual.years = 20;
    annual.exchanger = zarvik::ExchangerKind::RunAroundCoil;
    annual.heatSeason = false;
    form->Document().SetAnnualInputs(annual);
    const QString path = CasePath(QStringLiteral("inwestycja.zarvik.json"));
    SaveThroughDialog(path, QStringLiteral("Inwestycja"), QString());

    // The annual dialog is open while everything changes, and while the case opens.
    form->findChild<QAction*>(QStringLiteral("actYear"))->trigger();
    auto* year = form->findChild<zarvik::TYearForm*>();
    QVERIFY(year != nullptr);
    // The dialog has to start from the inputs already in the document, not from its defaults.
    QCOMPARE(year->Inputs().investment, 185000.0);
    auto* investment = year->findChild<QLineEdit*>(QStringLiteral("edInvestment"));
    investment->setText(QStringLiteral("1000"));
    year->findChild<QGroupBox*>(QStringLiteral("gbHeat"))->setChecked(true);
    form->Document().SetAirInputs(zarvik::AirInputs{});
    // Confirms that the edits in the dialog and in the document reached the case. It also means
    // that opening the file first asks about unsaved changes, which OpenThroughDialog answers.
    QVERIFY(form->isWindowModified());

    OpenThroughDialog(path);
    QVERIFY(form->Document().Value().moistAir == air);
    QVERIFY(form->Document().Annual() == annual);
    // The dialog found before the file was opened is still the one being checked, so it has to be
    // refilled in place.
    QVERIFY(year->Inputs() == annual);
    // The number 185000.0 is shown with two decimals and a comma.
    QCOMPARE(investment->text(), QStringLiteral("185000,00"));
    QVERIFY(!year->findChild<QGroupBox*>(QStringLiteral("gbHeat"))->isChecked());
    QCOMPARE(year->findChild<QComboBox*>(QStringLiteral("cbExchanger"))->currentIndex(), 1);
    QVERIFY(!form->isWindowModified());
    year->close();
  }

  void typingAnExistingFileAsksBeforeReplacingIt_data() {
    QTest::addColumn<QString>("answer");  // the button clicked, or "Enter"
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Enter keeps the default: no") << QStringLiteral("Enter") << false;
    QTest::newRow("no keeps the file") << QStringLiteral("&Nie") << false;
    QTest::newRow("yes replaces it") << QStringLiteral("&Tak") << true;
  }

  void typingAnExistingFileAsksBeforeReplacingIt() {
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    const QString path = CasePath(QStringLiteral("istniejacy.zarvik.json"));
    {
      // The scope closes the file, so "stary" is on disk before the dialog looks for it.
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("stary");
    }
    QStringList questions;
    bool stayedOpen = false;
    dialogs->Expect([&](QDialog* dialog) {
      // Clicking the save button below opens this question, so the answer is entered a second time
      // while the first call is still inside mouseClick. The message box therefore has to be
      // recognised first.
      if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        QCOMPARE(box->objectName(), QStringLiteral("OverwriteCaseBox"));
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("&Nie"));
        questions << box->text();
        if (answer == QStringLiteral("Enter")) {
          // Return presses the default button, which must keep the file.
          QTest::keyClick(box, Qt::Key_Return);
          return;
        }
        for (QAbstractButton* button : box->buttons())
          if (button->text() == answer) button->click();
        return;
      }
      dialog->findChild<QLineEdit*>(QStringLiteral("edFile"))->setText(path);
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
      if (dialog->isVisible()) {  // not replaced: the dialog waits for another file name
        stayedOpen = true;
        // Without this the dialog would stay open and trigger() would not return.
        dialog->reject();
      }
    });
    Entry("actSaveCase")->trigger();
    dialogs->StopExpecting();

    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first(),
             QStringLiteral("Plik „%1” już istnieje.\nCzy chcesz go zastąpić?").arg(path));
    // The save dialog stays open exactly when the file is kept.
    QCOMPARE(stayedOpen, !replaced);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A case file is JSON and begins with a brace, the old content with "s", so the first
    // character tells which one is there.
    QCOMPARE(file.readAll().startsWith("{"), replaced);
    QCOMPARE(form->windowTitle().contains(QStringLiteral("istniejacy")), replaced);
  }

  void savingTheCaseOverItsOwnFileAsksNothing() {
    const QString path = CasePath(QStringLiteral("wlasny.zarvik.json"));
    SaveThroughDialog(path, QStringLiteral("Własny"), QString());
    form->TypeValue(3, QStringLiteral("17000"));
    SaveThroughDialog(path, QStringLiteral("Własny"), QString());  // fails on any other dialog
    QVERIFY(!form->isWindowModified());
    // Reads the file itself, so the second save must have written the new value and not just
    // cleared the mark.
    QCOMPARE(zarvik::LoadCase(path.toStdString()).value->cold->inputs[3].value, 17000.0);
  }

  void recentCasesListTheSavedFileAndOpenIt() {
    const QString path = CasePath(QStringLiteral("ostatni.zarvik.json"));
    SaveThroughDialog(path, QStringLiteral("Ostatni"), QString());
    // The entry has to outlive the window that saved the case, so a second window looks it up.
    form = std::make_unique<TZarvikForm>();
    QMenu* menu = Entry("actRecentCases")->menu();
    // The menu builds its entries when it is about to show. Emitting the signal by name fills it
    // without popping it up.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    auto* first = menu->findChild<QAction*>(QStringLiteral("actRecentCase1"));
    QVERIFY(first != nullptr);
    QVERIFY(first->text().contains(path));
    // No dialog is expected on the way: the new window has no unsaved case to ask about.
    first->trigger();
    QVERIFY(form->windowTitle().contains(QStringLiteral("Ostatni")));
  }

  void anOverDeepRecentListReadsAsEmptyAndTheNextSaveReplacesIt() {
    QFile list(zarvik::RecentCasesFile());
    QVERIFY(list.open(QIODevice::WriteOnly));
    // A usable path stands in front of the over-deep value. The list as a whole still has to read
    // as empty, so that path must not be offered either.
    list.write("{\"recent\": [\"/a.zarvik.json\", " + QByteArray(60000, '[') +
               QByteArray(60000, ']') + "]}");
    list.close();
    QMenu* menu = Entry("actRecentCases")->menu();
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QVERIFY(menu->findChild<QAction*>(QStringLiteral("actRecentCase1")) == nullptr);

    const QString path = CasePath(QStringLiteral("po.zarvik.json"));
    SaveThroughDialog(path, QStringLiteral("Po"), QString());
    QMetaObject::invokeMethod(menu, "aboutToShow");
    auto* first = menu->findChild<QAction*>(QStringLiteral("actRecentCase1"));
    QVERIFY(first != nullptr);
    QVERIFY(first->text().contains(path));
    // Just the saved case is listed, so the unreadable content was replaced and not added to.
    QVERIFY(menu->findChild<QAction*>(QStringLiteral("actRecentCase2")) == nullptr);
  }

  // The dialog keeps what a case file may hold, so that every saved case opens again.
  void theSaveDialogKeepsNameAndNotesWithinWhatACaseHolds() {
    const QString path = CasePath(QStringLiteral("dlugi.zarvik.json"));
    // Equals 10000, as the refusal text checked below states; one character more has to be
    // refused.
    const auto limit = static_cast<qsizetype>(zarvik::kMaxCaseNotesLength);
    int refusals = 0;
    dialogs->Expect([&](QDialog* dialog) {
      // The refusal box opens while the first click on the save button is still running, so this
      // branch answers it from within the outer call.
      if (dialog->objectName() != QStringLiteral("CaseSaveDialog")) {
        ++refusals;
        ModalDialogWatch::ClickFirstButtonOrReject(dialog);
        return;
      }
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("edName"));
      auto* notes = dialog->findChild<QPlainTextEdit*>(QStringLiteral("edNotes"));
      // The two limits work differently: the name is cut to its maximum while it is entered, the
      // notes are accepted in the edit and refused on saving. The letter takes one QChar but two
      // bytes in UTF-8, so a limit counted in bytes would show up here.
      name->setText(QString(300, QChar(u'ż')));
      QCOMPARE(name->text().size(), static_cast<qsizetype>(zarvik::kMaxCaseNameLength));
      notes->setPlainText(QString(limit + 1, QChar(u'ż')));
      dialog->findChild<QLineEdit*>(QStringLiteral("edFile"))->setText(path);
      auto* save = dialog->findChild<QPushButton*>(QStringLiteral("btnSave"));
      QTest::mouseClick(save, Qt::LeftButton);
      QVERIFY(dialog->isVisible());  // refused: the dialog stays for the user to shorten
      notes->setPlainText(QString(limit, QChar(u'ż')));
      // Notes of exactly the permitted length must go through, which closes the dialog.
      QTest::mouseClick(save, Qt::LeftButton);
    });
    Entry("actSaveCase")->trigger();
    dialogs->StopExpecting();
    QCOMPARE(refusals, 1);
    QVERIFY2(
        dialogs->Seen().at(1).text.contains(QStringLiteral("najwyżej 10000 znaków, a mają 10001")),
        qPrintable(dialogs->Seen().at(1).text));
    // Reading the file back shows that what the dialog accepts is also within what the reader
    // accepts.
    const zarvik::CaseReadResult read = zarvik::LoadCase(path.toStdString());
    QVERIFY2(read.value, read.error.c_str());
    QCOMPARE(QString::fromStdString(read.value->notes).size(), limit);
  }

  void reportOpensItsPreviewWithTheExports() {
    // Without this flag the test would pass if no preview opened, because the checks are inside
    // the answer.
    bool shown = false;
    dialogs->Expect([&shown](QDialog* dialog) {
      shown = true;
      QCOMPARE(dialog->objectName(), QStringLiteral("ReportPreviewDialog"));
      QVERIFY(dialog->findChild<QAction*>(QStringLiteral("actExportPdf")) != nullptr);
      QVERIFY(dialog->findChild<QAction*>(QStringLiteral("actExportCsv")) != nullptr);
      // Within its screen, whatever the screen: its bottom stays reachable.
      const QRect free = dialog->screen()->availableGeometry();
      QVERIFY2(free.contains(dialog->geometry()), qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                                                 .arg(dialog->width())
                                                                 .arg(dialog->height())
                                                                 .arg(free.width())
                                                                 .arg(free.height())));
      dialog->grab().save(QStringLiteral("report-preview.png"));
      // Ends the preview so that trigger() returns.
      dialog->reject();
    });
    Entry("actReport")->trigger();
    dialogs->StopExpecting();
    QVERIFY(shown);
  }

  // Exports the report's CSV through its preview and file dialog; returns the table and the file
  // name the dialog proposed.
  QPair<QString, QString> ExportReportCsv(const QString& path) {
    // Not run as a test although it stands among the slots, because QTest skips slots with
    // parameters. Triggering the export opens the file dialog inside the preview's answer, so the
    // lambda is entered again; the preview is rejected once the export is done.
    QString proposed;
    dialogs->Expect([&](QDialog* dialog) {
      if (dialog->objectName() == QStringLiteral("ReportPreviewDialog")) {
        dialog->findChild<QAction*>(QStringLiteral("actExportCsv"))->trigger();
        dialog->reject();
        return;
      }
      auto* files = qobject_cast<QFileDialog*>(dialog);
      QVERIFY(files != nullptr);
      QVERIFY(!files->selectedFiles().isEmpty());
      // The proposal has to be read before selectFile replaces it with the test's own path.
      proposed = QFileInfo(files->selectedFiles().first()).fileName();
      files->selectFile(path);
      dialog->accept();  // as the save button does
    });
    Entry("actReport")->trigger();
    dialogs->StopExpecting();
    QFile file(path);
    // A failed export gives two empty strings, so the callers' checks for a heading in the table
    // fail.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return {QString::fromUtf8(file.readAll()), proposed};
  }

  // Before a case is saved its report holds the tools used; once saved, what its file holds, as
  // "zarvik report" of the file gives it.
  void reportHoldsTheToolsUsedOrWhatItsFileHoldsAndProposesAFileNameFromTheTitle() {
    const QString fresh = ExportReportCsv(CasePath(QStringLiteral("bez.csv"))).first;
    QVERIFY(fresh.contains(QStringLiteral("Odzysk chłodu")));
    QVERIFY(!fresh.contains(QStringLiteral("Powietrze wilgotne")));
    QVERIFY(!fresh.contains(QStringLiteral("Opłacalność roczna")));

    // Setting the inputs counts as using the tool, even with the initial values.
    form->Document().SetAirInputs(zarvik::AirInputs{});
    const QString used = ExportReportCsv(CasePath(QStringLiteral("z.csv"))).first;
    QVERIFY(used.contains(QStringLiteral("Powietrze wilgotne")));
    QVERIFY(!used.contains(QStringLiteral("Opłacalność roczna")));

    SaveThroughDialog(CasePath(QStringLiteral("hala.zarvik.json")),
                      QStringLiteral("Hala A/B: oba sezony"), QString());
    const auto [saved, proposed] = ExportReportCsv(CasePath(QStringLiteral("zapisany.csv")));
    // The slash and the colon of the title each become an underscore: "A/B:" turns into "A_B_".
    QCOMPARE(proposed, QStringLiteral("Hala A_B_ oba sezony.csv"));
    QVERIFY(saved.contains(QStringLiteral("Powietrze wilgotne")));
    // The annual tool was never used here, but the saved file holds its inputs as well, and the
    // report now follows the file.
    QVERIFY(saved.contains(QStringLiteral("Opłacalność roczna")));
  }
};

QTEST_MAIN(CaseFilesTest)
#include "CaseFilesTest.moc"
