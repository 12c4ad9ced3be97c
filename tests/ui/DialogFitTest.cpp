// Every dialog on the screens users have (run for 1366x768, 1920x1080, and 1920x1080 at scale
// 1,5 with the offscreen screens of tests/ui/screens): it fits the screen with its title bar, and
// every text of its labels and buttons is shown whole, measured from the widgets' geometry and
// fonts, not by eye. Leaves a screenshot of each dialog in the working folder.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <functional>

#include "HelpDialog.h"
#include "YearDialogFixture.h"
#include "uAirForm.h"
#include "uCfgForm.h"

using zarvik::testing::YearDialogFixture;

namespace {

// Texts of `dialog`'s visible labels and buttons that their widgets cut, as "name: text".
QStringList ClippedTexts(const QWidget* dialog) {
  QStringList clipped;
  for (const QLabel* label : dialog->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(dialog) || label->text().isEmpty() || !label->pixmap().isNull())
      continue;
    if (Qt::mightBeRichText(label->text()) || label->textFormat() == Qt::RichText) continue;
    const QRect room = label->contentsRect();
    const QFontMetrics metrics(label->font());
    const QString text = QString(label->text()).remove(QLatin1Char('&'));
    const bool fits = label->wordWrap() ? label->heightForWidth(room.width()) <=
                                              room.height() + label->margin() * 2 + 1
                                        : metrics.horizontalAdvance(text) <= room.width() + 1 &&
                                              metrics.height() <= room.height() + 1;
    if (!fits) clipped << label->objectName() + QStringLiteral(": ") + label->text();
  }
  for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(dialog) || button->text().isEmpty()) continue;
    if (button->sizeHint().width() > button->width() + 1)
      clipped << button->objectName() + QStringLiteral(": ") + button->text();
  }
  return clipped;
}

}  // namespace

class DialogFitTest : public QObject, protected YearDialogFixture {
  Q_OBJECT

  void Check(QWidget* dialog, const QString& name) {
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    constexpr int kTitleAndPanel = 80;
    const QRect free = dialog->screen()->availableGeometry();
    QVERIFY2(dialog->width() <= free.width() && dialog->height() <= free.height() - kTitleAndPanel,
             qPrintable(QStringLiteral("%1: %2x%3 on %4x%5")
                            .arg(name)
                            .arg(dialog->width())
                            .arg(dialog->height())
                            .arg(free.width())
                            .arg(free.height())));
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
    wrapped->setGeometry(0, 80, 120, wrapped->heightForWidth(120));
    dialog.resize(300, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(ClippedTexts(&dialog),
             QStringList({QStringLiteral("lblCut: Gęstość powietrza zewnętrznego"),
                          QStringLiteral("btnCut: Zapisz jako domyślne")}));
  }

  void theSettingsDialogFitsAndShowsItsTextsWhole() {
    zarvik::Settings settings;
    zarvik::TCfgForm dialog(settings);
    dialog.show();
    Check(&dialog, QStringLiteral("settings"));
  }
};

QTEST_MAIN(DialogFitTest)
#include "DialogFitTest.moc"
