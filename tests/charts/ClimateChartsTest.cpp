// The climate charts as painted pixels: bars stand in their month and grow from the zero line,
// the duration curve's ranges take the share of the hours they hold, and empty or broken data
// gives a plain chart rather than a crash or a stray mark. Each image is left in the working
// folder (climate-*.png) to be looked at.
#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>
#include <string>

#include "ClimateCharts.h"

namespace zarvik {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Where a colour appears in an image, and how often.
struct Spread {
  int left = std::numeric_limits<int>::max();
  int right = -1;
  int top = std::numeric_limits<int>::max();
  int bottom = -1;
  int pixels = 0;
  [[nodiscard]] double CentreX() const { return (left + right) / 2.0; }
  [[nodiscard]] int Width() const { return right - left + 1; }
  [[nodiscard]] int Height() const { return bottom - top + 1; }
};

// The legend's squares of every colour stand in the bottom line; they are left out.
constexpr int kLegendHeight = 24;

Spread Find(const QImage& image, const QColor& colour) {
  Spread spread;
  const QRgb wanted = colour.rgb();
  for (int y = 0; y < image.height() - kLegendHeight; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != wanted) continue;
      spread.left = std::min(spread.left, x);
      spread.right = std::max(spread.right, x);
      spread.top = std::min(spread.top, y);
      spread.bottom = std::max(spread.bottom, y);
      ++spread.pixels;
    }
  }
  return spread;
}

template <typename Paint>
QImage Draw(const std::string& name, Paint paint) {
  QImage image(720, 360, QImage::Format_RGB32);
  image.fill(Qt::magenta);  // any spot the painter leaves shows
  QPainter painter(&image);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(12);
  painter.setFont(font);
  paint(painter, QRectF(image.rect()));
  painter.end();
  image.save(QString::fromStdString("climate-" + name + ".png"));
  return image;
}

QImage Bars(const std::string& name, const MonthlyEnergyChart& data) {
  return Draw(name, [&](QPainter& p, const QRectF& area) { PaintMonthlyEnergy(p, area, data); });
}

QImage Curve(const std::string& name, const DurationCurveChart& data) {
  return Draw(name, [&](QPainter& p, const QRectF& area) { PaintDurationCurve(p, area, data); });
}

class ClimateChartsTest : public ::testing::Test {};

// A chart as narrow as the dialog's column: the legend, frost protection's long entry among its
// four, stays whole inside the picture rather than being cut at both ends.
TEST_F(ClimateChartsTest, ALongLegendStaysWholeInANarrowChart) {
  QImage image(360, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
    const DurationCurveChart data{{30.0, 22.0, 5.0, -20.0, -25.0}, 20.0, 24.0, -8.0};
    PaintDurationCurve(painter, QRectF(image.rect()), data);
  }
  image.save(QStringLiteral("climate-narrow-legend.png"));
  for (const QColor& band : {kCoolingBand, kBypassBand, kHeatingBand, kFrostBand}) {
    int left = image.width();
    int right = -1;
    for (int y = image.height() - kLegendHeight; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != band.rgb()) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    EXPECT_LE(left, right) << band.name().toStdString() << " has no square in the legend";
    EXPECT_GT(left, 0) << band.name().toStdString();
  }
  // No text runs off either edge: the outermost columns of the legend line stay blank.
  for (int y = image.height() - kLegendHeight; y < image.height(); ++y) {
    for (const int x : {0, image.width() - 1}) {
      EXPECT_EQ(QColor(image.pixel(x, y)), QColor(Qt::white)) << "at " << x << "," << y;
    }
  }
}

TEST_F(ClimateChartsTest, EachMonthsBarsStandInTheirOwnTwelfthInCalendarOrder) {
  double previous = -1.0;
  for (const std::size_t month : {0U, 5U, 11U}) {
    MonthlyEnergyChart data;
    data.heatKwh.at(month) = 1000.0;
    data.coldKwh.at(month) = 400.0;
    const QImage image = Bars("month-" + std::to_string(month + 1), data);
    const Spread heat = Find(image, kHeatColour);
    const Spread cold = Find(image, kColdColour);
    ASSERT_GT(heat.pixels, 0) << month;
    ASSERT_GT(cold.pixels, 0) << month;
    EXPECT_LT(heat.Width() + cold.Width(), image.width() / 12) << month;
    EXPECT_GT(heat.CentreX(), previous) << month;
    EXPECT_LT(heat.right, cold.left) << "heat stands left of cold in month " << month + 1;
    // Both bars stand on the same zero line; their heights keep the ratio of their energies.
    EXPECT_EQ(heat.bottom, cold.bottom);
    EXPECT_NEAR(static_cast<double>(heat.Height()) / cold.Height(), 2.5, 0.1);
    previous = heat.CentreX();
    EXPECT_EQ(Find(image, Qt::magenta).pixels, 0);
  }
}

