// The look at the screen scale this run has (QT_SCALE_FACTOR): device pixels, bands, unclipped
// text.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

#include "UiTestSupport.h"
#include "uCfgForm.h"
#include "uZarvikForm.h"

using zarvik::TCfgForm;
using zarvik::TZarvikForm;
using zarvik::testing::FreshProgramState;
using zarvik::testing::kColdBar;
using zarvik::testing::kColdPanel;
using zarvik::testing::kHeatBar;
using zarvik::testing::kHeatPanel;
using zarvik::testing::ModalDialogWatch;

namespace {

// PixelMismatch compares these exactly, so even a slightly blended pixel at the edge of a band
// counts as wrong.
const QColor kDialogPanel(160, 160, 160);
const QColor kDialogBar(127, 127, 127);
const QColor kOutline(Qt::black);

// QLineEdit keeps this many pixels free on either side of its text.
constexpr int kLineEditSideMargin = 2;

// The object name comes first, followed by a space. noTextOfTheMainWindowIsClipped cuts a fault at
// its first space to find the control, so this order must stay.
QString Describe(const QWidget* widget, const QString& text) {
  return QStringLiteral("%1 \"%2\"").arg(widget->objectName(), text);
}

// Where the ink of `text` lands when drawn into `box` with `flags`, without clipping, at the
// device pixel ratio `ratio`: found in the rendered pixels, in logical coordinates.
QRectF InkOf(const QFont& font, const QString& text, const QRect& box, int flags, qreal ratio) {
  // Room around the box for ink that leaves it. Ink further out than this is lost at the image's
  // edge, but the part inside the padding already shows that the text leaves its box.
  constexpr int kPad = 16;
  const QRect padded = box.adjusted(-kPad, -kPad, kPad, kPad);
  // The image is sized in device pixels, while the ratio set on it lets the painter go on working
  // in logical coordinates.
  QImage image(padded.size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Brings the corner of the padded box to the image's origin. A box at 10,20 is padded to start
    // at -6,4, so it is drawn at 16,16 in the image.
    painter.translate(-padded.topLeft());
    painter.drawText(box, flags | Qt::TextDontClip, text);
  }
  // The bounds start inside out, so the first inked pixel sets all four, and `right` stays at -1
  // when there is none.
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Faint pixels of smoothed edges count as ink too; a fully transparent one does not.
      if (qAlpha(line[x]) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  // The bounds are inclusive, hence the + 1. At ratio 2, device columns 40 to 59 give x 20 and
  // width 10; for a box at x 10, whose padded left edge is -6, the shift back puts the ink at x
  // 14.
  return QRectF(left / ratio, top / ratio, (right - left + 1) / ratio, (bottom - top + 1) / ratio)
      .translated(padded.topLeft());
}

QString Show(const QRectF& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Appends to `faults` a line for every way `text`, drawn in the widget's own font into `box` with
// `flags`, is cut by `clip`: its advance is wider than the clip, or its ink reaches outside.
void CheckInk(const QWidget* widget, const QString& text, const QRect& box, int flags,
              const QRect& clip, QStringList& faults) {
  if (text.isEmpty()) return;
  // Just the ink is measured here, at the scale the widget really has; CheckFits and CheckEdit
  // compare the text's advance with the room themselves.
  const QRectF ink = InkOf(widget->font(), text, box, flags, widget->devicePixelRatioF());
  // Ink that exactly touches the edge of the clip still counts as inside.
  if (!QRectF(clip).contains(ink))
    faults << QStringLiteral("%1: its ink %2 reaches outside %3")
                  .arg(Describe(widget, text), Show(ink), Show(clip));
}

void CheckFits(const QWidget* widget, const QString& text, const QRect& room, int flags,
               QStringList& faults) {
  if (text.isEmpty()) return;
  // Fractional metrics for the widget's own resolution: a text 73.25 px wide does not fit a room
  // of 73 px, which whole-pixel metrics could hide.
  const qreal width = QFontMetricsF(widget->font(), widget).horizontalAdvance(text);
  if (width > room.width())
    faults << QStringLiteral("%1 is %2 px wide, its room %3 px")
                  .arg(Describe(widget, text))
                  .arg(width, 0, 'f', 2)
                  .arg(room.width());
  // The ink is checked as well because glyphs can reach beyond their advance or above and below
  // the room, even when the width fits.
  CheckInk(widget, text, room, flags, room, faults);
}

void CheckLabel(const QLabel* label, QStringList& faults) {
  const int margin = label->margin();
  // The margin is taken off on each side: contents of 100x20 with a margin of 2 leave 96x16 for
  // the text.
  const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
  CheckFits(label, label->text(), room, static_cast<int>(label->alignment()), faults);
}

// An edit scrolls its text, hiding the start, once the text and the caret need more than the
// room between its frame, its text margins and its side margins; it clips to its contents.
void CheckEdit(const QLineEdit* edit, QStringList& faults) {
  // Rebuilds the option the edit hands to its style, because QLineEdit's own initStyleOption is
  // protected. The contents rectangle below depends on its frame width and state.
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.rect = edit->rect();
  option.lineWidth = edit->hasFrame()
                         ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                         : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  const QRect contents = edit->style()
                             ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                             .marginsRemoved(edit->textMargins());
  const QFontMetrics metrics(edit->font(), edit);
  // Centres the line as QLineEdit does, with an odd spare pixel going above the text: in contents
  // 18 px high, a font of 13 px starts 3 px down and leaves 2 px below.
  const int top = contents.y() + (contents.height() - metrics.height() + 1) / 2;
  const QRect line(contents.x() + kLineEditSideMargin, top,
                   contents.width() - 2 * kLineEditSideMargin, metrics.height());
  const QString text = edit->text();
  // The added pixel is the caret's: a text 50.4 px wide rounds to 50 and needs 51, so a line of 51
  // px is just enough.
  const int used = qRound(QFontMetricsF(edit->font(), edit).horizontalAdvance(text)) + 1;
  if (used > line.width())
    faults << QStringLiteral("%1 needs %2 px, the edit shows %3 px")
                  .arg(Describe(edit, text))
                  .arg(used)
                  .arg(line.width());
  // The clip is the whole contents, not the narrower line, so ink may run into the side margins
  // without being reported.
  CheckInk(edit, text, line, Qt::AlignLeft | Qt::AlignTop, contents, faults);
}

// Every item of a unit drop-down, as its closed box shows it.
void CheckComboBox(const QComboBox* box, QStringList& faults) {
  // The option is filled anew with each item as the current text, so the items are measured
  // without changing the selection, which could make the window recalculate.
  for (int i = 0; i < box->count(); ++i) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.currentText = box->itemText(i);
    option.subControls = QStyle::SC_All;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    // Qt's common style draws the text of a closed box one pixel in from either side of the field,
    // so the room is narrowed likewise.
    CheckFits(box, box->itemText(i), field.adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter,
              faults);
  }
}

void CheckCheckBox(const QCheckBox* box, QStringList& faults) {
  QStyleOptionButton option;
  option.initFrom(box);
  option.text = box->text();
  option.iconSize = box->iconSize();
  option.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
  // The rectangle of the caption alone, without the indicator beside it.
  const QRect caption = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
  CheckFits(box, box->text(), caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
            faults);
}

// One-item list boxes show each of their items alone.
void CheckListBox(const QListWidget* list, QStringList& faults) {
  const QRect viewport = list->viewport()->rect();
  for (int i = 0; i < list->count(); ++i) {
    // The cell starts at the top of the viewport for each row, wherever the list is scrolled,
    // because a row is judged as if it were the one shown.
    const QRect cell(viewport.topLeft(), QSize(viewport.width(), list->sizeHintForRow(i)));
    // The text is checked against its cell below, so a row taller than the box has to be reported
    // separately.
    if (cell.height() > viewport.height())
      faults << QStringLiteral("%1 row is %2 px high, the box shows %3 px")
                    .arg(Describe(list, list->item(i)->text()))
                    .arg(cell.height())
                    .arg(viewport.height());
    CheckFits(list, list->item(i)->text(), cell, Qt::AlignLeft | Qt::AlignVCenter, faults);
  }
}

// Every visible text of `window`.
QStringList ClippedTexts(const QWidget& window) {
  // Hidden controls are skipped, and in a window that is not shown they all count as hidden. Show
  // the window first, otherwise the result is empty without anything having been measured.
  QStringList faults;
  for (const QLabel* label : window.findChildren<QLabel*>())
    if (label->isVisible()) CheckLabel(label, faults);
  for (const QLineEdit* edit : window.findChildren<QLineEdit*>())
    if (edit->isVisible()) CheckEdit(edit, faults);
  for (const QComboBox* box : window.findChildren<QComboBox*>())
    if (box->isVisible()) CheckComboBox(box, faults);
  for (const QCheckBox* box : window.findChildren<QCheckBox*>())
    if (box->isVisible()) CheckCheckBox(box, faults);
  for (const QListWidget* list : window.findChildren<QListWidget*>())
    if (list->isVisible()) CheckListBox(list, faults);
  return faults;
}

// The colour of every device pixel that makes up the logical pixel `at`; all must be `expected`.
QString PixelMismatch(const QImage& image, QPoint at, const QColor& expected, int factor) {
  // With factor 2 the logical pixel 200,100 covers device columns 400 and 401 in rows 200 and 201.
  // Testing the whole block finds a line or band edge that covers just a part of it.
  for (int dy = 0; dy < factor; ++dy) {
    for (int dx = 0; dx < factor; ++dx) {
      const QPoint device(at.x() * factor + dx, at.y() * factor + dy);
      if (image.pixelColor(device) != expected)
        return QStringLiteral("device pixel %1,%2 is %3, expected %4")
            .arg(device.x())
            .arg(device.y())
            .arg(image.pixelColor(device).name(), expected.name());
    }
  }
  return {};
}

}  // namespace

// One run covers one scale. Each test row gets a new main window, already shown, on which Click
// and Text work; the settings dialog's tests build their dialog besides it.
class ScaledLookTest : public QObject {
  Q_OBJECT

