// The cash-flow chart: money ticks at a round step, whole years, the line and the payback mark.
#include "CashFlowPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "ChartLines.h"
#include "NumberText.h"
#include "QtText.h"

namespace zarvik {
namespace {

const QColor kGridColour(215, 215, 215);

// A label with a white backing beside a mark, below and right of it (a rising line leaves that
// side free), kept inside `bounds`.
void LabelBeside(QPainter& painter, QPointF mark, double gap, const QString& text,
                 const QRectF& bounds) {
  // The size comes from the painter's current font, so the caller has to set that font before this
  // call. The 4 added units leave 2 of white on each side of the text.
  const QFontMetricsF metrics(painter.font());
  QRectF box(QPointF(0, 0), QSizeF(metrics.horizontalAdvance(text) + 4, metrics.height()));
  box.moveTopLeft(mark + QPointF(gap, gap));
  // Each direction flips on its own. With a mark at x = 100, a gap of 10 and a box 80 wide, the
  // box spans 110 to 190; if the bounds end at 150, its right edge moves to 90 and it spans 10 to
  // 90.
  if (box.right() > bounds.right()) box.moveRight(mark.x() - gap);
  if (box.bottom() > bounds.bottom()) box.moveBottom(mark.y() - gap);
  painter.fillRect(box, Qt::white);
  painter.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

// Works from the numbers outwards: the money range gives the ticks, the widest tick text gives the
// left margin, and only then can the plot rectangle and the mapping `at` be fixed. Painting then
// goes from back to front, between a save and a restore that return the caller's pen, brush and
// font.
void PaintCashFlow(QPainter& painter, const QRectF& area, const CashFlowPicture& picture,
                   const QFont& font, double pixelsPerMillimetre) {
  const double mm = pixelsPerMillimetre;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(font);
  painter.fillRect(area, Qt::white);
  const QFontMetricsF metrics(font);
  const double line = metrics.height();
  const std::vector<double>& flows = picture.cumulative;

  // Both ends start at zero, so the zero line, on which the payback mark sits, is inside the range
  // even when all flows have one sign.
  double low = 0.0;
  double high = 0.0;
  for (const double v : flows) {
    if (!std::isfinite(v)) continue;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  double step = NiceStep(high - low, 8);
  // A range of zero width, as with no flows or only zeros, may give no usable step; the negated
  // comparison also catches NaN.
  if (!(step > 0) || !std::isfinite(step)) step = 1.0;
  // Rounds outwards to whole steps: with a step of 20000, flows from -50000 to 130000 give an axis
  // from -60000 to 140000. The minimum of one step above `low` keeps the division in `at` away
  // from zero.
  low = std::floor(low / step) * step;
  high = std::max(low + step, std::ceil(high / step) * step);
  const std::vector<double> moneyTicks = TickValues(low, high, step);
  const int decimals = DecimalsOfStep(step);
  double labelWidth = 0.0;
  for (const double v : moneyTicks) {
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(ShownFixed(v, decimals)));
  }
  const QRectF plot(QPointF(area.left() + labelWidth + 3 * mm, area.top() + 3.0 * line),
                    QPointF(area.right() - 3 * mm, area.bottom() - 2.4 * line - 1 * mm));
  // Entry 0 is year 0, so 11 entries span 10 years. Converting to int before subtracting gives -1
  // for an empty vector instead of a huge unsigned number, and the minimum of 1 keeps `at` from
  // dividing by zero.
  const int years = std::max(1, static_cast<int>(flows.size()) - 1);
  const auto at = [&](double year, double money) {
    return QPointF(plot.left() + plot.width() * year / years,
                   plot.bottom() - plot.height() * (money - low) / (high - low));
  };
  const double thin = std::max(1.0, 0.2 * mm);

  painter.setPen(Qt::black);
  painter.drawText(QRectF(area.left(), area.top(), area.width(), 1.4 * line), Qt::AlignCenter,
                   QStringLiteral("Skumulowane zdyskontowane przepływy pieniężne"));
  for (const double v : moneyTicks) {
    const double y = at(0, v).y();
    painter.setPen(QPen(v == 0.0 ? Qt::black : kGridColour, v == 0.0 ? 1.5 * thin : thin));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), y - line / 2, labelWidth + 1.5 * mm, line),
                     Qt::AlignRight | Qt::AlignVCenter, ShownFixed(v, decimals));
  }
  // Year labels have no decimals, so a step below 1 would print rounded, misleading years.
  const double yearStep = std::max(1.0, NiceStep(years, 10));
  for (const double year : TickValues(0, years, yearStep)) {
    const double x = at(year, low).x();
    painter.setPen(QPen(kGridColour, thin));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x - 4 * line, plot.bottom() + 0.2 * line, 8 * line, line),
                     Qt::AlignHCenter | Qt::AlignTop, ShownFixed(year, 0));
  }
  painter.drawText(QRectF(area.left() + 1 * mm, area.top() + 1.4 * line, plot.width(), line),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("[%1]").arg(picture.moneyUnit));
  painter.drawText(QRectF(plot.left(), plot.bottom() + 1.2 * line, plot.width(), line),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("rok"));

  if (flows.empty()) {
    painter.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, picture.emptyText);
  } else {
    QPolygonF points;
    for (std::size_t t = 0; t < flows.size(); ++t) {
      // A skipped value keeps its index, so later points stay at their own year and the line runs
      // straight across the gap.
      if (std::isfinite(flows[t])) points << at(static_cast<double>(t), flows[t]);
    }
    painter.setPen(QPen(kCashFlowLineColour, 3 * thin));
    painter.drawPolyline(points);
    painter.setBrush(kCashFlowLineColour);
    const double dot = std::max(2.0, 0.7 * mm);
    for (const QPointF& point : points) painter.drawEllipse(point, dot, dot);
    // A payback of 1.64 in a 10-year chart lies at 16.4 % of the plot width. NaN fails both
    // comparisons and draws no mark.
    if (picture.paybackYear && *picture.paybackYear >= 0 && *picture.paybackYear <= years) {
      const QPointF payback = at(*picture.paybackYear, 0.0);
      const double mark = std::max(5.0, 1.5 * mm);
      painter.setPen(QPen(kCashFlowPaybackColour.darker(120), 2 * thin));
      painter.setBrush(kCashFlowPaybackColour);
      painter.drawEllipse(payback, mark, mark);
      painter.setPen(Qt::black);
      LabelBeside(painter, payback, mark + 1 * mm, picture.paybackText, plot);
    }
  }
  painter.setPen(QPen(Qt::black, thin));
  // The brush still holds a fill colour from the dots or the mark; without clearing it, the frame
  // would be filled and cover the chart.
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(plot);
  painter.restore();
}

}  // namespace zarvik
