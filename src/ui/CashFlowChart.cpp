// The cash-flow chart widget.
#include "CashFlowChart.h"

#include <QPainter>

namespace zarvik {

// Keeps one picture and hands it to the shared painter on each paint event. The opaque attribute
// stops Qt from erasing the background first, so the painter has to cover the whole rectangle.
TCashFlowChart::TCashFlowChart(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setAccessibleName(QStringLiteral("Skumulowane zdyskontowane przepływy pieniężne"));
}

void TCashFlowChart::SetPicture(const CashFlowPicture& picture) {
  if (picture == picture_) return;
  picture_ = picture;
  update();
}

QSize TCashFlowChart::sizeHint() const { return {440, 290}; }
QSize TCashFlowChart::minimumSizeHint() const { return {360, 240}; }

void TCashFlowChart::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  PaintCashFlow(painter, QRectF(rect()), picture_, font(), ChartPixelsPerMillimetre(*this));
}

double ChartPixelsPerMillimetre(const QWidget& widget) {
  constexpr double kMillimetresPerInch = 25.4;
  // At 96 logical dots per inch this gives 96 / 25.4, about 3.78 pixels.
  return widget.logicalDpiX() / kMillimetresPerInch;
}

}  // namespace zarvik
