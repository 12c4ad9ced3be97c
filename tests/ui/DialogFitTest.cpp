// Every dialog on the screens users have (run for 1366x768, 1920x1080, and 1920x1080 at scale
// 1,5 with the offscreen screens of tests/ui/screens): it fits the screen with its title bar, and
// every text of its labels and buttons is shown whole, measured from the widgets' geometry and
// fonts, not by eye. Leaves a screenshot of each dialog in the working folder.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <functional>

#include "HelpDialog.h"
#include "YearDialogFixture.h"
#include "uAirForm.h"
#include "uCfgForm.h"

using zarvik::testing::YearDialogFixture;

namespace {

// Texts of `dialog`'s visible labels and buttons that their widgets cut, as "name: text".
QStringList ClippedTexts(const QWidget* dialog) {
  // Texts are gathered by kind in a fixed order: labels, headers, table cells, drop-down items,
  // then buttons. theMeasureFindsTextsCut compares the whole list, so moving a block changes its
  // expected result.
  QStringList clipped;
  for (const QLabel* label : dialog->findChildren<QLabel*>()) {
    // isVisibleTo asks whether the widget would show with the dialog open, so pages behind an
    // unselected tab are skipped. A tabbed dialog has to be measured again after its tab is
    // changed.
    if (!label->isVisibleTo(dialog) || label->text().isEmpty() || !label->pixmap().isNull())
      continue;
    // Font metrics would count the tags of rich text as drawn characters, so such labels are not
    // measured.
    if (Qt::mightBeRichText(label->text()) || label->textFormat() == Qt::RichText) continue;
    const QRect room = label->contentsRect();
    const QFontMetrics metrics(label->font());
    const QString text = QString(label->text()).remove(QLatin1Char('&'));
    // A wrapped label is judged by the height it needs at its present width, an unwrapped one by
    // the width of its line and the height of its font. One pixel over is tolerated.
    const bool fits = label->wordWrap() ? label->heightForWidth(room.width()) <=
                                              room.height() + label->margin() * 2 + 1
                                        : metrics.horizontalAdvance(text) <= room.width() + 1 &&
                                              metrics.height() <= room.height() + 1;
    if (!fits) clipped << label->objectName() + QStringLiteral(": ") + label->text();
  }
  // A table's header sections and a drop-down's items.
  for (const QHeaderView* header : dialog->findChildren<QHeaderView*>()) {
    if (!header->isVisibleTo(dialog) || header->model() == nullptr) continue;
    const QFontMetrics metrics(header->font());
    const int count = header->count();
    for (int i = 0; i < count; ++i) {
      // A hidden section has size 0 and would be reported as cut.
      if (header->isSectionHidden(i)) continue;
      const QString text =
          header->model()->headerData(i, header->orientation(), Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      const QStringList lines = text.split(QLatin1Char('\n'));
      // Header texts may hold line breaks, so the widest single line decides, not the length of
      // the whole text.
      int wide = 0;
      for (const QString& line : lines) wide = std::max(wide, metrics.horizontalAdvance(line));
      // Text in a vertical header runs across the header's width; its section size is the row's
      // height and says nothing about that.
      const int room =
          header->orientation() == Qt::Horizontal ? header->sectionSize(i) : header->width();
      constexpr int kPadding = 8;
      if (wide + kPadding > room)
        clipped << header->parentWidget()->objectName() + QStringLiteral(" header: ") + text;
    }
  }
  // A table that never scrolls shows every row and every cell's text.
  for (const QTableWidget* table : dialog->findChildren<QTableWidget*>()) {
    // Where the scroll bar may appear, a row below the edge can still be reached, so only tables
    // with it switched off must show everything at once.
    if (!table->isVisibleTo(dialog) || table->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
      continue;
    for (int row = 0; row < table->rowCount(); ++row) {
      // The row's lower edge is compared with the viewport: a row at 90 that is 30 high ends at
      // 120, which passes in a viewport 119 high and is reported in one of 118.
      if (table->rowViewportPosition(row) + table->rowHeight(row) > table->viewport()->height() + 1)
        clipped << table->objectName() + QStringLiteral(" row ") + QString::number(row);
      for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem* item = table->item(row, column);
        if (item == nullptr || item->text().isEmpty()) continue;
        // The text is wrapped to the column's width less 6 pixels and may grow downwards past the
        // cell. In a column of 106 it wraps at 100, and two lines of 17 need 34, too much for a
        // row 30 high.
        const QRect cell(0, 0, table->columnWidth(column) - 6, table->rowHeight(row));
        const QRect needed = table->fontMetrics().boundingRect(
            cell, Qt::TextWordWrap | Qt::AlignRight, item->text());
        if (needed.height() > cell.height())
          clipped << table->objectName() + QStringLiteral(": ") + item->text();
      }
    }
  }
  // A drop-down's list holds every item whole.
  for (const QComboBox* box : dialog->findChildren<QComboBox*>()) {
    if (!box->isVisibleTo(dialog)) continue;
    const QFontMetrics metrics(box->font());
    // The opened list can be wider than the closed box when its view has a larger minimum width. A
    // box of 100 with a view of at least 180 leaves 150 for an item's text.
    const int list = std::max(box->width(), box->view()->minimumWidth());
    for (int i = 0; i < box->count(); ++i) {
      constexpr int kArrowAndFrame = 30;
      if (metrics.horizontalAdvance(box->itemText(i)) + kArrowAndFrame > list)
        clipped << box->objectName() + QStringLiteral(": ") + box->itemText(i);
    }
  }
  for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(dialog) || button->text().isEmpty()) continue;
    // The size hint includes the style's own padding, icon or check mark, so check boxes and radio
    // buttons are measured correctly here too.
    if (button->sizeHint().width() > button->width() + 1)
      clipped << button->objectName() + QStringLiteral(": ") + button->text();
  }
  return clipped;
}

}  // namespace

