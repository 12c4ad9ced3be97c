// The i-x chart widget: the shared painter's background kept in a pixmap, the states drawn over it.
#include "MollierChart.h"

#include <QEvent>
#include <QPainter>

#include "Psychrometrics.h"

namespace zarvik {

MollierChart::MollierChart(QWidget* parent) : QWidget(parent) {
  // Qt does not clear the widget before a paint, so the pixmap copied in paintEvent has to cover
  // all of it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  chart_ = MakeIxChart(kStandardPressure, false, {});
}

QSize MollierChart::sizeHint() const { return {560, 560}; }
QSize MollierChart::minimumSizeHint() const { return {360, 320}; }

IxChartMetrics MollierChart::Metrics() const { return ScreenIxMetrics(font()); }

void MollierChart::SetContent(double pressure, bool ip, const QList<Marker>& markers,
                              const QList<QPair<int, int>>& joins) {
  std::vector<std::pair<int, int>> pairs;
  pairs.reserve(static_cast<std::size_t>(joins.size()));
  for (const auto& join : joins) pairs.emplace_back(join.first, join.second);
  IxChart chart =
      MakeIxChart(pressure, ip, std::vector<IxMarker>(markers.begin(), markers.end()), pairs);
  const bool sameBackground = chart.window == chart_.window && chart.ip == chart_.ip;
  const bool sameStates = chart.markers == chart_.markers && chart.joins == chart_.joins;
  if (sameBackground && sameStates) return;
  // States that move inside an unchanged window keep the pixmap and are only drawn again over it.
  if (!sameBackground) backgroundValid_ = false;
  chart_ = std::move(chart);
  // Read from chart_, since the local chart has been moved from by now.
  markers_ = QList<Marker>(chart_.markers.begin(), chart_.markers.end());
  update();
}

QPointF MollierChart::Position(const QRectF& area, double x, double t) const {
  return IxPosition(chart_, IxPlotArea(area, Metrics()), x, t);
}

void MollierChart::Draw(QPainter& painter, const QRectF& area) const {
  PaintIxChart(painter, chart_, area, Metrics());
}

QImage MollierChart::Render(const QSize& size, qreal devicePixelRatio) const {
  // The image is allocated in device pixels: 560 × 560 at a ratio of 2 gives 1120 × 1120. Setting
  // the ratio before the painter opens lets Draw work in logical units.
  QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(devicePixelRatio);
  image.fill(Qt::white);
  QPainter painter(&image);
  Draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

void MollierChart::changeEvent(QEvent* event) {
  // The metrics come from the font, so the kept background no longer fits; the base class then
  // schedules the repaint.
  if (event->type() == QEvent::FontChange) backgroundValid_ = false;
  QWidget::changeEvent(event);
}

void MollierChart::paintEvent(QPaintEvent* /*event*/) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = size() * ratio;
  const IxChartMetrics metrics = Metrics();
  const QRectF area{rect()};
  // Size and ratio are compared here, so a resize or a move to another screen needs no handler of
  // its own; the flag covers window, unit standard and font.
  if (!backgroundValid_ || background_.size() != pixels ||
      background_.devicePixelRatio() != ratio) {
    background_ = QPixmap(pixels);
    background_.setDevicePixelRatio(ratio);
    // This painter ends with the block, before the pixmap is copied to the widget.
    QPainter painter(&background_);
    PaintIxBackground(painter, chart_, area, metrics);
    backgroundValid_ = true;
    ++backgroundPaints_;
  }
  QPainter painter(this);
  painter.drawPixmap(QPointF(0, 0), background_);
  PaintIxStates(painter, chart_, area, metrics);
}

}  // namespace zarvik
