// Drives the settings dialog "Ustawienia" as a user would: typing, list-box keys, the label
// buttons.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QEnterEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "ApplicationTitle.h"
#include "Catalog.h"
#include "FontSupport.h"
#include "SettingsFileLocation.h"
#include "SettingsStore.h"
#include "UiTestSupport.h"
#include "uCfgForm.h"
#include "uZarvikForm.h"

using namespace zarvik;

namespace {

// The full text the dialog shows when a block holds a value it cannot convert. The tests compare
// it whole, so a change of wording in the dialog has to be made here too. It is built from UTF-8
// because the letter "ł" has no place in Latin-1.
const QString kBadValue = QString::fromUtf8("Zła wartość parametru. Proszę poprawić ...");

// What one message box said and where it stood, copied out as plain values because the box itself
// is closed by the time a test looks at the record.
struct SeenMessage {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  bool centredOnScreen = false;
  QString focusedControl;  // the dialog's focus widget while the box was up
};

// Closes every message box by its button as soon as it shows and records what it said, so a test
// can compare the boxes it expected with the boxes that appeared.
class MessageBoxCloser : public QObject {
 public:
  // A modal box holds up the test code that raised it until somebody closes it. The timer still
  // fires inside the box's own event loop, so a check every 5 ms can reach the box and let the
  // test go on.
  MessageBoxCloser() {
    connect(&timer_, &QTimer::timeout, this, &MessageBoxCloser::Poll);
    timer_.start(5);
  }

  // Names the dialog whose focus is recorded with each later box. Without a call, or once that
  // dialog is destroyed, focusedControl stays empty.
  void WatchFocusOf(QWidget* dialog) { dialog_ = dialog; }
  [[nodiscard]] qsizetype Count() const { return seen_.size(); }
  // Hands over the records and leaves the list empty in one step. What a test has taken counts as
  // expected; what stays behind makes cleanup() fail that test.
  QList<SeenMessage> Take() { return std::exchange(seen_, {}); }

 private:
  void Poll() {
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
      auto* box = qobject_cast<QMessageBox*>(window);
      if (box == nullptr || !box->isVisible()) continue;
      SeenMessage message;
      message.caption = box->windowTitle();
      message.text = box->text();
      message.icon = box->icon();
      const auto buttons = box->buttons();
      for (const QAbstractButton* button : buttons) message.buttons << button->text();
      // Measured against the available area of the screen, which leaves out task bars and docks. A
      // Manhattan distance of up to 2 allows for rounding when sizes are halved: an offset of (1,
      // 1) passes, (2, 1) does not.
      const QPoint offCentre =
          box->frameGeometry().center() - box->screen()->availableGeometry().center();
      message.centredOnScreen = offCentre.manhattanLength() <= 2;
      // QWidget::focusWidget() remembers the child of the dialog that last took the focus even
      // while the message box is the active window. QApplication::focusWidget() would name a
      // control of the box instead.
      if (dialog_ != nullptr && dialog_->focusWidget() != nullptr) {
        message.focusedControl = dialog_->focusWidget()->objectName();
      }
      // Stored before the click below, because that click closes the box. With several boxes the
      // list therefore keeps the order in which they were handled.
      seen_ << message;
      QTest::mouseClick(buttons.value(0), Qt::LeftButton);
    }
  }

  QTimer timer_;
  // A guarded pointer, since cleanup() destroys the dialog and then waits 20 ms with the timer
  // still running. A tick in that time finds null here and not a deleted dialog.
  QPointer<QWidget> dialog_;
  QList<SeenMessage> seen_;
};

using Typing = QList<QPair<QString, QString>>;  // edit name, keys typed over its whole text

// Prints both tables for a failure message. Index 0 is skipped because slots count from 1, and the
// start values stop at the last input slot since results have none. Seventeen significant digits
// tell any two different doubles apart, so 0.1 prints as 0.10000000000000001.
QString Describe(const PrecisionTable& precisions, const StartValueTable& values) {
  QStringList parts;
  for (int slot = 1; slot <= kLastSlot; ++slot) parts << QString::number(precisions[slot]);
  QString text = "precisions " + parts.join(' ');
  for (int block : {kColdBlock, kHeatBlock}) {
    parts.clear();
    for (int slot = 1; slot <= kLastInputSlot; ++slot) {
      parts << QString::number(values[block][slot], 'g', 17);
    }
    text += " | block " + QString::number(block) + ": " + parts.join(' ');
  }
  return text;
}

// A failed check in here marks the test as failed but returns only from this helper, so the caller
// still runs on. The file is closed, and its content flushed, when the QFile goes out of scope.
void WriteFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(content), content.size());
}

// Gives an empty array when the file cannot be opened, so an absent file and an empty one look the
// same. Callers compare with content that is not empty; a check that no file was written uses
// QFile::exists() instead.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

// Each test works on one of two set-ups. OpenDialog() puts a TCfgForm directly on settings_, and
// the helpers Find, Edit, List, Retype and Click act on that dialog. OpenMainWindow() followed by
// ThroughTheWindowMenu() reaches the dialog the way a user does; the script then has to find the
// controls on the dialog it is handed, because dialog_ is null. Either way init() has pointed the
// settings at a temporary folder and started the box closer, and cleanup() undoes both.
class CfgFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void opensWithTheBuiltInSettingsShown_data();
  void opensWithTheBuiltInSettingsShown();
  void everyControlStandsAtItsPlaceWithItsCaptionHintAndTag_data();
  void everyControlStandsAtItsPlaceWithItsCaptionHintAndTag();
  void theWindowIsAFixedToolWindowWithTheDeclaredFonts();
  void focusStartsInColdTWewAndTabsThroughEditsThenListBoxes();
  void okWithoutChangesCommitsTheValuesAsShown();
  void typedPointOrCommaBecomesTheSeparator_data();
  void typedPointOrCommaBecomesTheSeparator();
  void pastedPointIsRefusedOnApplication();
  void bigStartValuesShowScientificAndConvertBack_data();
  void bigStartValuesShowScientificAndConvertBack();
  void listBoxKeysAndWheelChooseTheDecimals_data();
  void listBoxKeysAndWheelChooseTheDecimals();
  void precisionWithoutAListItemIsKeptUnlessPicked_data();
  void precisionWithoutAListItemIsKeptUnlessPicked();
  void badValuesAreRefusedOneMessagePerBlock_data();
  void badValuesAreRefusedOneMessagePerBlock();
  void saveWritesTheAppliedValuesInTheFileFormat();
  void failedSaveIsReportedAndTheDialogStaysOpen_data();
  void failedSaveIsReportedAndTheDialogStaysOpen();
  void cancelCloseButtonAndEscapeChangeNothing_data();
  void cancelCloseButtonAndEscapeChangeNothing();
  void hoveringAButtonLightensItAndLeavingMakesItRegular_data();
  void hoveringAButtonLightensItAndLeavingMakesItRegular();
  void labelButtonsArePressedThroughAssistiveTechnology_data();
  void labelButtonsArePressedThroughAssistiveTechnology();
  void paintDrawsTheBandsWithBlackOutlines_data();
  void paintDrawsTheBandsWithBlackOutlines();
  void paintWritesTheTitlesInTheWindowTextColour_data();
  void paintWritesTheTitlesInTheWindowTextColour();
  void okFromTheWindowMenuReloadsTheMainWindowWithTheNewDecimals();
  void zapiszFromTheWindowMenuShowsTheStartValuesInTheCurrentUnits();
  void cancellingFromTheWindowMenuLeavesTheMainWindowUntouched_data();
  void cancellingFromTheWindowMenuLeavesTheMainWindowUntouched();
  void theDialogShowsTheSettingsGivenAndWritesThemBackOnlyWhenApplied_data();
  void theDialogShowsTheSettingsGivenAndWritesThemBackOnlyWhenApplied();
  void okInOneWindowLeavesAnotherWindowsSettingsAlone();

 private:
  TZarvikForm& OpenMainWindow();
  void ThroughTheWindowMenu(const std::function<void(TCfgForm&)>& script);
  [[nodiscard]] QString MainText(const QString& name) const;
  [[nodiscard]] QStringList MainWindowTexts() const;
  TCfgForm& OpenDialog();
  template <typename Control>
  Control* Find(const QString& name) const;
  QLineEdit* Edit(const QString& name) const { return Find<QLineEdit>(name); }
  QListWidget* List(const QString& name) const { return Find<QListWidget>(name); }
  void Retype(const QString& editName, const QString& keys) const;
  void Click(const QString& buttonName) const;
  [[nodiscard]] QString SettingsFile() const { return folder_->filePath("Zarvik.ini"); }
  // The settings of the main window when one is open, else those the dialog was given.
  [[nodiscard]] bool SettingsUnchanged() const {
    // Compares with the tables taken in init(), so it says something only in tests that have not
    // changed settings_ themselves before opening the dialog.
    const Settings& settings = window_ ? window_->CurrentSettings() : settings_;
    return settings.Precisions == defaultPrecisions_ && settings.StartValues == defaultStartValues_;
  }

  // Holds the Zarvik.ini of the running test. It is given up last in cleanup(), after the windows
  // and the folder override are gone.
  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<MessageBoxCloser> closer_;
  std::unique_ptr<TCfgForm> dialog_;
  std::unique_ptr<TZarvikForm> window_;
  Settings settings_;  // what the dialog opened by OpenDialog edits
  // Copies of both tables as init() loaded them, kept apart from settings_ because applying the
  // dialog changes settings_.
  PrecisionTable defaultPrecisions_{};
  StartValueTable defaultStartValues_{};
};