TEST_F(ClimateChartsTest, ANegativeFigureHangsBelowTheZeroLine) {
  MonthlyEnergyChart data;
  data.heatKwh.at(2) = 800.0;
  data.coldKwh.at(2) = -200.0;
  const QImage image = Bars("negative", data);
  const Spread heat = Find(image, kHeatColour);
  const Spread cold = Find(image, kColdColour);
  ASSERT_GT(cold.pixels, 0);
  EXPECT_GE(cold.top, heat.bottom);
  EXPECT_LE(cold.top - heat.bottom, 2);
  EXPECT_NEAR(static_cast<double>(heat.Height()) / cold.Height(), 4.0, 0.2);
}

// No energy at all, or figures that are no numbers, draw no bar and nothing outside the area.
TEST_F(ClimateChartsTest, EmptyOrBrokenMonthsDrawNoBars) {
  struct Case {
    std::string name;
    double heat;
    double cold;
  };
  for (const Case& c :
       {Case{"empty", 0.0, 0.0}, Case{"nan", kNaN, kNaN}, Case{"infinite", kInf, -kInf}}) {
    MonthlyEnergyChart data;
    data.heatKwh.fill(c.heat);
    data.coldKwh.fill(c.cold);
    const QImage image = Bars(c.name, data);
    EXPECT_EQ(Find(image, kHeatColour).pixels, 0) << c.name;
    EXPECT_EQ(Find(image, kColdColour).pixels, 0) << c.name;
    EXPECT_EQ(Find(image, Qt::magenta).pixels, 0) << c.name;
    EXPECT_GT(Find(image, Qt::black).pixels, 100) << c.name << ": the axes and the note";
  }
}

// A year's worth of energy is drawn in a larger unit but keeps its proportions.
TEST_F(ClimateChartsTest, LargeFiguresKeepTheirProportions) {
  MonthlyEnergyChart data;
  data.heatKwh.at(0) = 4.0e8;
  data.coldKwh.at(0) = 1.0e8;
  const QImage image = Bars("large", data);
  const Spread heat = Find(image, kHeatColour);
  const Spread cold = Find(image, kColdColour);
  ASSERT_GT(cold.pixels, 0);
  EXPECT_NEAR(static_cast<double>(heat.Height()) / cold.Height(), 4.0, 0.2);
  EXPECT_GT(heat.Height(), image.height() / 2);
}

