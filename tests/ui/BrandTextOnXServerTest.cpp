// On a real X server: the brand letters are holes showing the screen beneath; screenshots.
#include <QCheckBox>
#include <QScreen>
#include <QTest>
#include <memory>

#include "UiTestSupport.h"
#include "uZarvikForm.h"

using zarvik::TZarvikForm;

namespace {
const QColor kBeneath(0, 200, 0);  // a colour the window itself never paints
constexpr QPoint kClientTopLeft(300, 200);
}  // namespace

class BrandTextOnXServerTest : public QObject {
  Q_OBJECT

 private slots:
  void theBrandLettersShowTheScreenBeneath_data() {
    QTest::addColumn<bool>("heat");
    QTest::addColumn<QColor>("panel");
    QTest::addColumn<QString>("screenshot");
    QTest::newRow("cold recovery") << false << QColor(0, 128, 255) << "ZarvikForm-cold.png";
    QTest::newRow("heat recovery") << true << QColor(255, 128, 0) << "ZarvikForm-heat.png";
  }

  void theBrandLettersShowTheScreenBeneath() {
    QFETCH(bool, heat);
    QFETCH(QColor, panel);
    QFETCH(QString, screenshot);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    zarvik::testing::FreshProgramState state;
    zarvik::testing::ModalDialogWatch dialogs;

    QWidget beneath(nullptr, Qt::FramelessWindowHint);
    QPalette palette = beneath.palette();
    palette.setColor(QPalette::Window, kBeneath);
    beneath.setPalette(palette);
    beneath.setAutoFillBackground(true);
    beneath.setGeometry(QGuiApplication::primaryScreen()->geometry());
    beneath.show();
    QVERIFY(QTest::qWaitForWindowExposed(&beneath));

    TZarvikForm form;
    if (heat) zarvik::testing::ClickCheckBox(form, "cbOdzyskCiepla");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The server has drawn the window once its header shows the mode's colour.
    const auto grabScreen = [] {
      return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    };
    QImage screen = grabScreen();
    QTRY_VERIFY_WITH_TIMEOUT(
        (screen = grabScreen()).pixelColor(kClientTopLeft + QPoint(300, 8)) == panel, 5000);
    const QImage window = screen.copy(QRect(kClientTopLeft, QSize(600, 400)));
    QVERIFY(window.save(screenshot));

    const QRegion shape = form.mask();
    int holes = 0;
    for (int y = 0; y < 41; ++y) {
      for (int x = 0; x < 600; ++x) {
        const bool showsBeneath = window.pixelColor(x, y) == kBeneath;
        if (!shape.contains(QPoint(x, y))) {
          ++holes;
          QVERIFY(QRect(3, 3, 200, 36).contains(x, y));  // only the brand letters
          if (!showsBeneath)
            QFAIL(qPrintable(QString("letter pixel %1,%2 is opaque").arg(x).arg(y)));
        } else if (showsBeneath) {
          QFAIL(qPrintable(QString("header pixel %1,%2 is see-through").arg(x).arg(y)));
        }
      }
    }
    QVERIFY2(holes > 300, qPrintable(QString::number(holes)));
    // The band around the letters and the rest of the window are opaque in the mode's colours.
    for (const QPoint& p : {QPoint(300, 8), QPoint(2, 2), QPoint(205, 20), QPoint(195, 70)})
      QCOMPARE(window.pixelColor(p), panel);
    QCOMPARE(window.pixelColor(0, 0), QColor(Qt::black));
  }
};

QTEST_MAIN(BrandTextOnXServerTest)
#include "BrandTextOnXServerTest.moc"