// Runs once before the first test, so the fonts and the application title are in place before any
// window is built. The font checks further down rely on it.
void CfgFormTest::initTestCase() {
  InstallWindowFonts();
  SetApplicationTitle();
}

// Every test starts from the built-in settings, read from an empty temporary settings folder.
void CfgFormTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  QVERIFY(folder_->isValid());
  // Has to come before LoadSettings(). In the other order the tests would start from whatever
  // settings the user running them has stored, and the expected texts below would not hold.
  SetSettingsFolderForTesting(std::filesystem::path(folder_->path().toStdString()));
  settings_ = LoadSettings();
  defaultPrecisions_ = settings_.Precisions;
  defaultStartValues_ = settings_.StartValues;
  // Created anew for each test, so no record from an earlier test can be counted in this one.
  closer_ = std::make_unique<MessageBoxCloser>();
}

void CfgFormTest::cleanup() {
  // The dialog writes into settings_ and the main window may own a dialog, so both go while the
  // fixture's other members still stand.
  dialog_.reset();
  window_.reset();
  // A box that no test asked for fails the test that raised it.
  QTest::qWait(20);
  // The wait above gives the 5 ms timer several chances to catch a late box. Boxes a test expected
  // have been taken already, so anything found here was unasked for.
  const QList<SeenMessage> unexpected = closer_->Take();
  closer_.reset();
  // Ends the override before the folder it points to is deleted.
  SetSettingsFolderForTesting(std::nullopt);
  folder_.reset();
  for (const SeenMessage& message : unexpected) {
    // QFAIL returns from cleanup(), so it stands after the last reset; otherwise a stray box would
    // leave the folder override on for the next test. For the same reason the first stray box is
    // the one reported.
    QFAIL(qPrintable("unexpected message box: " + message.caption + ": " + message.text));
  }
}

TCfgForm& CfgFormTest::OpenDialog() {
  // The dialog fills its controls from settings_ now and writes back to it when its values are
  // applied. A test that wants other values shown has to change settings_ before this call.
  dialog_ = std::make_unique<TCfgForm>(settings_);
  closer_->WatchFocusOf(dialog_.get());
  dialog_->show();
  // Only a warning, because QVERIFY cannot be used in a function that returns a value. Tests that
  // depend on the keyboard focus check it on their own.
  if (!QTest::qWaitForWindowActive(dialog_.get())) qWarning("the dialog did not become active");
  return *dialog_;
}

// Looks in dialog_ only, so it needs OpenDialog() first. A wrong name ends the whole run with
// qFatal, which spares the callers a null check on what they get back.
template <typename Control>
Control* CfgFormTest::Find(const QString& name) const {
  auto* control = dialog_->findChild<Control*>(name);
  if (control == nullptr) qFatal("no control %s", qPrintable(name));
  return control;
}

// Selects the whole text with Ctrl+A and types over it; no keys empties the edit.
void CfgFormTest::Retype(const QString& editName, const QString& keys) const {
  zarvik::testing::Retype(Edit(editName), keys);
}

// The label buttons are plain QLabels, so the click is sent to the middle of the label. When the
// click raises a modal box, this call does not return until the closer has dismissed it, which is
// why tests can read the recorded messages right after it.
void CfgFormTest::Click(const QString& buttonName) const {
  QLabel* button = Find<QLabel>(buttonName);
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// --- Opening -------------------------------------------------------------------------------------

void CfgFormTest::opensWithTheBuiltInSettingsShown_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("coldText");
  QTest::addColumn<QString>("heatText");
  // The number of decimals and also the expected row of the list box, since row n carries the text
  // n. The texts are the start values written with that many decimals and a comma: 1.2 with 3
  // decimals gives "1,200".
  QTest::addColumn<int>("decimals");

  QTest::newRow("T wew") << "TWew"
                         << "24,0"
                         << "26,0" << 1;
  QTest::newRow("T zew") << "TZew"
                         << "46,0"
                         << "-10,0" << 1;
  QTest::newRow("V") << "V"
                     << "16500,00"
                     << "16500,00" << 2;
  QTest::newRow("g") << "G"
                     << "1,200"
                     << "1,200" << 3;
  QTest::newRow("i zew") << "IZew"
                         << "93,000"
                         << "93,000" << 3;
  QTest::newRow("i naw") << "INaw"
                         << "38,000"
                         << "38,000" << 3;
  QTest::newRow("n t") << "Nt"
                       << "76"
                       << "76" << 0;
  QTest::newRow("x 1") << "X1"
                       << "7000"
                       << "7000" << 0;
  QTest::newRow("x 2") << "X2"
                       << "8760"
                       << "8760" << 0;
  QTest::newRow("N1") << "N1"
                      << "15,000"
                      << "15,000" << 3;
  QTest::newRow("N2") << "N2"
                      << "22,000"
                      << "22,000" << 3;
  // The stored value is 0.033; two decimals cut it to "0,03". The test of "Ok" without changes
  // builds on this difference.
  QTest::newRow("e 1") << "E1"
                       << "0,03"
                       << "0,03" << 2;
  QTest::newRow("e 2") << "E2"
                       << "0,10"
                       << "0,10" << 2;
  QTest::newRow("e 3") << "E3"
                       << "250,00"
                       << "250,00" << 2;
  // From here on the rows are results, which have a list box but no edits. QString() is a null
  // string and the test asks isNull(), so an empty literal here would send it looking for edits
  // that do not exist.
  QTest::newRow("Q") << "Q" << QString() << QString() << 3;
  QTest::newRow("T odz") << "TOdz" << QString() << QString() << 3;
  QTest::newRow("Q w") << "Qw" << QString() << QString() << 3;
  QTest::newRow("Q r") << "Qr" << QString() << QString() << 3;
  QTest::newRow("E") << "E" << QString() << QString() << 3;
  QTest::newRow("C 1") << "C1" << QString() << QString() << 2;
  QTest::newRow("C 2") << "C2" << QString() << QString() << 2;
  QTest::newRow("C r") << "Cr" << QString() << QString() << 2;
  QTest::newRow("oszcz.") << "C3" << QString() << QString() << 2;
}

void CfgFormTest::opensWithTheBuiltInSettingsShown() {
  QFETCH(QString, key);
  QFETCH(QString, coldText);
  QFETCH(QString, heatText);
  QFETCH(int, decimals);
  OpenDialog();

  if (!coldText.isNull()) {
    QCOMPARE(Edit("ed" + key + "Chlodu")->text(), coldText);
    QCOMPARE(Edit("ed" + key + "Ciepla")->text(), heatText);
  }
  QListWidget* list = List("lb" + key);
  QCOMPARE(list->count(), 10);
  // Row number and item text have to agree, because the tests and the expected tables take the
  // current row as the number of decimals.
  for (int row = 0; row < 10; ++row) QCOMPARE(list->item(row)->text(), QString::number(row));
  QCOMPARE(list->currentRow(), decimals);
  QVERIFY(list->item(decimals)->isSelected());
  // Exactly the selected item shows in the one-item-high box.
  const QRect viewport = list->viewport()->rect();
  QVERIFY(viewport.contains(list->visualItemRect(list->item(decimals))));
  // contains() asks for the whole rectangle, so this makes sure that no second row fits fully into
  // the box next to the selected one.
  for (int row = 0; row < 10; ++row) {
    if (row != decimals) QVERIFY(!viewport.contains(list->visualItemRect(list->item(row))));
  }
}

// --- Declaration ---------------------------------------------------------------------------------