 private:
  // Device pixels per logical pixel, set once before the first test and a whole number from 1 up.
  int factor = 1;
  std::unique_ptr<FreshProgramState> state;
  std::unique_ptr<ModalDialogWatch> dialogs;
  std::unique_ptr<TZarvikForm> form;

  void Click(const QString& checkBox) { zarvik::testing::ClickCheckBox(*form, checkBox); }

  void Show(QWidget& window) {
    window.show();
    // A failed QVERIFY returns from this helper alone: the test is marked as failed, but its
    // caller runs on.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
  }

  // Looks among the edits first, then among the labels; the name must belong to one of them, as
  // the label is used without a null check.
  [[nodiscard]] QString Text(const QString& name) const {
    if (auto* edit = form->findChild<QLineEdit*>(name)) return edit->text();
    return form->findChild<QLabel*>(name)->text();
  }

 private slots:
  void initTestCase() {
    bool ok = false;
    const double requested = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble(&ok);
    // Whole factors are required because PixelMismatch maps a logical pixel to a full block of
    // device pixels. "1.5" fails as its floor is 1, "0" fails the lower bound, and a text that is
    // no number clears `ok`. A failure here keeps the tests from running.
    QVERIFY2(ok && requested == std::floor(requested) && requested >= 1,
             "QT_SCALE_FACTOR must be a whole number");
    factor = static_cast<int>(requested);
  }

