// The chart view hands its whole rectangle to the painter, in the widget's own font.
#include "ClimateChartView.h"

#include <QPainter>
#include <utility>

namespace zarvik {

ClimateChartView::ClimateChartView(Chart chart, QWidget* parent)
    : QWidget(parent), chart_(std::move(chart)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClimateChartView::SetChart(Chart chart) {
  chart_ = std::move(chart);
  update();
}

void ClimateChartView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setFont(font());
  const QRectF area(rect());
  if (const auto* bars = std::get_if<MonthlyEnergyChart>(&chart_)) {
    PaintMonthlyEnergy(painter, area, *bars);
  } else {
    PaintDurationCurve(painter, area, std::get<DurationCurveChart>(chart_));
  }
}

}  // namespace zarvik