void CfgFormTest::everyControlStandsAtItsPlaceWithItsCaptionHintAndTag_data() {
  QTest::addColumn<int>("slot");
  QTest::addColumn<QPoint>("coldLabel");  // edits: label x + 48 (cold) or + 40 (heat), y - 4
  QTest::addColumn<QPoint>("heatLabel");
  QTest::addColumn<QPoint>("precisionLabel");  // list box: label x + 40, same y
  QTest::addColumn<QString>("precisionCaption");

  // The first entry is a filler so that the slot number can be used as the index without
  // subtracting one.
  const char* captions[] = {"",    "T wew", "T zew", "V",  "g",   "i zew", "i naw", "n t",
                            "x 1", "x 2",   "N1",    "N2", "e 1", "e 2",   "e 3"};
  // Left column of each block. The start values step by 24 pixels from y 72, the decimals by 16
  // from y 262. Slot 3 thus has its labels at (8, 120) and (320, 120) and its decimals label at
  // (16, 294).
  for (int slot = 1; slot <= 7; ++slot) {
    const int y = 72 + 24 * (slot - 1);
    QTest::addRow("slot %d", slot) << slot << QPoint(8, y) << QPoint(320, y)
                                   << QPoint(16, 262 + 16 * (slot - 1)) << captions[slot];
  }
  // Right column, counted from slot 8 so that it starts level with slot 1. Slot 10 gives y = 72 +
  // 24 * 2 = 120 and the decimals label at (120, 294), the same heights as slot 3.
  for (int slot = 8; slot <= 14; ++slot) {
    const int y = 72 + 24 * (slot - 8);
    QTest::addRow("slot %d", slot) << slot << QPoint(128, y) << QPoint(440, y)
                                   << QPoint(120, 262 + 16 * (slot - 8)) << captions[slot];
  }
  // Slot 16 comes before slot 15 because the rows follow the screen from top to bottom, where "T
  // odz" stands above "Q". The two empty points are placeholders; the test reads them for input
  // slots only.
  QTest::newRow("slot 16") << 16 << QPoint() << QPoint() << QPoint(248, 278) << "T odz";
  QTest::newRow("slot 15") << 15 << QPoint() << QPoint() << QPoint(248, 294) << "Q";
  QTest::newRow("slot 17") << 17 << QPoint() << QPoint() << QPoint(248, 310) << "Q w";
  QTest::newRow("slot 18") << 18 << QPoint() << QPoint() << QPoint(248, 326) << "Q r";
  QTest::newRow("slot 19") << 19 << QPoint() << QPoint() << QPoint(248, 342) << "E";
  QTest::newRow("slot 20") << 20 << QPoint() << QPoint() << QPoint(352, 286) << "C 1";
  QTest::newRow("slot 21") << 21 << QPoint() << QPoint() << QPoint(352, 302) << "C 2";
  QTest::newRow("slot 22") << 22 << QPoint() << QPoint() << QPoint(352, 318) << "C r";
  QTest::newRow("slot 23") << 23 << QPoint() << QPoint() << QPoint(352, 334) << "oszcz.";
}

void CfgFormTest::everyControlStandsAtItsPlaceWithItsCaptionHintAndTag() {
  QFETCH(int, slot);
  QFETCH(QPoint, coldLabel);
  QFETCH(QPoint, heatLabel);
  QFETCH(QPoint, precisionLabel);
  QFETCH(QString, precisionCaption);
  OpenDialog();
  // Pointer and length are passed together, so the conversion does not depend on a terminating
  // zero behind the catalogue's text.
  const QString key = QString::fromUtf8(Slot(slot).key.data(), Slot(slot).key.size());
  const QString caption =
      QString::fromUtf8(Slot(slot).dialogCaption.data(), Slot(slot).dialogCaption.size());
  // Results are expected to have no hint, so for them the tool tip of the decimals label must be
  // empty.
  const QString hint = IsInputSlot(slot)
                           ? QString::fromUtf8(Slot(slot).hint.data(), Slot(slot).hint.size())
                           : QString();
  // Ties the catalogue to the literal captions of the data table. Without it, a wrong caption in
  // the catalogue would pass, because the labels below are compared with the catalogue's own text.
  QCOMPARE(caption, precisionCaption);

  if (IsInputSlot(slot)) {
    // The two blocks differ in the gap between label and edit. For slot 3 the cold edit stands at
    // (8 + 48, 120 - 4) = (56, 116) and the heat edit at (320 + 40, 116) = (360, 116).
    const struct {
      const char* suffix;
      QPoint label;
      int editOffset;
    } blocks[] = {{"Chlodu", coldLabel, 48}, {"Ciepla", heatLabel, 40}};
    for (const auto& block : blocks) {
      auto* label = Find<QLabel>("lbl" + key + block.suffix);
      QCOMPARE(label->geometry(), QRect(block.label, QSize(35, 13)));
      QCOMPARE(label->text(), caption);
      QCOMPARE(label->toolTip(), hint);
      QVERIFY(label->alignment() & Qt::AlignRight);
      // A label that filled its own background would cover the band the dialog paints underneath
      // it.
      QVERIFY(!label->autoFillBackground());
      QCOMPARE(label->property("tag").toInt(), slot);
      QLineEdit* edit = Edit("ed" + key + block.suffix);
      QCOMPARE(edit->geometry(), QRect(block.label + QPoint(block.editOffset, -4), QSize(57, 19)));
      QCOMPARE(edit->toolTip(), hint);
      QCOMPARE(edit->property("tag").toInt(), slot);
    }
  }
  auto* label = Find<QLabel>("lbl" + key + "Prec");
  QCOMPARE(label->geometry(), QRect(precisionLabel, QSize(35, 13)));
  QCOMPARE(label->text(), caption);
  QCOMPARE(label->toolTip(), hint);
  QListWidget* list = List("lb" + key);
  // The list box keeps the y of its label and sits 40 pixels to the right: for slot 3 the label at
  // (16, 294) puts it at (56, 294).
  QCOMPARE(list->geometry(), QRect(precisionLabel + QPoint(40, 0), QSize(41, 17)));
  // The tag is the slot number. The test that picks decimals by key and wheel reads it back to
  // find the entry of Precisions to check.
  QCOMPARE(list->property("tag").toInt(), slot);
}

void CfgFormTest::theWindowIsAFixedToolWindowWithTheDeclaredFonts() {
  TCfgForm& dialog = OpenDialog();
  QCOMPARE(dialog.objectName(), QStringLiteral("CfgForm"));
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Ustawienia"));
  QCOMPARE(dialog.size(), QSize(600, 400));
  // A minimum and a maximum equal to the size are what keep the user from resizing the window. The
  // painting tests count on these 600 by 400 pixels.
  QCOMPARE(dialog.minimumSize(), QSize(600, 400));
  QCOMPARE(dialog.maximumSize(), QSize(600, 400));
  QCOMPARE(dialog.pos(), QPoint(300, 200));
  const Qt::WindowFlags flags = dialog.windowFlags();
  // The window types share bits: Qt::Tool contains those of Qt::Dialog. The mask cuts out the type
  // field so that it can be compared as a whole; testing flags & Qt::Tool for non-zero would
  // accept an ordinary dialog.
  QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                     Qt::WindowContextHelpButtonHint)));

  QCOMPARE(dialog.font().family(), QStringLiteral("MS Sans Serif"));
  QCOMPARE(dialog.font().pixelSize(), 11);
  QCOMPARE(Edit("edVCiepla")->font().pixelSize(), 11);
  // The buttons carry negative tags, which keeps them apart from the slot numbers that the edits
  // and list boxes carry. They stand 32 pixels apart, with 25 pixels of height.
  const struct {
    const char* name;
    const char* caption;
    int tag;
    int y;
  } buttons[] = {
      {"lblOk", "Ok", -1, 272}, {"lblSave", "Zapisz", -2, 304}, {"lblCancel", "Anuluj", -3, 336}};
  for (const auto& expected : buttons) {
    auto* button = Find<QLabel>(expected.name);
    QCOMPARE(button->text(), QString::fromLatin1(expected.caption));
    QCOMPARE(button->property("tag").toInt(), expected.tag);
    QCOMPARE(button->geometry(), QRect(496, expected.y, 81, 25));
    QCOMPARE(button->alignment(), Qt::AlignCenter);
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    // The label buttons stay out of the keyboard order. The tab order test expects the same, as
    // its list goes from the last list box straight back to the first edit.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QCOMPARE(button->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(button->font().pixelSize(), 16);
  }
}

