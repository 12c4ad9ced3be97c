// The i-x chart: its window follows the states, its lines come from the moist-air core library.
#include "IxChartPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "AirUnits.h"
#include "ChartColours.h"
#include "NumberText.h"
#include "Psychrometrics.h"
#include "QtText.h"

namespace zarvik {
namespace {

// Turns air states into a chart, chooses ticks and label places, and draws it all with QPainter in
// whatever unit the metrics are given. MakeIxChart filters the states and derives the window;
// after that IxPlotArea and IxPosition are the one mapping from x and t to painter coordinates,
// shared by curves, labels and states. GridOf picks ticks in display units and CurvesOf turns its
// enthalpy ticks into polylines. The background computes the curves once to draw them and again to
// label them, so both steps must get the same chart, area and metrics. The states are painted
// last, over the finished background.
const QColor kGridColour(220, 220, 220);
const QColor kEnthalpyColour(145, 145, 145);
// darker(130) divides the brightness by 1.3, so the grey 145 becomes about 111. It reads
// kEnthalpyColour while the program starts, so it must stay below it in this file.
const QColor kEnthalpyTextColour = kEnthalpyColour.darker(130);

QString Unit(AirQuantity quantity, bool ip) { return ToQString(DisplayUnitName(quantity, ip)); }

// A line of the chart and where its label belongs: the line's last point.
struct Curve {
  QPolygonF points;
  QString label;
  bool humidity = false;  // a line of constant relative humidity
  bool saturation = false;
};

// Steps and ticks are kept together because the number of decimals in a tick's label comes from
// its step. A tick must go back through FromDisplayUnit before it can be positioned.
struct Grid {
  double tStep = 1.0;
  double xStep = 1.0;
  double hStep = 1.0;
  std::vector<double> tTicks;  // in the standard's units
  std::vector<double> xTicks;
  std::vector<double> hTicks;
};

// Ticks are chosen after the conversion to display units, so that the labels are round numbers in
// either standard rather than converted metric ones.
Grid GridOf(const ChartWindow& window, bool ip) {
  Grid grid;
  const double tLow = ToDisplayUnit(AirQuantity::Temperature, window.tMin, ip);
  const double tHigh = ToDisplayUnit(AirQuantity::Temperature, window.tMax, ip);
  grid.tStep = NiceStep(tHigh - tLow, 10);
  grid.tTicks = TickValues(tLow, tHigh, grid.tStep);
  // The window holds kg/kg but the conversion takes g/kg, hence the factor: an xMax of 0.02 goes
  // in as 20. PaintIxBackground divides by 1000 on the way back.
  const double xHigh = ToDisplayUnit(AirQuantity::HumidityRatio, window.xMax * 1000.0, ip);
  grid.xStep = NiceStep(xHigh, 8);
  grid.xTicks = TickValues(0.0, xHigh, grid.xStep);
  // Enthalpy rises with both temperature and humidity ratio, so the cold dry corner and the warm
  // humid corner bound every value in the window.
  const double hLow = ToDisplayUnit(AirQuantity::Enthalpy, Enthalpy(window.tMin, 0.0), ip);
  const double hHigh = ToDisplayUnit(AirQuantity::Enthalpy, Enthalpy(window.tMax, window.xMax), ip);
  grid.hStep = NiceStep(hHigh - hLow, 14);
  grid.hTicks = TickValues(hLow, hHigh, grid.hStep);
  return grid;
}

// The enthalpy lines first, then the relative humidities from 10 % to saturation.
std::vector<Curve> CurvesOf(const IxChart& chart, const Grid& grid, const QRectF& plot) {
  // The order matters twice: painting draws saturation last, over the other lines, and
  // IxCurveLabels walks backwards to label it first.
  std::vector<Curve> curves;
  // The points are already in painter coordinates, so a curve is valid for this one plot rectangle
  // only.
  const auto polyline = [&](const std::vector<ChartPoint>& line) {
    QPolygonF points;
    for (const ChartPoint& point : line) points << IxPosition(chart, plot, point.x, point.t);
    return points;
  };
  for (const double v : grid.hTicks) {
    const auto line =
        EnthalpyLine(FromDisplayUnit(AirQuantity::Enthalpy, v, chart.ip), chart.window);
    // One point draws nothing, and an empty line would leave Candidates without the last point it
    // reads.
    if (line.size() < 2) continue;
    curves.push_back({polyline(line), ShownFixed(v, DecimalsOfStep(grid.hStep)), false, false});
  }
  for (int rh = 10; rh <= 100; rh += 10) {
    const auto line = RelativeHumidityLine(rh, chart.window);
    // The same rule as for the enthalpies: a humidity that has no stretch inside the window gets
    // neither line nor label.
    if (line.size() < 2) continue;
    curves.push_back({polyline(line), QStringLiteral("%1 %").arg(rh), true, rh == 100});
  }
  return curves;
}

QString EnthalpyCaption(bool ip) {
  return ip ? QStringLiteral("i [%1], zero w 0 °C").arg(Unit(AirQuantity::Enthalpy, ip))
            : QStringLiteral("i [%1]").arg(Unit(AirQuantity::Enthalpy, ip));
}

// A box of `size` whose `align` edges or centre lie at `anchor`.
QRectF BoxAt(const QPointF& anchor, const QSizeF& size, Qt::Alignment align) {
  QRectF box(QPointF(0, 0), size);
  // Centring comes first, and each edge flag then corrects its own axis, so the centre flags need
  // no branch. With anchor (100, 50), size 40 x 10 and top-right alignment, the box goes from left
  // 80, top 45 to left 60, top 50.
  box.moveCenter(anchor);
  if (align & Qt::AlignLeft) box.moveLeft(anchor.x());
  if (align & Qt::AlignRight) box.moveRight(anchor.x());
  if (align & Qt::AlignTop) box.moveTop(anchor.y());
  if (align & Qt::AlignBottom) box.moveBottom(anchor.y());
  return box;
}

QRectF KeptInside(QRectF box, const QRectF& bounds) {
  // Shifts the box without resizing it. With bounds from 0 to 100 and a width of 30, a left edge
  // at 85 becomes 70. The outer max wins, so a box too wide for the bounds starts at their left
  // edge and runs over on the right.
  box.moveLeft(std::max(bounds.left(), std::min(box.left(), bounds.right() - box.width())));
  box.moveTop(std::max(bounds.top(), std::min(box.top(), bounds.bottom() - box.height())));
  return box;
}

QSizeF TextBox(const QFontMetricsF& fontMetrics, const QString& text, double padding) {
  // Padding is added at the sides only; the height is the font's line height, which already leaves
  // room around the letters.
  return {fontMetrics.horizontalAdvance(text) + 2 * padding, fontMetrics.height()};
}

// The places a label may take, best first: beside the end of its line, then at most one line of
// text away from it, so that a label never stands beside another line than its own.
std::vector<QRectF> Candidates(const Curve& curve, const QSizeF& size, const QRectF& plot,
                               double gap) {
  std::vector<QRectF> boxes;
  // Needs a curve with at least one point, which CurvesOf ensures by dropping lines shorter than
  // two.
  const QPointF end = curve.points.back();
  const double h = size.height();
  const double w = size.width();
  // Painter y grows downwards, so an end at or above the top edge left through the top. The
  // tolerance of one unit absorbs rounding in the curve's last point.
  if (curve.humidity && end.y() <= plot.top() + 1.0) {
    // Leaves through the top: under it, then to either side, then lower down.
    for (int row = 0; row < 2; ++row) {
      // With a gap of 3 and a text height of 14, the first row starts 3 below the end of the line
      // and the second 17 below.
      const QPointF at = end + QPointF(0, gap + row * h);
      boxes.push_back(BoxAt(at, size, Qt::AlignTop | Qt::AlignHCenter));
      boxes.push_back(BoxAt(at - QPointF(gap, 0), size, Qt::AlignTop | Qt::AlignRight));
      boxes.push_back(BoxAt(at + QPointF(gap, 0), size, Qt::AlignTop | Qt::AlignLeft));
    }
  } else if (curve.humidity) {
    // Leaves through the right edge: above it, below it, then further up and down.
    const QPointF at = end - QPointF(gap, 0);
    // Above and below alternate, so both near places are tried before either far one.
    for (int step = 0; step < 2; ++step) {
      boxes.push_back(
          BoxAt(at - QPointF(0, gap + step * h), size, Qt::AlignBottom | Qt::AlignRight));
      boxes.push_back(BoxAt(at + QPointF(0, gap + step * h), size, Qt::AlignTop | Qt::AlignRight));
    }
  } else {
    // An enthalpy line ends on saturation or at the right edge: below and right of its end, to
    // its left below and above, then one line lower.
    boxes.push_back(BoxAt(end + QPointF(gap, gap), size, Qt::AlignTop | Qt::AlignLeft));
    boxes.push_back(BoxAt(end + QPointF(-gap, gap), size, Qt::AlignTop | Qt::AlignRight));
    boxes.push_back(BoxAt(end + QPointF(-gap, -gap), size, Qt::AlignBottom | Qt::AlignRight));
    // Moved right by half the text's width as well as down by its height, to slip past a
    // neighbour's label that took the first place.
    boxes.push_back(BoxAt(end + QPointF(gap + w / 2, gap + h), size, Qt::AlignTop | Qt::AlignLeft));
  }
  return boxes;
}

void FillBacking(QPainter& painter, const QRectF& box, int alpha) {
  // The alpha decides how much of the lines shows through: 255 hides them, while the screen's 210
  // lets about 18 % through.
  painter.fillRect(box, QColor(255, 255, 255, alpha));
}

}  // namespace

IxChart MakeIxChart(double pressure, bool ip, const std::vector<IxMarker>& markers,
                    const std::vector<std::pair<int, int>>& joins) {
  IxChart chart;
  chart.ip = ip;
  for (const IxMarker& marker : markers) {
    // A single NaN or infinite value would spoil the window, and with it the position of
    // everything on the chart.
    if (std::isfinite(marker.x) && std::isfinite(marker.t)) chart.markers.push_back(marker);
  }
  const auto count = static_cast<int>(chart.markers.size());
  for (const auto& join : joins) {
    if (join.first >= 0 && join.second >= 0 && join.first < count && join.second < count) {
      chart.joins.push_back(join);
    }
  }
  // Both limits are inclusive. Any other pressure is replaced by the standard one, so that the
  // window is always computed from a usable value.
  const bool usablePressure =
      std::isfinite(pressure) && pressure >= kMinPressure && pressure <= kMaxPressure;
  std::vector<ChartPoint> states;
  states.reserve(chart.markers.size());
  for (const IxMarker& marker : chart.markers) states.push_back({marker.x, marker.t});
  chart.window = WindowAround(states, usablePressure ? pressure : kStandardPressure);
  return chart;
}

IxChartMetrics ScreenIxMetrics(const QFont& font) {
  IxChartMetrics metrics;
  metrics.font = font;
  // A size in pixels rather than points keeps the text in proportion to the margins, whatever the
  // device's resolution.
  metrics.font.setPixelSize(11);
  // Left, top, right, bottom. The left margin holds the temperature labels, the bottom one the
  // humidity ticks with their caption below. The other sizes keep the struct's defaults.
  metrics.margins = QMarginsF(52, 30, 18, 42);
  return metrics;
}

IxChartMetrics PageIxMetrics(double dotsPerMillimetre) {
  const double mm = dotsPerMillimetre;
  IxChartMetrics metrics;
  metrics.font = QFont(QStringLiteral("Liberation Sans"));
  // Steers Qt to another sans-serif face where the named font is not installed.
  metrics.font.setStyleHint(QFont::SansSerif);
  // 8 points; 1 pt = 0.3528 mm
  metrics.font.setPixelSize(std::max(6, static_cast<int>(8.0 * 0.3528 * mm)));
  metrics.margins = QMarginsF(16 * mm, 10 * mm, 4 * mm, 13 * mm);
  metrics.thin = 0.2 * mm;
  metrics.strong = 0.5 * mm;
  metrics.marker = 1.3 * mm;
  metrics.gap = 1.0 * mm;
  // Opaque, so that no line runs through a label's text on the page.
  metrics.backing = 255;
  return metrics;
}

QRectF IxPlotArea(const QRectF& area, const IxChartMetrics& metrics) {
  // Edges on pixel centres, so that a one-pixel frame stays sharp.
  return area.marginsRemoved(metrics.margins).adjusted(0.5, 0.5, -0.5, -0.5);
}

QPointF IxPosition(const IxChart& chart, const QRectF& plot, double x, double t) {
  // x runs from 0 at the left edge to xMax at the right; t is turned over because painter y grows
  // downwards. With tMin -20 and tMax 40, a t of 10 lands at half the height. Needs xMax above 0
  // and tMax above tMin. Points outside the window are not clamped and land outside the plot.
  const ChartWindow& w = chart.window;
  return {plot.left() + plot.width() * x / w.xMax,
          plot.bottom() - plot.height() * (t - w.tMin) / (w.tMax - w.tMin)};
}

std::vector<IxLabel> IxCurveLabels(const IxChart& chart, const QRectF& area,
                                   const IxChartMetrics& metrics) {
  const QRectF plot = IxPlotArea(area, metrics);
  // Shrunk by a line's width, so that a label's white backing does not cover the frame.
  const QRectF inside = plot.adjusted(metrics.thin, metrics.thin, -metrics.thin, -metrics.thin);
  const QFontMetricsF fontMetrics(metrics.font);
  const double padding = metrics.gap * 2 / 3;
  std::vector<IxLabel> labels;
  const QString caption = EnthalpyCaption(chart.ip);
  // The caption is placed without a test, since nothing stands there yet; every later label has to
  // avoid it.
  labels.push_back(
      {KeptInside(BoxAt(plot.bottomRight() - QPointF(metrics.gap, metrics.gap),
                        TextBox(fontMetrics, caption, padding), Qt::AlignRight | Qt::AlignBottom),
                  inside),
       caption, kEnthalpyTextColour, plot.bottomRight()});
  // Holds `labels` by reference, so each label blocks its place as soon as it is added. Boxes that
  // only touch at an edge do not count as intersecting.
  const auto free = [&labels](const QRectF& box) {
    return std::none_of(labels.begin(), labels.end(),
                        [&box](const IxLabel& placed) { return placed.box.intersects(box); });
  };
  // The grid is built from the same window and standard as in PaintIxBackground, so the labels
  // belong to the lines drawn there. `order` points into this vector, which must not change
  // afterwards.
  const std::vector<Curve> curves = CurvesOf(chart, GridOf(chart.window, chart.ip), plot);
  // Saturation first, then the lower humidities, then the enthalpies.
  std::vector<const Curve*> order;
  // CurvesOf lists humidities from 10 to 100 %, so walking backwards yields 100 first. Earlier
  // labels have first pick of the places, which favours saturation when space is short.
  for (auto curve = curves.rbegin(); curve != curves.rend(); ++curve) {
    if (curve->humidity) order.push_back(&*curve);
  }
  for (const Curve& curve : curves) {
    if (!curve.humidity) order.push_back(&curve);
  }
  for (const Curve* curve : order) {
    const QSizeF size = TextBox(fontMetrics, curve->label, padding);
    for (const QRectF& candidate : Candidates(*curve, size, plot, metrics.gap)) {
      // Moved inside before the overlap test, because the shift itself can push a box onto a label
      // already placed.
      const QRectF box = KeptInside(candidate, inside);
      if (!free(box)) continue;
      labels.push_back({box, curve->label,
                        curve->humidity ? kSaturationColour : kEnthalpyTextColour,
                        curve->points.back()});
      // The first free candidate wins; when the loop runs out, the curve simply stays unlabelled.
      break;
    }
  }
  return labels;
}

// Paints from back to front: ground, title, grid, curves, labels, frame. The outer save and
// restore give the caller back its pen, font and hints, and the inner pair confines the clip to
// the curves and their labels.
void PaintIxBackground(QPainter& painter, const IxChart& chart, const QRectF& area,
                       const IxChartMetrics& metrics) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(area, Qt::white);
  painter.setFont(metrics.font);
  const QFontMetricsF fontMetrics(metrics.font);
  const double h = fontMetrics.height();
  const double gap = metrics.gap;
  const bool ip = chart.ip;
  const QRectF plot = IxPlotArea(area, metrics);
  const auto at = [&](double x, double t) { return IxPosition(chart, plot, x, t); };