class DialogFitTest : public QObject, protected YearDialogFixture {
  Q_OBJECT

  void Check(QWidget* dialog, const QString& name) {
    // Sizes are read only once the window is exposed, when its layout has been applied. A failed
    // check leaves this helper alone; the calling test runs on.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Height kept free for the title bar and a panel, as height() leaves out the window frame.
    // With 768 pixels available a dialog may be at most 688 high.
    constexpr int kTitleAndPanel = 80;
    const QRect free = dialog->screen()->availableGeometry();
    QVERIFY2(dialog->width() <= free.width() && dialog->height() <= free.height() - kTitleAndPanel,
             qPrintable(QStringLiteral("%1: %2x%3 on %4x%5")
                            .arg(name)
                            .arg(dialog->width())
                            .arg(dialog->height())
                            .arg(free.width())
                            .arg(free.height())));
    // Saved before the texts are measured, so a failure there still leaves the picture to look at.
    dialog->grab().save(name + QStringLiteral(".png"));
    const QStringList clipped = ClippedTexts(dialog);
    QVERIFY2(clipped.isEmpty(), qPrintable(name + QStringLiteral(": ") + clipped.join("; ")));
  }

 private slots:
  void init() {
    StartFresh();
    OpenWindow();
  }
  void cleanup() { CloseAll(); }

  void everyDialogFitsAndShowsItsTextsWhole_data() {
    // The entry is the object name of the menu action, and also names the screenshot, as in
    // actYear.png.
    QTest::addColumn<QString>("entry");
    QTest::newRow("Opłacalność roczna") << "actYear";
    QTest::newRow("Powietrze wilgotne") << "actAir";
    QTest::newRow("Pomoc") << "actHelp";
    QTest::newRow("O programie") << "actAbout";
  }

  void everyDialogFitsAndShowsItsTextsWhole() {
    QFETCH(QString, entry);
    form->findChild<QAction*>(entry)->trigger();
    QDialog* shown = nullptr;
    for (QDialog* dialog : form->findChildren<QDialog*>()) {
      if (dialog->isVisible()) shown = dialog;
    }
    QVERIFY(shown != nullptr);
    Check(shown, entry);
    // The annual dialog's climate-year tab, on the climate method.
    if (auto* tabs = shown->findChild<QTabWidget*>(QStringLiteral("twYear"))) {
      // The first check skipped this page because it was hidden. The longer name below keeps its
      // screenshot from overwriting the first.
      tabs->setCurrentIndex(1);
      if (auto* climate = shown->findChild<QRadioButton*>(QStringLiteral("rbClimate")))
        climate->click();
      // Lets pending layout events run, so that the widgets the click may have changed are
      // measured at their new sizes.
      QTest::qWait(0);
      Check(shown, entry + QStringLiteral("-climate"));
    }
  }

  // The measure itself: a label and a button narrower than their texts are found, a wrapped
  // label with the lines it needs is not.
  void theMeasureFindsTextsCut() {
    QDialog dialog;
    auto* cut = new QLabel(QStringLiteral("Gęstość powietrza zewnętrznego"), &dialog);
    cut->setObjectName(QStringLiteral("lblCut"));
    cut->setGeometry(0, 0, 60, 30);
    auto* button = new QPushButton(QStringLiteral("Zapisz jako domyślne"), &dialog);
    button->setObjectName(QStringLiteral("btnCut"));
    button->setGeometry(0, 40, 40, 30);
    auto* wrapped =
        new QLabel(QStringLiteral("Stany powietrza są wspólne dla obu sezonów"), &dialog);
    wrapped->setObjectName(QStringLiteral("lblWrapped"));
    wrapped->setWordWrap(true);
    // Word wrap is switched on before this, so the height asked for is that of the wrapped lines
    // and the label just fits.
    wrapped->setGeometry(0, 80, 120, wrapped->heightForWidth(120));
    dialog.resize(300, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Both cut texts must appear, label first, and lblWrapped must be absent.
    QCOMPARE(ClippedTexts(&dialog),
             QStringList({QStringLiteral("lblCut: Gęstość powietrza zewnętrznego"),
                          QStringLiteral("btnCut: Zapisz jako domyślne")}));
  }

  // The moist-air dialog with its longest note: states typed in one season, shown in the other.
  void theMoistAirDialogsSeasonNoteIsShownWhole() {
    form->findChild<QAction*>(QStringLiteral("actAir"))->trigger();
    auto* air = form->findChild<zarvik::TAirForm*>();
    QVERIFY(air != nullptr);
    zarvik::testing::Retype(air->findChild<QLineEdit*>(QStringLiteral("edOutdoorT")), "32");
    QTest::mouseClick(air->findChild<QPushButton*>(QStringLiteral("btnInsert")), Qt::LeftButton);
    form->SwitchRecoveryMode(false);
    form->findChild<QAction*>(QStringLiteral("actAir"))->trigger();
    // A hidden note would be skipped by the measure and the check would pass without having looked
    // at it.
    QVERIFY(!air->findChild<QLabel*>(QStringLiteral("lblSeasonNote"))->isHidden());
    Check(air, QStringLiteral("actAir-season"));
  }

  void theSettingsDialogFitsAndShowsItsTextsWhole() {
    zarvik::Settings settings;
    // Built directly and opened with show(), which returns at once, so the test can measure it
    // without a modal loop.
    zarvik::TCfgForm dialog(settings);
    dialog.show();
    Check(&dialog, QStringLiteral("settings"));
  }
};

QTEST_MAIN(DialogFitTest)
#include "DialogFitTest.moc"