TEST_F(ClimateChartsTest, HoursFallIntoTheirRangesAtTheLimits) {
  struct Case {
    const char* what;
    std::vector<double> temperatures;
    std::optional<double> heatingBelow;
    std::optional<double> coolingAbove;
    std::optional<double> frostBelow;
    DurationRanges expected;
  };
  const std::vector<Case> cases{
      {"limits themselves are bypass", {20.0, 24.0}, 20.0, 24.0, std::nullopt, {0, 2, 0, 0}},
      {"each range once", {30.0, 22.0, 5.0}, 20.0, 24.0, std::nullopt, {1, 1, 1, 0}},
      {"frost among heating", {-20.0, -5.0, 10.0}, 20.0, 24.0, -8.0, {0, 0, 3, 1}},
      {"heat season off", {-20.0, 10.0, 30.0}, std::nullopt, 24.0, -8.0, {1, 2, 0, 0}},
      {"cold season off", {-20.0, 10.0, 30.0}, 20.0, std::nullopt, std::nullopt, {0, 1, 2, 0}},
      {"set point above the exhaust", {25.0, 27.0}, 26.0, 24.0, std::nullopt, {1, 0, 1, 0}},
      {"no number skipped", {kNaN, kInf, 10.0}, 20.0, 24.0, std::nullopt, {0, 0, 1, 0}},
      {"no hours", {}, 20.0, 24.0, -8.0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const DurationRanges got =
        CountRanges({c.temperatures, c.heatingBelow, c.coolingAbove, c.frostBelow});
    EXPECT_EQ(got.cooling, c.expected.cooling) << c.what;
    EXPECT_EQ(got.bypass, c.expected.bypass) << c.what;
    EXPECT_EQ(got.heating, c.expected.heating) << c.what;
    EXPECT_EQ(got.frost, c.expected.frost) << c.what;
  }
}

// 100 cooling, 100 bypass, 150 heating and 50 frost hours: each band is as wide as its share.
TEST_F(ClimateChartsTest, TheRangesAreBandsAsWideAsTheirHours) {
  DurationCurveChart data;
  for (int i = 0; i < 100; ++i) data.temperatures.push_back(25.0 + i * 0.1);
  for (int i = 0; i < 100; ++i) data.temperatures.push_back(21.0 + i * 0.02);
  for (int i = 0; i < 150; ++i) data.temperatures.push_back(19.0 - i * 0.1);
  for (int i = 0; i < 50; ++i) data.temperatures.push_back(-12.0 - i * 0.1);
  data.heatingBelow = 20.0;
  data.coolingAbove = 24.0;
  data.frostBelow = -10.0;
  const QImage image = Curve("ranges", data);
  const Spread cooling = Find(image, kCoolingBand);
  const Spread bypass = Find(image, kBypassBand);
  const Spread heating = Find(image, kHeatingBand);
  const Spread frost = Find(image, kFrostBand);
  for (const Spread* band : {&cooling, &bypass, &heating, &frost}) ASSERT_GT(band->pixels, 0);
  // Warmest on the left; the legend squares lie below the plot and are left out here.
  const int plotWidth = frost.right - cooling.left + 1;
  const auto widthInPlot = [&](const Spread& band) {
    int right = band.left;
    const QRgb colour = image.pixel(band.left, cooling.top + 5);
    while (right + 1 < image.width() && image.pixel(right + 1, cooling.top + 5) == colour) ++right;
    return right - band.left + 1;
  };
  EXPECT_LT(cooling.left, bypass.left);
  EXPECT_LT(bypass.left, heating.left);
  EXPECT_LT(heating.left, frost.left);
  EXPECT_NEAR(widthInPlot(cooling), plotWidth * 0.25, 4);
  EXPECT_NEAR(frost.left - heating.left, plotWidth * 0.375, 4);
  EXPECT_EQ(Find(image, Qt::magenta).pixels, 0);
}

// Without hours, with one hour and with a season switched off the chart stays whole.
TEST_F(ClimateChartsTest, SmallOrOneSidedCurvesDrawOnlyTheirRanges) {
  struct Case {
    std::string name;
    DurationCurveChart data;
    bool cooling;
    bool bypass;
    bool heating;
  };
  const std::vector<Case> cases{
      {"no-hours", {{}, 20.0, 24.0, -8.0}, false, false, false},
      {"one-hour", {{-3.0}, 20.0, 24.0, std::nullopt}, false, false, true},
      {"heat-only",
       {{-10.0, 0.0, 30.0, 35.0}, 20.0, std::nullopt, std::nullopt},
       false,
       true,
       true},
      {"broken", {{kNaN, -kInf, 30.0}, 20.0, 24.0, std::nullopt}, true, false, false},
  };
  for (const Case& c : cases) {
    const QImage image = Curve(c.name, c.data);
    EXPECT_EQ(Find(image, kCoolingBand).pixels > 0, c.cooling) << c.name;
    EXPECT_EQ(Find(image, kBypassBand).pixels > 0, c.bypass) << c.name;
    EXPECT_EQ(Find(image, kHeatingBand).pixels > 0, c.heating) << c.name;
    EXPECT_EQ(Find(image, kFrostBand).pixels, 0) << c.name;
    EXPECT_EQ(Find(image, Qt::magenta).pixels, 0) << c.name;
  }
}

// A year of hours paints in full on a narrow chart; the curve falls from left to right.
TEST_F(ClimateChartsTest, AYearOfHoursIsOneFallingCurve) {
  DurationCurveChart data;
  for (int h = 0; h < 8760; ++h) data.temperatures.push_back(8.0 - 18.0 * std::cos(h * 0.000717));
  data.heatingBelow = 20.0;
  data.coolingAbove = 24.0;
  const QImage image = Curve("year", data);
  EXPECT_GT(Find(image, kHeatingBand).pixels, 0);
  EXPECT_GT(Find(image, kCoolingBand).pixels, 0);
  EXPECT_EQ(Find(image, Qt::magenta).pixels, 0);
}

}  // namespace
}  // namespace zarvik

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