void CfgFormTest::focusStartsInColdTWewAndTabsThroughEditsThenListBoxes() {
  OpenDialog();
  QStringList expected;
  // Keys by slot number, again with a filler at index 0. The order of slots 1 to 14 is used three
  // times: cold edits, heat edits, list boxes.
  const char* keys[] = {"",   "TWew", "TZew", "V",  "G",  "IZew", "INaw", "Nt",
                        "X1", "X2",   "N1",   "N2", "E1", "E2",   "E3"};
  for (int slot = 1; slot <= 14; ++slot) expected << QString("ed%1Chlodu").arg(keys[slot]);
  for (int slot = 1; slot <= 14; ++slot) expected << QString("ed%1Ciepla").arg(keys[slot]);
  for (int slot = 1; slot <= 14; ++slot) expected << QString("lb%1").arg(keys[slot]);
  // The result list boxes follow in their order on the screen. The last entry repeats the first
  // edit, which proves that the tab chain closes: 14 * 3 + 9 controls make 51 Tab presses for 52
  // names.
  expected << "lbTOdz"
           << "lbQ"
           << "lbQw"
           << "lbQr"
           << "lbE"
           << "lbC1"
           << "lbC2"
           << "lbCr"
           << "lbC3"
           << "edTWewChlodu";

  QStringList visited;
  // Without an active window Qt reports no focus widget, and the calls below would then work on
  // null.
  QVERIFY(QApplication::focusWidget() != nullptr);
  visited << QApplication::focusWidget()->objectName();
  // Starts at 1 because the first name was noted before any key was pressed. Each Tab goes to the
  // widget that holds the focus at that moment, so one wrong step shows up in all the names after
  // it.
  for (int step = 1; step < expected.size(); ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(visited, expected);
}

// --- Ok and the values --------------------------------------------------------------------------

void CfgFormTest::okWithoutChangesCommitsTheValuesAsShown() {
  TCfgForm& dialog = OpenDialog();
  Click("lblOk");

  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QVERIFY(!dialog.isVisible());
  // "Ok" converts the texts on the screen back to numbers, so a value that was shown rounded is
  // committed rounded. For the other built-in values the shown decimals lose nothing, so they stay
  // equal to the defaults.
  StartValueTable expected = defaultStartValues_;
  expected[kColdBlock][12] = 0.03;  // 0.033 shown as 0,03
  expected[kHeatBlock][12] = 0.03;
  // This is an exact comparison of doubles: the text "0,03" has to convert to the very number the
  // literal 0.03 stands for.
  QVERIFY2(settings_.StartValues == expected,
           qPrintable(Describe(settings_.Precisions, settings_.StartValues)));
  QVERIFY(settings_.Precisions == defaultPrecisions_);
  // "Ok" applies the values in memory. Writing Zarvik.ini is left to "Zapisz".
  QVERIFY(!QFile::exists(SettingsFile()));
}

void CfgFormTest::typedPointOrCommaBecomesTheSeparator_data() {
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<double>("applied");

  QTest::newRow("point") << "1.5"
                         << "1,5" << 1.5;
  QTest::newRow("comma") << "1,5"
                         << "1,5" << 1.5;
  // A separator with no digit before it is taken as typed, without a zero put in front, and still
  // converts to 0.5.
  QTest::newRow("point first") << ".5"
                               << ",5" << 0.5;
  QTest::newRow("sign and exponent") << "-2.5e3"
                                     << "-2,5e3" << -2500.0;
}

void CfgFormTest::typedPointOrCommaBecomesTheSeparator() {
  QFETCH(QString, keys);
  QFETCH(QString, shown);
  QFETCH(double, applied);
  TCfgForm& dialog = OpenDialog();

  // One edit from each block, the first slot of the cold one and the last slot of the heat one, so
  // that both blocks are seen to turn the key into a comma and to convert the result.
  Retype("edTWewChlodu", keys);
  Retype("edE3Ciepla", keys);
  QCOMPARE(Edit("edTWewChlodu")->text(), shown);
  QCOMPARE(Edit("edE3Ciepla")->text(), shown);
  Click("lblOk");

  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(settings_.StartValues[kColdBlock][1], applied);
  QCOMPARE(settings_.StartValues[kHeatBlock][14], applied);
}

// A paste brings in the whole text without a key press for the point, so the replacement made
// while typing does not happen. "1.5" then stays in the edit with a point, and the conversion,
// which expects a comma, refuses it.
void CfgFormTest::pastedPointIsRefusedOnApplication() {
  TCfgForm& dialog = OpenDialog();
  QApplication::clipboard()->setText(QStringLiteral("1.5"));
  QLineEdit* edit = Edit("edGChlodu");
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(edit->text(), QStringLiteral("1.5"));

  Click("lblOk");

  const QList<SeenMessage> messages = closer_->Take();
  QCOMPARE(messages.size(), 1);
  QCOMPARE(messages[0].text, kBadValue);
  QCOMPARE(messages[0].focusedControl, QStringLiteral("edGChlodu"));
  QVERIFY(dialog.isVisible());
  QVERIFY(SettingsUnchanged());
}

void CfgFormTest::bigStartValuesShowScientificAndConvertBack_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<double>("applied");

  // Eleven digits before the separator switch the text to scientific form, and the two decimals of
  // the field no longer count: "1,5E10", with trailing zeros dropped.
  QTest::newRow("15000000000") << 15000000000.0 << "1,5E10" << 15000000000.0;
  QTest::newRow("negative") << -15000000000.0 << "-1,5E10" << -15000000000.0;
  // Ten significant digits of 12345678901 are 1.234567890E10, and the last zero is dropped. The
  // final 1 is lost in the text, so "Ok" commits 12345678900.
  QTest::newRow("ten significant digits kept") << 12345678901.0 << "1,23456789E10" << 12345678900.0;
  // Ten digits before the separator are still written in the ordinary way, with the two decimals
  // of the field.
  QTest::newRow("just below ten digits") << 9999999999.0 << "9999999999,00" << 9999999999.0;
}

void CfgFormTest::bigStartValuesShowScientificAndConvertBack() {
  QFETCH(double, value);
  QFETCH(QString, shown);
  QFETCH(double, applied);
  settings_.StartValues[kColdBlock][3] = value;  // V, 2 decimals
  TCfgForm& dialog = OpenDialog();

  QCOMPARE(Edit("edVChlodu")->text(), shown);
  Click("lblOk");

  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(settings_.StartValues[kColdBlock][3], applied);
}

// --- Decimal places ------------------------------------------------------------------------------

void CfgFormTest::listBoxKeysAndWheelChooseTheDecimals_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QStringList>("actions");  // key names, or "wheel N" for an angle delta of N
  QTest::addColumn<int>("decimals");

  // The starting row is the built-in number of decimals of the key: 1 for TWew, so one Down gives
  // 2. The rows named "stops at" press once more at the end of the list and expect no wrap-around.
  QTest::newRow("Down from 1") << "TWew" << QStringList{"Down"} << 2;
  QTest::newRow("Up from 1") << "TZew" << QStringList{"Up"} << 0;
  QTest::newRow("Up stops at 0") << "Nt" << QStringList{"Up", "Up"} << 0;
  QTest::newRow("End") << "Q" << QStringList{"End"} << 9;
  QTest::newRow("Down stops at 9") << "C3" << QStringList{"End", "Down"} << 9;
  QTest::newRow("Home") << "TOdz" << QStringList{"Home"} << 0;
  // A notch of the wheel is an angle delta of 120, and a negative delta moves down the list: G
  // goes from 3 to 4. In the next row 240 is two notches up, so E goes from 3 to 1.
  QTest::newRow("wheel towards the user") << "G" << QStringList{"wheel -120"} << 4;
  QTest::newRow("wheel away, two notches") << "E" << QStringList{"wheel 240"} << 1;
  // A delta of 60 alone is half a notch. The list box has to add the parts up, so C1 moves from 2
  // to 3 after the second event and neither stays at 2 nor reaches 4.
  QTest::newRow("two half notches make one step")
      << "C1" << QStringList{"wheel -60", "wheel -60"} << 3;
}

void CfgFormTest::listBoxKeysAndWheelChooseTheDecimals() {
  QFETCH(QString, key);
  QFETCH(QStringList, actions);
  QFETCH(int, decimals);
  TCfgForm& dialog = OpenDialog();
  QListWidget* list = List("lb" + key);
  list->setFocus();

  for (const QString& action : actions) {
    // The prefix with its space is six characters long, so mid(6) leaves just the number, with its
    // sign.
    if (action.startsWith("wheel ")) {
      const int delta = action.mid(6).toInt();
      const QPointF inside(5, 5);
      // The event is sent to the viewport, the part of an item view that receives the wheel. The
      // pixel delta stays null, so the angle delta alone decides how far the list moves.
      QWheelEvent wheel(inside, list->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, delta),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(list->viewport(), &wheel);
    } else {
      // QKeySequence turns a name such as "End" into its key code, which keeps the data table
      // readable.
      const QKeySequence sequence(action);
      QTest::keyClick(list, Qt::Key(sequence[0].key()));
    }
  }

  QCOMPARE(list->currentRow(), decimals);
  // The box is one item high, so a row that was chosen but not scrolled into view would leave the
  // user looking at another number.
  QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->item(decimals))));
  Click("lblOk");
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  const int slot = list->property("tag").toInt();
  QCOMPARE(settings_.Precisions[slot], decimals);
}

