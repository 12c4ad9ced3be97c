// The i-x chart: its window follows the states, its lines come from the moist-air core library.
#include "MollierChart.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "AirUnits.h"
#include "ChartColours.h"
#include "ChartLines.h"
#include "NumberText.h"
#include "Psychrometrics.h"
#include "QtText.h"

namespace zarvik {
namespace {

constexpr double kPlotLeft = 52.0;
constexpr double kPlotTop = 30.0;
constexpr double kPlotRight = 18.0;
constexpr double kPlotBottom = 42.0;
constexpr int kFontPixels = 11;
constexpr double kMarkerRadius = 4.5;

const QColor kGridColour(225, 225, 225);
const QColor kEnthalpyColour(150, 150, 150);

QString Figure(double value, int decimals) {
  return QString::fromStdString(FormatFixed(value, kResultPrecision, decimals));
}

QString Unit(AirQuantity quantity, bool ip) { return ToQString(DisplayUnitName(quantity, ip)); }

// The values that are whole multiples of `step` from `low` to `high`.
QList<double> Ticks(double low, double high, double step) {
  QList<double> ticks;
  for (double v = std::ceil(low / step - 1e-9) * step;
       v <= high + step * 1e-9 && ticks.size() < 200; v += step) {
    ticks.append(std::abs(v) < step * 1e-9 ? 0.0 : v);
  }
  return ticks;
}

// A text with a white backing, so that it stays legible over the lines; kept inside `bounds`.
void BackedText(QPainter& painter, const QPointF& anchor, const QString& text, Qt::Alignment align,
                const QRectF& bounds) {
  const QFontMetricsF metrics(painter.font());
  QRectF box(QPointF(0, 0), metrics.size(Qt::TextSingleLine, text) + QSizeF(4, 0));
  box.moveCenter(anchor);
  if (align & Qt::AlignLeft) box.moveLeft(anchor.x());
  if (align & Qt::AlignRight) box.moveRight(anchor.x());
  if (align & Qt::AlignTop) box.moveTop(anchor.y());
  if (align & Qt::AlignBottom) box.moveBottom(anchor.y());
  box.moveLeft(std::max(bounds.left(), std::min(box.left(), bounds.right() - box.width())));
  box.moveTop(std::max(bounds.top(), std::min(box.top(), bounds.bottom() - box.height())));
  painter.fillRect(box, QColor(255, 255, 255, 210));
  painter.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

MollierChart::MollierChart(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetContent(kStandardPressure, false, {});
}

QSize MollierChart::sizeHint() const { return {560, 560}; }
QSize MollierChart::minimumSizeHint() const { return {360, 320}; }

void MollierChart::SetContent(double pressure, bool ip, const QList<Marker>& markers,
                              const QList<QPair<int, int>>& joins) {
  ip_ = ip;
  markers_.clear();
  for (const Marker& marker : markers) {
    if (std::isfinite(marker.x) && std::isfinite(marker.t)) markers_.append(marker);
  }
  joins_.clear();
  for (const auto& join : joins) {
    if (join.first >= 0 && join.second >= 0 && join.first < markers_.size() &&
        join.second < markers_.size())
      joins_.append(join);
  }
  const bool usablePressure =
      std::isfinite(pressure) && pressure >= kMinPressure && pressure <= kMaxPressure;
  std::vector<ChartPoint> states;
  states.reserve(static_cast<std::size_t>(markers_.size()));
  for (const Marker& marker : markers_) states.push_back({marker.x, marker.t});
  window_ = WindowAround(states, usablePressure ? pressure : kStandardPressure);
  update();
}

QRectF MollierChart::PlotArea(const QRectF& area) const {
  // Edges on pixel centres, so that the one-pixel frame stays sharp.
  return area.adjusted(kPlotLeft + 0.5, kPlotTop + 0.5, -kPlotRight - 0.5, -kPlotBottom - 0.5);
}

QPointF MollierChart::Position(const QRectF& area, double x, double t) const {
  const QRectF plot = PlotArea(area);
  return {plot.left() + plot.width() * x / window_.xMax,
          plot.bottom() - plot.height() * (t - window_.tMin) / (window_.tMax - window_.tMin)};
}

QImage MollierChart::Render(const QSize& size, qreal devicePixelRatio) const {
  QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(devicePixelRatio);
  image.fill(Qt::white);
  QPainter painter(&image);
  Draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

void MollierChart::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  Draw(painter, QRectF(rect()));
}

void MollierChart::Draw(QPainter& painter, const QRectF& area) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(area, Qt::white);
  QFont font = this->font();
  font.setPixelSize(kFontPixels);
  painter.setFont(font);
  const QRectF plot = PlotArea(area);
  const QRectF inside = plot.adjusted(1, 1, -1, -1);
  const auto at = [&](double x, double t) { return Position(area, x, t); };
  const auto polyline = [&](const std::vector<ChartPoint>& line) {
    QPolygonF points;
    for (const ChartPoint& point : line) points << at(point.x, point.t);
    return points;
  };

  // Title: the chart's name and its pressure.
  painter.setPen(Qt::black);
  const double pressure = ToDisplayUnit(AirQuantity::Pressure, window_.pressure, ip_);
  painter.drawText(QRectF(area.left(), area.top() + 4, area.width(), kPlotTop - 8),
                   Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("Wykres i-x powietrza wilgotnego, p = %1 %2")
                       .arg(Figure(pressure, DisplayDecimals(AirQuantity::Pressure, ip_)),
                            Unit(AirQuantity::Pressure, ip_)));

  // Grid: isotherms across, lines of constant humidity ratio up, labelled outside the plot.
  const double tLow = ToDisplayUnit(AirQuantity::Temperature, window_.tMin, ip_);
  const double tHigh = ToDisplayUnit(AirQuantity::Temperature, window_.tMax, ip_);
  const double tStep = NiceStep(tHigh - tLow, 10);
  const double xHigh = ToDisplayUnit(AirQuantity::HumidityRatio, window_.xMax * 1000.0, ip_);
  const double xStep = NiceStep(xHigh, 8);
  painter.setPen(QPen(kGridColour, 1.0));
  for (const double v : Ticks(tLow, tHigh, tStep)) {
    const double y = at(0.0, FromDisplayUnit(AirQuantity::Temperature, v, ip_)).y();
    painter.setPen(QPen(kGridColour, 1.0));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), y - 8, kPlotLeft - 6, 16),
                     Qt::AlignRight | Qt::AlignVCenter, Figure(v, DecimalsOfStep(tStep)));
  }
  for (const double v : Ticks(0.0, xHigh, xStep)) {
    const double x = at(FromDisplayUnit(AirQuantity::HumidityRatio, v, ip_) / 1000.0, 0.0).x();
    painter.setPen(QPen(kGridColour, 1.0));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x - 30, plot.bottom() + 3, 60, 16), Qt::AlignHCenter | Qt::AlignTop,
                     Figure(v, DecimalsOfStep(xStep)));
  }
  painter.drawText(QRectF(area.left() + 2, plot.top() - 16, kPlotLeft + 40, 14),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("t [%1]").arg(Unit(AirQuantity::Temperature, ip_)));
  painter.drawText(QRectF(plot.right() - 160, plot.bottom() + 20, 160, 16),
                   Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("x [%1]").arg(Unit(AirQuantity::HumidityRatio, ip_)));

  // Lines of constant enthalpy, labelled where they meet saturation or leave the plot.
  painter.save();
  painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
  const double hLow = ToDisplayUnit(AirQuantity::Enthalpy, Enthalpy(window_.tMin, 0.0), ip_);
  const double hHigh =
      ToDisplayUnit(AirQuantity::Enthalpy, Enthalpy(window_.tMax, window_.xMax), ip_);
  const double hStep = NiceStep(hHigh - hLow, 14);
  QList<QPair<QPointF, QString>> enthalpyLabels;
  for (const double v : Ticks(hLow, hHigh, hStep)) {
    const auto line = EnthalpyLine(FromDisplayUnit(AirQuantity::Enthalpy, v, ip_), window_);
    if (line.size() < 2) continue;
    painter.setPen(QPen(kEnthalpyColour, 1.0, Qt::DashLine));
    painter.drawPolyline(polyline(line));
    enthalpyLabels.append({at(line.back().x, line.back().t), Figure(v, DecimalsOfStep(hStep))});
  }

  // Lines of constant relative humidity every 10 %; saturation drawn strong.
  QList<QPair<QPointF, QString>> humidityLabels;
  for (int rh = 10; rh <= 100; rh += 10) {
    const auto line = RelativeHumidityLine(rh, window_);
    if (line.size() < 2) continue;
    painter.setPen(rh == 100 ? QPen(kSaturationColour, 2.0) : QPen(kHumidityColour, 1.0));
    painter.drawPolyline(polyline(line));
    humidityLabels.append({at(line.back().x, line.back().t), QStringLiteral("%1 %").arg(rh)});
  }
  painter.setPen(kEnthalpyColour.darker(130));
  for (const auto& [point, text] : enthalpyLabels) {
    BackedText(painter, point + QPointF(3, 3), text, Qt::AlignLeft | Qt::AlignTop, inside);
  }
  painter.setPen(kSaturationColour);
  for (const auto& [point, text] : humidityLabels) {
    const bool atTop = point.y() <= plot.top() + 1.0;
    BackedText(painter, point + (atTop ? QPointF(0, 2) : QPointF(-2, -2)), text,
               atTop ? Qt::AlignTop | Qt::AlignHCenter : Qt::AlignRight | Qt::AlignBottom, inside);
  }
  painter.setPen(kEnthalpyColour.darker(130));
  const QString enthalpyCaption =
      ip_ ? QStringLiteral("i [%1], zero w 0 °C").arg(Unit(AirQuantity::Enthalpy, ip_))
          : QStringLiteral("i [%1]").arg(Unit(AirQuantity::Enthalpy, ip_));
  BackedText(painter, plot.bottomRight() + QPointF(-4, -4), enthalpyCaption,
             Qt::AlignRight | Qt::AlignBottom, inside);
  painter.restore();

  // The frame of the plot.
  painter.setPen(QPen(Qt::black, 1.0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(plot);

  // The states, joined where a process leads from one to the other.
  for (const auto& [from, to] : joins_) {
    painter.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
    painter.drawLine(at(markers_[from].x, markers_[from].t), at(markers_[to].x, markers_[to].t));
  }
  for (const Marker& marker : markers_) {
    const QPointF centre = at(marker.x, marker.t);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(marker.colour);
    painter.drawEllipse(centre, kMarkerRadius, kMarkerRadius);
    painter.setPen(marker.colour.darker(140));
    const bool leftSide = centre.x() > plot.center().x() + plot.width() / 4;
    BackedText(painter, centre + QPointF(leftSide ? -8 : 8, 0), marker.name,
               (leftSide ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, inside);
  }
  painter.restore();
}

}  // namespace zarvik