  void init() {
    state = std::make_unique<FreshProgramState>();
    dialogs = std::make_unique<ModalDialogWatch>();
    form = std::make_unique<TZarvikForm>();
    Show(*form);
  }

  void cleanup() {
    // The window goes before the count is read, so a dialog raised while it is being destroyed is
    // counted as well.
    form.reset();
    QCOMPARE(dialogs->UnexpectedCount(), 0);
    dialogs.reset();
    state.reset();
  }

  void theWindowGrabsAtTheScaledSize() {
    QCOMPARE(form->devicePixelRatioF(), qreal(factor));
    const QImage image = form->grab().toImage();
    // The image is measured in device pixels: 1200x800 at factor 2.
    QCOMPARE(image.size(), QSize(600, 400) * factor);
    QCOMPARE(image.devicePixelRatio(), qreal(factor));
  }

  void thePaintedBandsScaleWithTheWindow_data() {
    QTest::addColumn<bool>("heat");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    // Fourteen points in both modes give 28 rows. The points are logical coordinates, the same at
    // every scale; the test multiplies them by the factor.
    for (const bool heat : {false, true}) {
      const QColor panel = heat ? kHeatPanel : kColdPanel;
      const QColor bar = heat ? kHeatBar : kColdBar;
      const char* mode = heat ? "heat recovery" : "cold recovery";
      const auto row = [mode](const char* what) -> QTestData& {
        return QTest::addRow("%s: %s", mode, what);
      };
      row("header band beside the brand") << heat << QPoint(210, 8) << panel;
      row("upper bar right of the check boxes") << heat << QPoint(560, 50) << bar;
      row("input panel 1 above its drop-downs") << heat << QPoint(190, 70) << panel;
      row("input panel 3 below its rows") << heat << QPoint(590, 220) << panel;
      row("middle bar") << heat << QPoint(300, 247) << bar;
      row("results panel right corner") << heat << QPoint(595, 265) << panel;
      row("bottom bar") << heat << QPoint(300, 390) << bar;
      row("left outline") << heat << QPoint(0, 100) << kOutline;
      // The panels are parted by a line two pixels wide, so columns 199 and 200 are tested
      // separately; rows 40 and 41 below the header are treated the same way.
      row("outline between panels 1 and 2, left line") << heat << QPoint(199, 100) << kOutline;
      row("outline between panels 1 and 2, right line") << heat << QPoint(200, 100) << kOutline;
      row("outline under the header band") << heat << QPoint(300, 40) << kOutline;
      row("outline over the upper bar") << heat << QPoint(300, 41) << kOutline;
      // The last row of a window 400 high is 399, and the last column of one 600 wide is 599.
      row("bottom outline") << heat << QPoint(300, 399) << kOutline;
      row("right outline") << heat << QPoint(599, 300) << kOutline;
    }
  }