void CfgFormTest::precisionWithoutAListItemIsKeptUnlessPicked_data() {
  QTest::addColumn<QByteArray>("stored");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QList<int>>("keys");
  QTest::addColumn<int>("applied");

  QTest::newRow("12 kept") << QByteArray("12") << "16500,000000000000" << QList<int>{} << 12;
  // A negative number of decimals shows the value as a whole number, yet "Ok" has to hand back -1
  // and not the 0 that the text suggests.
  QTest::newRow("-1 kept") << QByteArray("-1") << "16500" << QList<int>{} << -1;
  // The box shows item 0 unselected; Space selects it, Down moves on to 1.
  QTest::newRow("12 replaced by the shown item")
      << QByteArray("12") << "16500,000000000000" << QList<int>{Qt::Key_Space} << 0;
  QTest::newRow("12 replaced by the next item")
      << QByteArray("12") << "16500,000000000000" << QList<int>{Qt::Key_Down} << 1;
}

// A hand-edited file may hold decimals the list box has no item for: the box shows no selection,
// and "Ok" keeps the stored value unless the user picks an item.
void CfgFormTest::precisionWithoutAListItemIsKeptUnlessPicked() {
  QFETCH(QByteArray, stored);
  QFETCH(QString, shown);
  QFETCH(QList<int>, keys);
  QFETCH(int, applied);
  // init() has already loaded the built-in settings, so the file is written into the same folder
  // and the settings are read again. The keys left out of it do not matter here; only V is
  // checked.
  WriteFile(SettingsFile(), "[Zarvik]\nVPrec=" + stored + "\n");
  settings_ = LoadSettings();
  QCOMPARE(settings_.Precisions[3], stored.toInt());
  TCfgForm& dialog = OpenDialog();

  QListWidget* list = List("lbV");
  QVERIFY(list->selectedItems().isEmpty());
  QCOMPARE(Edit("edVChlodu")->text(), shown);
  list->setFocus();
  for (int key : keys) QTest::keyClick(list, Qt::Key(key));
  Click("lblOk");

  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(settings_.Precisions[3], applied);
  // The value survives the trip through its text at each of these precisions: 16500 followed by
  // twelve zeros and plain "16500" convert to the same number.
  QCOMPARE(settings_.StartValues[kColdBlock][3], 16500.0);
}

// --- Refused values ------------------------------------------------------------------------------

void CfgFormTest::badValuesAreRefusedOneMessagePerBlock_data() {
  QTest::addColumn<Typing>("typing");
  QTest::addColumn<QStringList>("failingEdits");  // in the order of their messages

  // One bad edit in each block gives two messages, cold before heat, since each block is checked
  // even when the other has failed.
  QTest::newRow("abc in cold T wew, empty heat V")
      << Typing{{"edTWewChlodu", "abc"}, {"edVCiepla", ""}}
      << QStringList{"edTWewChlodu", "edVCiepla"};
  // Both edits belong to the cold block. Checking stops at the first bad one in slot order, TZew
  // before G, so "y" gets no message of its own.
  QTest::newRow("only the first bad edit of a block")
      << Typing{{"edTZewChlodu", "x"}, {"edGChlodu", "y"}} << QStringList{"edTZewChlodu"};
  QTest::newRow("two separators") << Typing{{"edN1Ciepla", "1..5"}} << QStringList{"edN1Ciepla"};
  QTest::newRow("digit grouping") << Typing{{"edVChlodu", "16 500"}} << QStringList{"edVChlodu"};
  QTest::newRow("sign alone") << Typing{{"edE3Ciepla", "-"}} << QStringList{"edE3Ciepla"};
  // The cold block converts to 30 without trouble, but the heat block fails, so the 30 must not be
  // left behind in the settings.
  QTest::newRow("good cold block put back after a bad heat block")
      << Typing{{"edTWewChlodu", "30"}, {"edX2Ciepla", "8760h"}} << QStringList{"edX2Ciepla"};
}

void CfgFormTest::badValuesAreRefusedOneMessagePerBlock() {
  QFETCH(Typing, typing);
  QFETCH(QStringList, failingEdits);
  TCfgForm& dialog = OpenDialog();
  for (const auto& [edit, keys] : typing) Retype(edit, keys);
  List("lbTWew")->setCurrentRow(5);  // changed decimals are put back as well
  // The texts are read back from the edits and not taken from the table, because typing changes
  // them: "1..5" appears as "1,,5". They serve to show later that a refusal leaves the user's
  // input as it was.
  QMap<QString, QString> typedTexts;
  for (const auto& [edit, keys] : typing) typedTexts[edit] = Edit(edit)->text();

  Click("lblOk");

  const QList<SeenMessage> messages = closer_->Take();
  QStringList focused;
  for (const SeenMessage& message : messages) {
    QCOMPARE(message.caption, QStringLiteral("Error"));
    QCOMPARE(message.text, kBadValue);
    QCOMPARE(message.icon, QMessageBox::Critical);
    QCOMPARE(message.buttons, QStringList{"OK"});
    QVERIFY(message.centredOnScreen);
    focused << message.focusedControl;
  }
  // One comparison covers the number of messages, their order and the edit that held the focus
  // during each.
  QCOMPARE(focused, failingEdits);
  QVERIFY(dialog.isVisible());
  // A QDialog starts with the result Rejected, so together with the visible window this shows that
  // the dialog was never accepted.
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  QLineEdit* last = Edit(failingEdits.last());
  QCOMPARE(dialog.focusWidget(), last);
  // The refused text is selected so that the next key replaces it. For an emptied edit both sides
  // are empty strings.
  QCOMPARE(last->selectedText(), last->text());
  QVERIFY2(SettingsUnchanged(), qPrintable(Describe(settings_.Precisions, settings_.StartValues)));
  for (auto it = typedTexts.cbegin(); it != typedTexts.cend(); ++it) {
    QCOMPARE(Edit(it.key())->text(), it.value());
  }
  // The settings were put back, but the list box keeps the row chosen above, so the user can
  // correct the bad value and press "Ok" again without redoing the rest.
  QCOMPARE(List("lbTWew")->currentRow(), 5);
}

// --- Zapisz
// ----------------------------------------------------------------------------------------

void CfgFormTest::saveWritesTheAppliedValuesInTheFileFormat() {
  TCfgForm& dialog = OpenDialog();
  Retype("edTWewChlodu", "25.5");
  Retype("edVCiepla", "18000");
  // Five decimals in a field that shows three: the typed text is converted as it stands, not
  // rounded to the precision of the field, and reaches the file as 1E-5.
  Retype("edGCiepla", "0.00001");
  List("lbQ")->setFocus();
  QTest::keyClick(List("lbQ"), Qt::Key_Down);

  Click("lblSave");

  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QVERIFY(!dialog.isVisible());
  QCOMPARE(settings_.Precisions[15], 4);
  QCOMPARE(settings_.StartValues[kColdBlock][1], 25.5);
  // The precisions come first, in slot order, so QPrec stands before TOdzPrec although the screen
  // shows them the other way round. Then follow the cold and the heat start values. The file uses
  // a decimal point where the dialog uses a comma, and E1 is 0.03 because the shown text was
  // applied.
  const QByteArray expected =
      "[Zarvik]\n"
      "TWewPrec=1\nTZewPrec=1\nVPrec=2\nGPrec=3\nIZewPrec=3\nINawPrec=3\nNtPrec=0\nX1Prec=0\n"
      "X2Prec=0\nN1Prec=3\nN2Prec=3\nE1Prec=2\nE2Prec=2\nE3Prec=2\nQPrec=4\nTOdzPrec=3\n"
      "QwPrec=3\nQrPrec=3\nEPrec=3\nC1Prec=2\nC2Prec=2\nCrPrec=2\nC3Prec=2\n"
      "TWewStdValChlodu=25.5\nTZewStdValChlodu=46\nVStdValChlodu=16500\nGStdValChlodu=1.2\n"
      "IZewStdValChlodu=93\nINawStdValChlodu=38\nNtStdValChlodu=76\nX1StdValChlodu=7000\n"
      "X2StdValChlodu=8760\nN1StdValChlodu=15\nN2StdValChlodu=22\nE1StdValChlodu=0.03\n"
      "E2StdValChlodu=0.1\nE3StdValChlodu=250\n"
      "TWewStdValCiepla=26\nTZewStdValCiepla=-10\nVStdValCiepla=18000\nGStdValCiepla=1E-5\n"
      "IZewStdValCiepla=93\nINawStdValCiepla=38\nNtStdValCiepla=76\nX1StdValCiepla=7000\n"
      "X2StdValCiepla=8760\nN1StdValCiepla=15\nN2StdValCiepla=22\nE1StdValCiepla=0.03\n"
      "E2StdValCiepla=0.1\nE3StdValCiepla=250\n";
  // Compared byte by byte, so line ends, key order and number format are all part of what is
  // checked.
  QCOMPARE(ReadFile(SettingsFile()), expected);
}