  // Title: the chart's name and its pressure.
  painter.setPen(Qt::black);
  // Taken from the window, which the curves are computed from as well, rather than from the value
  // the caller asked for.
  const double pressure = ToDisplayUnit(AirQuantity::Pressure, chart.window.pressure, ip);
  painter.drawText(QRectF(area.left(), area.top(), area.width(), metrics.margins.top() - h / 2),
                   Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("Wykres i-x powietrza wilgotnego, p = %1 %2")
                       .arg(ShownFixed(pressure, DisplayDecimals(AirQuantity::Pressure, ip)),
                            Unit(AirQuantity::Pressure, ip)));

  // Grid: isotherms across, lines of constant humidity ratio up, labelled outside the plot.
  const Grid grid = GridOf(chart.window, ip);
  for (const double v : grid.tTicks) {
    // Only y is used, so the humidity ratio passed here is arbitrary; the isotherms are level
    // lines.
    const double y = at(0.0, FromDisplayUnit(AirQuantity::Temperature, v, ip)).y();
    // One pen serves both lines and text, so it is set again for each in every round.
    painter.setPen(QPen(kGridColour, metrics.thin));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(Qt::black);
    // A box two lines high centred on y puts the number level with its line, and its right edge
    // stays two gaps clear of the frame.
    painter.drawText(QRectF(area.left(), y - h, plot.left() - area.left() - 2 * gap, 2 * h),
                     Qt::AlignRight | Qt::AlignVCenter, ShownFixed(v, DecimalsOfStep(grid.tStep)));
  }
  for (const double v : grid.xTicks) {
    // Back from display units to g/kg, then to the kg/kg that IxPosition expects. The temperature
    // does not affect x.
    const double x = at(FromDisplayUnit(AirQuantity::HumidityRatio, v, ip) / 1000.0, 0.0).x();
    painter.setPen(QPen(kGridColour, metrics.thin));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x - 3 * h, plot.bottom() + gap, 6 * h, h),
                     Qt::AlignHCenter | Qt::AlignTop, ShownFixed(v, DecimalsOfStep(grid.xStep)));
  }
  painter.drawText(QRectF(area.left() + gap, plot.top() - h - gap / 2, 8 * h, h),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("t [%1]").arg(Unit(AirQuantity::Temperature, ip)));
  // One text line and one gap below the tick numbers, so the caption does not run into them.
  painter.drawText(QRectF(plot.right() - 15 * h, plot.bottom() + 2 * gap + h, 15 * h, h),
                   Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("x [%1]").arg(Unit(AirQuantity::HumidityRatio, ip)));

  // The lines, clipped to the plot, then their labels on white backings.
  painter.save();
  // Widened by a line's width, so that a stroke running along the edge is not cut to half its
  // thickness.
  painter.setClipRect(plot.adjusted(-metrics.thin, -metrics.thin, metrics.thin, metrics.thin));
  for (const Curve& curve : CurvesOf(chart, grid, plot)) {
    if (curve.saturation) {
      painter.setPen(QPen(kSaturationColour, metrics.strong));
    } else if (curve.humidity) {
      painter.setPen(QPen(kHumidityColour, metrics.thin));
    } else {
      painter.setPen(QPen(kEnthalpyColour, metrics.thin, Qt::DashLine));
    }
    painter.drawPolyline(curve.points);
  }
  // Labels come after all the curves, so that their backings cover every line beneath them.
  for (const IxLabel& label : IxCurveLabels(chart, area, metrics)) {
    FillBacking(painter, label.box, metrics.backing);
    painter.setPen(label.colour);
    painter.drawText(label.box, Qt::AlignCenter, label.text);
  }
  painter.restore();

  // Drawn after the clip is lifted and over the ends of the grid lines and curves, which gives the
  // plot a clean edge.
  painter.setPen(QPen(Qt::black, metrics.thin));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(plot);
  painter.restore();
}