  void thePaintedBandsScaleWithTheWindow() {
    QFETCH(bool, heat);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    // A new window starts in cold recovery, so a single click switches it.
    if (heat) Click("cbOdzyskCiepla");
    const QImage image = form->grab().toImage();
    const QString mismatch = PixelMismatch(image, at, colour, factor);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
  }

  void noTextOfTheMainWindowIsClipped_data() {
    QTest::addColumn<bool>("heat");
    QTest::addColumn<bool>("ip");
    // The widest result; in ISO units the worked example's, which the start values give.
    QTest::addColumn<QString>("energy");
    // Controls whose texts are known not to fit their fixed sizes.
    QTest::addColumn<QStringList>("knownClipped");
    // In IP units the power unit "Ton (Refrig.)" is wider than a closed 73-pixel drop-down
    // shows (its open list shows it whole).
    const QStringList ipClipped{"cbN1", "cbN2"};
    QTest::newRow("cold recovery, ISO units")
        << false << false << "646938,600 [kWh]" << QStringList();
    QTest::newRow("heat recovery, ISO units")
        << true << false << "1058626,800 [kWh]" << QStringList();
    // An empty energy tells the test to skip that comparison; the last column holds object names,
    // not texts.
    QTest::newRow("cold recovery, IP units") << false << true << QString() << ipClipped;
    QTest::newRow("heat recovery, IP units") << true << true << QString() << ipClipped;
  }