void CfgFormTest::failedSaveIsReportedAndTheDialogStaysOpen_data() {
  QTest::addColumn<bool>("readOnlyFolderWithOldFile");
  QTest::newRow("folder below a regular file") << false;
  QTest::newRow("read-only folder holding an old file") << true;
}

void CfgFormTest::failedSaveIsReportedAndTheDialogStaysOpen() {
  QFETCH(bool, readOnlyFolderWithOldFile);
  QString settingsFolder;
  const QByteArray oldFile = "[Zarvik]\nTWewPrec=4\n";
  if (readOnlyFolderWithOldFile) {
    settingsFolder = folder_->filePath("locked");
    QVERIFY(QDir().mkdir(settingsFolder));
    WriteFile(settingsFolder + "/Zarvik.ini", oldFile);
    QVERIFY(QFile::setPermissions(settingsFolder, QFile::ReadOwner | QFile::ExeOwner));
    // Some users, root above all, may write in spite of the permissions, and then the save would
    // not fail. The probe finds that out and skips the row. The permissions are given back right
    // there, since QSKIP returns before the guard further down exists.
    QFile probe(settingsFolder + "/probe");
    if (probe.open(QIODevice::WriteOnly)) {
      probe.remove();
      QFile::setPermissions(settingsFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      QSKIP("this user writes into read-only folders");
    }
  } else {
    // A regular file stands where the path needs a folder, so the settings folder can neither be
    // found nor created, whatever rights the user has.
    WriteFile(folder_->filePath("plain"), "not a folder");
    settingsFolder = folder_->filePath("plain/settings");
  }
  SetSettingsFolderForTesting(std::filesystem::path(settingsFolder.toStdString()));
  // Runs on each way out, including a failed check, so that the temporary folder with its locked
  // part can be removed. In the other row the path does not exist and the call merely fails.
  const auto restorePermissions = qScopeGuard([&] {
    QFile::setPermissions(settingsFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  });
  TCfgForm& dialog = OpenDialog();
  Retype("edTWewChlodu", "25.5");

  Click("lblSave");

  QTRY_COMPARE(closer_->Count(), 1);
  const SeenMessage message = closer_->Take().first();
  // Joined by std::filesystem and not by hand, so that the separator in the expected message
  // follows the platform.
  const QString path = QString::fromStdString(
      (std::filesystem::path(settingsFolder.toStdString()) / "Zarvik.ini").string());
  QCOMPARE(message.text, "Unable to write to " + path + ".");
  QCOMPARE(message.caption, QStringLiteral("Zarvik energii"));
  QCOMPARE(message.icon, QMessageBox::Critical);
  QVERIFY(dialog.isVisible());
  QCOMPARE(settings_.StartValues[kColdBlock][1], 25.5);  // applied in memory
  // The save must not have emptied or cut short the old file before it failed.
  if (readOnlyFolderWithOldFile) QCOMPARE(ReadFile(settingsFolder + "/Zarvik.ini"), oldFile);

  // Closing with "Anuluj" now leaves the applied values in force.
  Click("lblCancel");
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  QCOMPARE(settings_.StartValues[kColdBlock][1], 25.5);
}

// --- Closing without applying
// ----------------------------------------------------------------------

void CfgFormTest::cancelCloseButtonAndEscapeChangeNothing_data() {
  QTest::addColumn<QString>("way");
  QTest::newRow("Anuluj") << "Anuluj";
  QTest::newRow("close button") << "close";
  QTest::newRow("Escape") << "Escape";
}

void CfgFormTest::cancelCloseButtonAndEscapeChangeNothing() {
  QFETCH(QString, way);
  TCfgForm& dialog = OpenDialog();
  // Three kinds of pending change: a good value, a text that does not convert and other decimals.
  // If closing tried to apply them, the "abc" would raise a message box, and cleanup() would
  // report it.
  Retype("edTWewChlodu", "30");
  Retype("edE1Ciepla", "abc");
  List("lbC3")->setFocus();
  QTest::keyClick(List("lbC3"), Qt::Key_Down);

  if (way == "Anuluj") {
    Click("lblCancel");
  } else if (way == "close") {
    QCloseEvent close;
    // A close event for the window handle takes the path of the button in the title bar, where
    // calling close() on the widget would step in further along.
    QApplication::sendEvent(dialog.windowHandle(), &close);
  } else {
    // Sent to the focused list box, as the real key would be. The list box has to let Escape
    // through for the dialog to close.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  }

  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  QVERIFY(!dialog.isVisible());
  QVERIFY(SettingsUnchanged());
  QVERIFY(!QFile::exists(SettingsFile()));
}

// --- Label buttons -------------------------------------------------------------------------------

void CfgFormTest::hoveringAButtonLightensItAndLeavingMakesItRegular_data() {
  QTest::addColumn<QString>("button");
  QTest::newRow("Ok") << "lblOk";
  QTest::newRow("Zapisz") << "lblSave";
  QTest::newRow("Anuluj") << "lblCancel";
}

void CfgFormTest::hoveringAButtonLightensItAndLeavingMakesItRegular() {
  QFETCH(QString, button);
  OpenDialog();
  auto* label = Find<QLabel>(button);
  // Reads the palette afresh on each call, so the same helper serves before and after each event.
  const auto background = [label] { return label->palette().color(QPalette::Window); };
  const QColor normal(119, 119, 119);
  const QColor lit(170, 170, 170);
  const QPointF inside(10, 10);
  // The events are made by hand and sent to the label, so the result does not depend on where the
  // mouse pointer happens to be.
  QEnterEvent enter(inside, inside, label->mapToGlobal(inside));
  QEvent leave(QEvent::Leave);

  QVERIFY(label->autoFillBackground());
  QCOMPARE(background(), normal);
  // The button opens in bold, before any hovering. Leaving it makes the font regular, so the state
  // after the first visit is not the state at the start, and both are checked.
  QVERIFY(label->font().bold());
  QApplication::sendEvent(label, &enter);
  QCOMPARE(background(), lit);
  QVERIFY(label->font().bold());
  QApplication::sendEvent(label, &leave);
  QCOMPARE(background(), normal);
  QVERIFY(!label->font().bold());
  QApplication::sendEvent(label, &enter);
  QCOMPARE(background(), lit);
  QVERIFY(label->font().bold());
  // Switching between bold and regular must not lose the pixel size of the font.
  QCOMPARE(label->font().pixelSize(), 16);
}

// Keyboard users cannot reach the label buttons; a screen reader offers them as buttons.
void CfgFormTest::labelButtonsArePressedThroughAssistiveTechnology_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("result");
  QTest::newRow("Ok") << "lblOk"
                      << "Ok" << int(QDialog::Accepted);
  QTest::newRow("Anuluj") << "lblCancel"
                          << "Anuluj" << int(QDialog::Rejected);
}

void CfgFormTest::labelButtonsArePressedThroughAssistiveTechnology() {
  QFETCH(QString, button);
  QFETCH(QString, name);
  QFETCH(int, result);
  TCfgForm& dialog = OpenDialog();
  // Qt keeps the interface in its own cache and owns it, so the test does not delete it.
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(Find<QLabel>(button));
  QVERIFY(access != nullptr);
  QCOMPARE(access->role(), QAccessible::Button);
  QCOMPARE(access->text(QAccessible::Name), name);
  QVERIFY(access->actionInterface() != nullptr);

  // Stands for a click made by a screen reader. Ok has to accept the dialog and Anuluj to reject
  // it, just as the mouse does.
  access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

  QCOMPARE(dialog.result(), result);
  QVERIFY(!dialog.isVisible());
}

// --- Painting ------------------------------------------------------------------------------------

namespace {
// Renders the dialog's own painting without its children, so that labels and edits do not cover
// the bands. The image starts out white, a colour that none of the expected pixels has, so a spot
// left unpainted fails the comparison.
QImage PaintedBackground(TCfgForm& dialog) {
  QImage image(600, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  dialog.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  return image;
}
}  // namespace

void CfgFormTest::paintDrawsTheBandsWithBlackOutlines_data() {
  QTest::addColumn<QPoint>("pixel");
  QTest::addColumn<QColor>("colour");
  const QColor black(0, 0, 0);
  const QColor panel(160, 160, 160);
  const QColor bar(127, 127, 127);

  QTest::newRow("header, top left corner") << QPoint(0, 0) << black;
  QTest::newRow("header, last pixel of the bottom right") << QPoint(599, 40) << black;
  QTest::newRow("header, inside") << QPoint(595, 35) << panel;
  QTest::newRow("cold title bar, inside") << QPoint(2, 50) << bar;
  // Columns 299 and 300 are both black: neighbouring bands each draw their own outline and do not
  // share one line. The pair at 234 and 235 further down checks the same.
  QTest::newRow("cold title bar, right edge") << QPoint(299, 50) << black;
  QTest::newRow("heat title bar, left edge") << QPoint(300, 50) << black;
  QTest::newRow("heat title bar, inside") << QPoint(597, 50) << bar;
  QTest::newRow("cold panel, top edge") << QPoint(150, 60) << black;
  QTest::newRow("cold panel, inside") << QPoint(150, 150) << panel;
  QTest::newRow("cold panel, right edge") << QPoint(299, 150) << black;
  QTest::newRow("heat panel, left edge") << QPoint(300, 150) << black;
  QTest::newRow("heat panel, inside") << QPoint(598, 235) << panel;
  QTest::newRow("decimal places bar, inside") << QPoint(598, 250) << bar;
  QTest::newRow("input decimals, right edge") << QPoint(234, 300) << black;
  QTest::newRow("result decimals, left edge") << QPoint(235, 300) << black;
  QTest::newRow("result decimals, inside") << QPoint(463, 378) << panel;
  QTest::newRow("button panel, inside") << QPoint(466, 258) << panel;
  QTest::newRow("bottom band, inside") << QPoint(1, 390) << bar;
  // Column 599 and row 399 are the last ones of a 600 by 400 window, so a band that ends one pixel
  // short is noticed here.
  QTest::newRow("bottom band, last pixel") << QPoint(599, 399) << black;
}

void CfgFormTest::paintDrawsTheBandsWithBlackOutlines() {
  QFETCH(QPoint, pixel);
  QFETCH(QColor, colour);
  TCfgForm& dialog = OpenDialog();
  QCOMPARE(PaintedBackground(dialog).pixelColor(pixel), colour);
}

void CfgFormTest::paintWritesTheTitlesInTheWindowTextColour_data() {
  // The areas keep off the black outline, which could otherwise be counted as text when the window
  // text colour is black too.
  QTest::addColumn<QRect>("area");  // inside a band, clear of its outline
  QTest::newRow("brand") << QRect(3, 3, 150, 34);
  QTest::newRow("dialog title") << QRect(220, 16, 300, 22);
  QTest::newRow("cold start values") << QRect(5, 43, 290, 15);
  QTest::newRow("heat start values") << QRect(305, 43, 290, 15);
  QTest::newRow("decimal places") << QRect(5, 239, 590, 16);
}

void CfgFormTest::paintWritesTheTitlesInTheWindowTextColour() {
  QFETCH(QRect, area);
  TCfgForm& dialog = OpenDialog();
  const QImage image = PaintedBackground(dialog);
  const QColor text = dialog.palette().color(QPalette::WindowText);
  int textPixels = 0;
  // QRect::bottom() and right() name the last row and column inside the rectangle, hence the <=.
  // The brand area runs from x 3 to 152 and from y 3 to 36.
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      // Only exact matches count. Smoothed edges of the letters are mixtures with the background,
      // so the test asks for more than 20 such pixels and not for a fixed number.
      if (image.pixelColor(x, y) == text) ++textPixels;
    }
  }
  QVERIFY2(textPixels > 20, qPrintable(QString::number(textPixels)));
}

// --- Through the main window
// ----------------------------------------------------------------------

TZarvikForm& CfgFormTest::OpenMainWindow() {
  // Each window loads its settings when it is made, here from the temporary folder. From now on
  // SettingsUnchanged() looks at this window's settings and no longer at settings_.
  window_ = std::make_unique<TZarvikForm>();
  window_->show();
  if (!QTest::qWaitForWindowActive(window_.get())) qWarning("the main window is not active");
  return *window_;
}

// Right-clicks the main window, picks the settings entry by its access key and runs `script` on
// the dialog while its modal loop runs; returns once the dialog has closed.
void CfgFormTest::ThroughTheWindowMenu(const std::function<void(TCfgForm&)>& script) {
  // Set before the script runs, so that a later tick cannot start the script a second time.
  bool done = false;
  // The menu and the dialog run event loops of their own, during which the lines after the click
  // do not get their turn. The timer is what gets into those loops to press the key and drive the
  // dialog.
  QTimer poll;
  connect(&poll, &QTimer::timeout, this, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      QTest::keyClick(menu, Qt::Key_K);
      // The dialog is looked for on a later tick, once the menu has gone.
      return;
    }
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
      auto* dialog = qobject_cast<TCfgForm*>(window);
      if (done || dialog == nullptr || !dialog->isVisible()) continue;
      done = true;
      closer_->WatchFocusOf(dialog);
      script(*dialog);
      if (dialog->isVisible()) {
        // QFAIL would return from the lambda and leave the modal dialog open, with nothing to end
        // its loop. The plain function records the failure and lets reject() below close the
        // dialog.
        QTest::qFail("the dialog was left open", __FILE__, __LINE__);
        dialog->reject();
      }
    }
  });
  poll.start(5);
  auto* spot = window_->findChild<QLabel*>(QStringLiteral("lblQI"));
  // Through the window, so that the platform turns the right button into a context-menu request.
  QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {},
                    spot->mapTo(window_.get(), spot->rect().center()));
  QTRY_VERIFY(done);
  // Waits until the window has no dialog among its children, so the next step does not start while
  // the old one is still being torn down.
  QTRY_VERIFY(window_->findChild<TCfgForm*>() == nullptr);
  QTest::qWait(10);
}

