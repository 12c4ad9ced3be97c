// The i-x chart painter: where its labels go, what its two layers paint and where states land.
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ChartColours.h"
#include "IxChartPainter.h"
#include "Psychrometrics.h"

using zarvik::IxChart;
using zarvik::IxChartMetrics;
using zarvik::IxLabel;
using zarvik::IxMarker;

namespace {

// Builds charts from pairs of temperature and relative humidity and checks the painter at three
// points: the label boxes from IxCurveLabels, the pixels of the background and states layers, and
// the window and markers MakeIxChart keeps. ChartOf turns the pairs into markers for the first
// two; the third passes raw markers, as it needs broken ones. The label test runs once for each
// row of its _data slot and saves a picture for each row that passes.
struct State {
  double t;
  double rh;
};

// The humidity ratio is worked out at the pressure the chart is drawn for; with another pressure
// the markers would not lie on their relative humidity.
IxChart ChartOf(double pressure, bool ip, const std::vector<State>& states) {
  std::vector<IxMarker> markers;
  for (const State& state : states) {
    const zarvik::AirOutcome air =
        zarvik::ComputeAir({state.t, zarvik::HumidityKind::RelativeHumidity, state.rh}, pressure);
    // qFatal ends the whole run, so the dereference below is reached only with properties present.
    if (!air.properties) qFatal("%s", air.error.c_str());
    markers.push_back({QStringLiteral("stan"), air.properties->humidityRatio, state.t, Qt::red});
  }
  return zarvik::MakeIxChart(pressure, ip, markers);
}

// The report's chart: 165 x 116 mm at 300 dots per inch.
constexpr double kPageDots = 300.0 / 25.4;
// About 1949 x 1370 dots.
const QRectF kPageArea(0, 0, 165 * kPageDots, 116 * kPageDots);

bool HasLabel(const std::vector<IxLabel>& labels, const QString& text) {
  for (const IxLabel& label : labels) {
    if (label.text == text) return true;
  }
  return false;
}

}  // namespace

// Lets a test data column hold the states. The macro has to stand outside any namespace and before
// the first addColumn or QFETCH of this type.
Q_DECLARE_METATYPE(std::vector<State>)

class IxChartPainterTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest finds this slot by the test's name plus "_data". Each row must give its values in the
  // order of the columns.
  void theLabelsOfTheLinesNeverCoverEachOther_data() {
    QTest::addColumn<double>("pressure");
    QTest::addColumn<bool>("ip");
    QTest::addColumn<std::vector<State>>("states");
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<bool>("page");
    QTest::addColumn<QStringList>("required");
    const QRectF dialog(0, 0, 560, 560);
    const std::vector<State> winter{{-20.0, 80.0}, {20.0, 40.0}};
    // The humid summer's window reaches 35 g/kg: 90 % and 100 % both leave through the top.
    const std::vector<State> humid{{32.0, 95.0}, {24.0, 50.0}};
    const std::vector<State> hot{{46.0, 20.0}, {24.0, 50.0}};
    const QStringList saturation{QStringLiteral("100 %"), QStringLiteral("90 %")};
    QTest::newRow("winter") << 101325.0 << false << winter << dialog << false << saturation;
    QTest::newRow("humid summer") << 101325.0 << false << humid << dialog << false
                                  << QStringList{"100 %", "90 %", "80 %", "120"};
    QTest::newRow("hot summer") << 101325.0 << false << hot << dialog << false << saturation;
    QTest::newRow("humid summer, small dialog")
        << 101325.0 << false << humid << QRectF(0, 0, 360, 320) << false
        << QStringList{"100 %", "90 %"};
    QTest::newRow("humid summer, wide dialog")
        << 101325.0 << false << humid << QRectF(0, 0, 900, 500) << false << saturation;
    QTest::newRow("IP units") << 101325.0 << true << humid << dialog << false << saturation;
    // At lower pressure the same states hold more water: 32 °C at 95 % rises from about 29 to
    // about 43 g/kg.
    QTest::newRow("high site") << 70000.0 << false << humid << dialog << false << saturation;
    // The page flag goes with kPageArea, as it selects metrics scaled to the page's dots.
    QTest::newRow("report page") << 101325.0 << false << humid << kPageArea << true
                                 << QStringList{"100 %", "90 %", "120"};
    QTest::newRow("report page, winter")
        << 101325.0 << false << winter << kPageArea << true << saturation;
  }

  void theLabelsOfTheLinesNeverCoverEachOther() {
    QFETCH(double, pressure);
    QFETCH(bool, ip);
    QFETCH(std::vector<State>, states);
    QFETCH(QRectF, area);
    QFETCH(bool, page);
    QFETCH(QStringList, required);
    const IxChartMetrics metrics =
        page ? zarvik::PageIxMetrics(kPageDots) : zarvik::ScreenIxMetrics(QFont());
    const IxChart chart = ChartOf(pressure, ip, states);
    const std::vector<IxLabel> labels = zarvik::IxCurveLabels(chart, area, metrics);
    const QRectF plot = zarvik::IxPlotArea(area, metrics);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      QVERIFY2(plot.contains(labels[i].box), qPrintable(labels[i].text));
      // Beside the end of its own line: within two lines of text of it.
      const QRectF& box = labels[i].box;
      // Clamping the anchor into the box gives the box's nearest point. For a box from (100, 50)
      // to (130, 62) and an anchor at (140, 70) that is (130, 62), 12.8 away where 24 is allowed.
      // An anchor inside the box has distance 0.
      const QPointF nearest(std::clamp(labels[i].anchor.x(), box.left(), box.right()),
                            std::clamp(labels[i].anchor.y(), box.top(), box.bottom()));
      QVERIFY2(QLineF(nearest, labels[i].anchor).length() <= 2 * box.height(),
               qPrintable(labels[i].text));
      for (std::size_t j = i + 1; j < labels.size(); ++j) {
        // Boxes that only share an edge do not intersect for QRectF, so labels may touch.
        QVERIFY2(!labels[i].box.intersects(labels[j].box),
                 qPrintable(labels[i].text + QStringLiteral(" / ") + labels[j].text));
      }
    }
    // Without this an empty list of labels would pass the loops above.
    for (const QString& text : required) QVERIFY2(HasLabel(labels, text), qPrintable(text));
    // The caption of the enthalpy lines is always there.
    QVERIFY(HasLabel(labels,
                     ip ? QStringLiteral("i [BTU/lb], zero w 0 °C") : QStringLiteral("i [kJ/kg]")));
    QImage image(area.size().toSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    zarvik::PaintIxChart(painter, chart, area, metrics);
    // The painter is still in scope, so it is ended by hand before the image is saved.
    painter.end();
    image.save(QStringLiteral("ix-labels-%1.png")
                   .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
  }

  void theStatesLayerAddsOnlyTheStatesToTheBackground() {
    // Background and states painted apart give the picture painted at once; the background
    // alone has nothing of the states' colours where they lie.
    const IxChartMetrics metrics = zarvik::ScreenIxMetrics(QFont());
    const QRectF area(0, 0, 500, 450);
    IxChart chart = ChartOf(101325.0, false, {{30.0, 50.0}, {22.0, 40.0}});
    // ChartOf paints every marker red; separate colours let the pixel checks below tell the two
    // states apart.
    chart.markers[0].colour = zarvik::kOutdoorColour;
    chart.markers[1].colour = zarvik::kExhaustColour;
    chart.joins = {{0, 1}};
    QImage whole(area.size().toSize(), QImage::Format_RGB32);
    // The copies start from the same pixels as the first image, so a spot no painter touches
    // cannot make the comparison fail.
    QImage layered = whole.copy();
    QImage background = whole.copy();
    {
      // The block ends the painter before its image is copied or compared.
      QPainter painter(&whole);
      zarvik::PaintIxChart(painter, chart, area, metrics);
    }
    {
      QPainter painter(&background);
      zarvik::PaintIxBackground(painter, chart, area, metrics);
    }
    // The states go onto a copy, because the bare background is needed again for the last check.
    layered = background.copy();
    {
      QPainter painter(&layered);
      zarvik::PaintIxStates(painter, chart, area, metrics);
    }
    QCOMPARE(layered, whole);
    const QRectF plot = zarvik::IxPlotArea(area, metrics);
    for (const IxMarker& marker : chart.markers) {
      const QPoint at = zarvik::IxPosition(chart, plot, marker.x, marker.t).toPoint();
      QCOMPARE(whole.pixelColor(at), marker.colour);
      QVERIFY(background.pixelColor(at) != marker.colour);
    }
  }

  void theWindowFollowsTheStatesAndLeavesOutWhatIsNoPoint() {
    const IxChart chart =
        zarvik::MakeIxChart(5000.0, false,  // an unusable pressure: the standard one instead
                            {{QStringLiteral("a"), 0.012, 46.0, Qt::red},
                             {QStringLiteral("b"), std::nan(""), 20.0, Qt::blue},
                             {QStringLiteral("c"), 0.004, -25.0, Qt::green}},
                            {{0, 1}, {0, 2}, {-1, 0}});
    QCOMPARE(chart.window.pressure, zarvik::kStandardPressure);
    // The marker b has no number as its humidity ratio and is dropped.
    QCOMPARE(chart.markers.size(), std::size_t{2});
    // Joins are renumbered after the drop: c moves from index 2 to 1, so {0, 2} becomes {0, 1}.
    // The given {0, 1} led to b and {-1, 0} to no marker, so both are gone.
    QCOMPARE(chart.joins, (std::vector<std::pair<int, int>>{{0, 1}}));
    // The window reaches past the states on both sides: -25 gives -30 and 46 gives 60.
    QCOMPARE(chart.window.tMin, -30.0);
    QCOMPARE(chart.window.tMax, 60.0);
  }
};

// Supplies main and the application object that fonts and text painting need. The .moc include
// follows because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(IxChartPainterTest)
#include "IxChartPainterTest.moc"