  void noTextOfTheMainWindowIsClipped() {
    QFETCH(bool, heat);
    QFETCH(bool, ip);
    QFETCH(QString, energy);
    QFETCH(QStringList, knownClipped);
    if (heat) Click("cbOdzyskCiepla");
    if (ip) Click("cbIP");
    // Makes sure the long result is really on display before its fit is judged.
    if (!energy.isEmpty()) QCOMPARE(Text("lblE"), energy);
    QStringList known;
    QStringList faults;
    // A fault starts with the control's object name, so the part before the first space sorts it:
    // one starting with cbN1 goes to `known` in the IP rows and to `faults` in the ISO rows.
    for (const QString& fault : ClippedTexts(*form))
      (knownClipped.contains(fault.section(QLatin1Char(' '), 0, 0)) ? known : faults) << fault;
    // Unlisted faults are judged first, outside the expected failure, which applies just to the
    // next check after it.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    if (!knownClipped.isEmpty()) {
      // Turns into a failure once these texts fit, so that the list above is kept true.
      QEXPECT_FAIL("", "IP figures wider than their fixed controls", Continue);
      QVERIFY2(known.isEmpty(), qPrintable(known.join(QLatin1Char('\n'))));
    }
  }

  void correctionMessagesFitTheHeadline_data() {
    QTest::addColumn<bool>("heat");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Each row changes a single value and leaves the others at their start values, which is enough
    // to bring up the message.
    QTest::newRow("outdoor not warmer in cold recovery") << false << "edTZew"
                                                         << "24"
                                                         << "T wew - za wysokie";
    QTest::newRow("enthalpies the wrong way round") << false << "edINaw"
                                                    << "93"
                                                    << "Popraw entalpie";
    QTest::newRow("outdoor not colder in heat recovery") << true << "edTZew"
                                                         << "26"
                                                         << "T wew - za niskie";
    QTest::newRow("fan power not larger with recovery") << true << "edN2"
                                                        << "15"
                                                        << "Popraw moce";
  }

  void correctionMessagesFitTheHeadline() {
    QFETCH(bool, heat);
    QFETCH(QString, edit);
    QFETCH(QString, value);
    QFETCH(QString, message);
    if (heat) Click("cbOdzyskCiepla");
    // setText emits textChanged but not textEdited. The message is read straight afterwards
    // without processing events, so it has to be set during this call.
    form->findChild<QLineEdit*>(edit)->setText(value);
    QCOMPARE(Text("lblC3"), message);
    QStringList faults;
    CheckLabel(form->findChild<QLabel*>("lblC3"), faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  }

  void noTextOfTheSettingsDialogIsClipped() {
    // Built in place instead of loaded, so the measured texts do not depend on stored settings.
    zarvik::Settings settings;  // the built-in defaults
    TCfgForm dialog(settings);
    Show(dialog);
    QCOMPARE(dialog.devicePixelRatioF(), qreal(factor));
    // Confirms that the dialog has filled its edits, since empty texts would pass the clipping
    // check unmeasured.
    QCOMPARE(dialog.findChild<QLineEdit*>("edVChlodu")->text(), QString("16500,00"));
    const QStringList faults = ClippedTexts(dialog);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  }

  void theSettingsDialogBandsScaleWithIt_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    // Logical coordinates again, all within the dialog's 600x400, each set well inside a band or
    // exactly on an outline.
    QTest::newRow("header band") << QPoint(590, 8) << kDialogPanel;
    QTest::newRow("title bar of the heat start values") << QPoint(590, 50) << kDialogBar;
    QTest::newRow("decimal places of the inputs") << QPoint(220, 370) << kDialogPanel;
    QTest::newRow("bottom band") << QPoint(300, 390) << kDialogBar;
    QTest::newRow("outline between the start-value panels") << QPoint(299, 100) << kOutline;
    QTest::newRow("left outline") << QPoint(0, 100) << kOutline;
    QTest::newRow("bottom outline") << QPoint(300, 399) << kOutline;
  }

  void theSettingsDialogBandsScaleWithIt() {
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    zarvik::Settings settings;  // the built-in defaults
    TCfgForm dialog(settings);
    Show(dialog);
    const QImage image = dialog.grab().toImage();
    // Checked before the pixels, because PixelMismatch relies on the image being exactly `factor`
    // times the logical size.
    QCOMPARE(image.size(), QSize(600, 400) * factor);
    const QString mismatch = PixelMismatch(image, at, colour, factor);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
  }
};

// Qt reads the scale factor from the environment as the application object is created here, so it
// has to be set before the program starts.
QTEST_MAIN(ScaledLookTest)
#include "ScaledLookTest.moc"