// Tries the control types in turn, because a name may belong to an edit, a unit box or a result
// label. A name that fits none of them ends the run.
QString CfgFormTest::MainText(const QString& name) const {
  if (auto* edit = window_->findChild<QLineEdit*>(name)) return edit->text();
  if (auto* box = window_->findChild<QComboBox*>(name)) return box->currentText();
  auto* label = window_->findChild<QLabel*>(name);
  if (label == nullptr) qFatal("no control %s", qPrintable(name));
  return label->text();
}

// A snapshot of the value of each slot, with the chosen unit behind it for inputs. Two snapshots
// can be compared directly since the order is fixed by the slot numbers.
QStringList CfgFormTest::MainWindowTexts() const {
  QStringList texts;
  for (int slot = 1; slot <= kLastSlot; ++slot) {
    const std::string_view name = Slot(slot).valueControlName;
    texts << MainText(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (IsInputSlot(slot)) {
      const std::string_view box = Slot(slot).unitBoxName;
      texts << MainText(QString::fromUtf8(box.data(), static_cast<qsizetype>(box.size())));
    }
  }
  return texts;
}

void CfgFormTest::okFromTheWindowMenuReloadsTheMainWindowWithTheNewDecimals() {
  OpenMainWindow();
  QCOMPARE(MainText("lblTOdz"), QString::fromUtf8("29,280 [°C]"));
  auto* edit = window_->findChild<QLineEdit*>(QStringLiteral("edTWew"));
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, QStringLiteral("30"));
  // Shows that the typed 30 has reached the results. Only then does it mean something that the
  // start values are back after "Ok".
  QVERIFY(MainText("lblTOdz") != QString::fromUtf8("29,280 [°C]"));

  ThroughTheWindowMenu([this](TCfgForm& dialog) {
    auto* tWew = dialog.findChild<QListWidget*>(QStringLiteral("lbTWew"));
    tWew->setFocus();
    // From the built-in decimals, Down takes TWew from 1 to 2, End takes Q to 9 and Up takes TOdz
    // from 3 to 2. The texts checked at the end show each of these.
    QTest::keyClick(tWew, Qt::Key_Down);
    auto* q = dialog.findChild<QListWidget*>(QStringLiteral("lbQ"));
    q->setFocus();
    QTest::keyClick(q, Qt::Key_End);
    auto* tOdz = dialog.findChild<QListWidget*>(QStringLiteral("lbTOdz"));
    tOdz->setFocus();
    QTest::keyClick(tOdz, Qt::Key_Up);
    auto* ok = dialog.findChild<QLabel*>(QStringLiteral("lblOk"));
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
  });

  const Settings& applied = window_->CurrentSettings();
  QCOMPARE(applied.Precisions[1], 2);
  QCOMPARE(applied.Precisions[15], 9);
  QCOMPARE(applied.StartValues[kColdBlock][12], 0.03);
  // The start value 24 again and not the typed 30: applying the settings reloads the inputs, here
  // with two decimals.
  QCOMPARE(MainText("edTWew"), QStringLiteral("24,00"));
  QCOMPARE(MainText("lblTOdz"), QString::fromUtf8("29,28 [°C]"));
  QCOMPARE(MainText("lblQ"), QStringLiteral("302,500000000 [kW]"));
}