void PaintIxStates(QPainter& painter, const IxChart& chart, const QRectF& area,
                   const IxChartMetrics& metrics) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(metrics.font);
  const QFontMetricsF fontMetrics(metrics.font);
  const QRectF plot = IxPlotArea(area, metrics);
  const QRectF inside = plot.adjusted(metrics.thin, metrics.thin, -metrics.thin, -metrics.thin);
  const auto at = [&](const IxMarker& marker) {
    return IxPosition(chart, plot, marker.x, marker.t);
  };
  // Joins come first, so that the dots cover their ends.
  for (const auto& [from, to] : chart.joins) {
    painter.setPen(QPen(Qt::black, 1.5 * metrics.thin, Qt::DashLine));
    painter.drawLine(at(chart.markers.at(static_cast<std::size_t>(from))),
                     at(chart.markers.at(static_cast<std::size_t>(to))));
  }
  for (const IxMarker& marker : chart.markers) {
    const QPointF centre = at(marker);
    painter.setPen(QPen(Qt::black, metrics.thin));
    painter.setBrush(marker.colour);
    painter.drawEllipse(centre, metrics.marker, metrics.marker);
    // Past three quarters of the plot's width the name moves to the left of its dot: in a plot 400
    // wide starting at 50, that is beyond 350. Otherwise KeptInside could push the name back over
    // the dot.
    const bool leftSide = centre.x() > plot.center().x() + plot.width() / 4;
    // Measured from the dot's centre, so the radius is included: 4.5 + 3 = 7.5 with the default
    // sizes.
    const double offset = metrics.marker + metrics.gap;
    const QRectF box =
        KeptInside(BoxAt(centre + QPointF(leftSide ? -offset : offset, 0),
                         TextBox(fontMetrics, marker.name, metrics.gap * 2 / 3),
                         (leftSide ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter),
                   inside);
    FillBacking(painter, box, metrics.backing);
    painter.setPen(marker.colour.darker(140));
    painter.drawText(box, Qt::AlignCenter, marker.name);
  }
  painter.restore();
}

void PaintIxChart(QPainter& painter, const IxChart& chart, const QRectF& area,
                  const IxChartMetrics& metrics) {
  // Must come first: it fills the whole area with white and would wipe out the states.
  PaintIxBackground(painter, chart, area, metrics);
  PaintIxStates(painter, chart, area, metrics);
}

}  // namespace zarvik