void CfgFormTest::zapiszFromTheWindowMenuShowsTheStartValuesInTheCurrentUnits() {
  OpenMainWindow();
  // Opens the drop-down, walks to °F in its list and takes it with Enter.
  auto* unit = window_->findChild<QComboBox*>(QStringLiteral("cbTWew"));
  const int fahrenheit = unit->findText(QString::fromUtf8("°F"));
  // The walk below uses only the Down key, so °F has to stand further down the list than the
  // current unit.
  QVERIFY(fahrenheit > unit->currentIndex());
  QTest::mouseClick(unit, Qt::LeftButton);
  QTRY_VERIFY(unit->view()->isVisible());
  for (int row = unit->view()->currentIndex().row(); row < fahrenheit; ++row) {
    QTest::keyClick(unit->view(), Qt::Key_Down);
  }
  QTest::keyClick(unit->view(), Qt::Key_Return);
  QTRY_VERIFY(!unit->view()->isVisible());
  // 24 * 1.8 + 32 = 75.2, with the one decimal of the field.
  QCOMPARE(MainText("edTWew"), QStringLiteral("75,2"));  // 24 °C

  ThroughTheWindowMenu([](TCfgForm& dialog) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edTWewChlodu"));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("30"));
    auto* save = dialog.findChild<QLabel*>(QStringLiteral("lblSave"));
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
  });

  QCOMPARE(MainText("cbTWew"), QString::fromUtf8("°F"));
  // The new start value is in °C and the window still shows °F: 30 * 1.8 + 32 = 86. The unit the
  // user chose survives the reload.
  QCOMPARE(MainText("edTWew"), QStringLiteral("86,0"));
  // The file keeps 30, the number typed in the dialog, whatever unit the main window shows. The
  // line break in front makes sure the key starts its own line.
  QVERIFY(ReadFile(SettingsFile()).contains("\nTWewStdValChlodu=30\n"));
}

void CfgFormTest::cancellingFromTheWindowMenuLeavesTheMainWindowUntouched_data() {
  QTest::addColumn<bool>("closeButton");
  QTest::newRow("Anuluj") << false;
  QTest::newRow("close button") << true;
}

void CfgFormTest::cancellingFromTheWindowMenuLeavesTheMainWindowUntouched() {
  QFETCH(bool, closeButton);
  OpenMainWindow();
  auto* edit = window_->findChild<QLineEdit*>(QStringLiteral("edV"));
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, QStringLiteral("123"));
  // Taken after the 123 was typed, so the comparison at the end also proves that cancelling does
  // not put the start values back in place of the user's input.
  const QStringList before = MainWindowTexts();

  ThroughTheWindowMenu([closeButton](TCfgForm& dialog) {
    auto* value = dialog.findChild<QLineEdit*>(QStringLiteral("edVChlodu"));
    QTest::keyClick(value, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(value, QStringLiteral("999"));
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lbV"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    if (closeButton) {
      QCloseEvent close;
      QApplication::sendEvent(dialog.windowHandle(), &close);
    } else {
      auto* cancel = dialog.findChild<QLabel*>(QStringLiteral("lblCancel"));
      QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    }
  });

  QCOMPARE(MainWindowTexts(), before);
  QVERIFY(SettingsUnchanged());
}

// The macro needs just the class declaration, so tests may be defined below it. Those tests still
// run, because they are listed among the private slots.
QTEST_MAIN(CfgFormTest)
// --- The settings the dialog edits
// -----------------------------------------------------------------

void CfgFormTest::theDialogShowsTheSettingsGivenAndWritesThemBackOnlyWhenApplied_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<bool>("applied");
  QTest::newRow("Ok") << "lblOk" << true;
  QTest::newRow("Zapisz") << "lblSave" << true;
  QTest::newRow("Anuluj") << "lblCancel" << false;
}

// The dialog shows the values it was given, not those of the file; typing changes only its own
// copy, and the given settings take the copy when, and only when, its values are applied.
void CfgFormTest::theDialogShowsTheSettingsGivenAndWritesThemBackOnlyWhenApplied() {
  QFETCH(QString, button);
  QFETCH(bool, applied);
  // These numbers are neither built in nor in any file, so seeing them in the dialog proves that
  // it shows the settings it was given.
  settings_.Precisions[3] = 5;
  settings_.StartValues[kHeatBlock][3] = 12000.0;
  const Settings given = settings_;
  TCfgForm& dialog = OpenDialog();
  QCOMPARE(Edit("edVCiepla")->text(), QStringLiteral("12000,00000"));
  QCOMPARE(List("lbV")->currentRow(), 5);

  Retype("edVCiepla", "13000");
  List("lbV")->setFocus();
  QTest::keyClick(List("lbV"), Qt::Key_Down);
  // An exact comparison while the dialog is still open: neither the typed 13000 nor the moved list
  // row may have reached the caller's settings yet.
  QVERIFY2(settings_ == given, qPrintable(Describe(settings_.Precisions, settings_.StartValues)));
  Click(button);

  QVERIFY(!dialog.isVisible());
  QCOMPARE(settings_.StartValues[kHeatBlock][3], applied ? 13000.0 : 12000.0);
  QCOMPARE(settings_.Precisions[3], applied ? 6 : 5);
  // Slot 1 of the cold block was not edited, so applying must leave it as it was given.
  QCOMPARE(settings_.StartValues[kColdBlock][1], given.StartValues[kColdBlock][1]);
  // Of the three buttons, "Zapisz" alone writes the file.
  QCOMPARE(QFile::exists(SettingsFile()), button == "lblSave");
}

// Each window has settings of its own: a window created after another's dialog applied its values
// loads the file and leaves the first window's settings alone, and each window's mode switch
// shows its own start values and decimals. (Only one window may exist while the dialog is
// opened: every window hears the application's settings command.)
void CfgFormTest::okInOneWindowLeavesAnotherWindowsSettingsAlone() {
  OpenMainWindow();
  ThroughTheWindowMenu([](TCfgForm& dialog) {
    auto* value = dialog.findChild<QLineEdit*>(QStringLiteral("edVChlodu"));
    // The shared helper is used here because the fixture's own Retype() looks for its edit in
    // dialog_, which is null when the dialog comes from the menu.
    zarvik::testing::Retype(value, QStringLiteral("18000"));
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lbV"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    auto* ok = dialog.findChild<QLabel*>(QStringLiteral("lblOk"));
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
  });
  // A copy and not a reference, so that the comparison after the second window is made would
  // notice a change to the first window's settings.
  const Settings applied = window_->CurrentSettings();
  QCOMPARE(applied.Precisions[3], 3);

  // Created after the dialog has closed. Since "Ok" wrote no file, this window loads the built-in
  // values although the first one already uses 18000.
  TZarvikForm other;
  QVERIFY(window_->CurrentSettings() == applied);
  QVERIFY(other.CurrentSettings() == LoadSettings());
  // Switching away and back makes each window fill its inputs again from its own settings, so the
  // texts below come from there and are not left over from before.
  for (TZarvikForm* form : {window_.get(), &other}) {
    form->SwitchRecoveryMode(false);
    form->SwitchRecoveryMode(true);
  }
  // 18000 with three decimals, as V went from 2 to 3 in the dialog; the other window still shows
  // 16500 with two.
  QCOMPARE(window_->ValueText(3), QStringLiteral("18000,000"));
  QCOMPARE(other.ValueText(3), QStringLiteral("16500,00"));
  QVERIFY(!QFile::exists(SettingsFile()));
}

#include "CfgFormTest.moc"
