// The climate year's charts drawn with QPainter alone: axes with rounded ticks from the moist-air
// core's step rule, numbers from the one formatter, sizes from the painter's font.
#include "ClimateCharts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>

#include "ChartLines.h"
#include "NumberText.h"
#include "QtText.h"

namespace zarvik {
namespace {

// Turns monthly energy totals and hourly outdoor temperatures into two finished charts. Both
// painters take the same path: find the extremes, round them to an axis, format its tick labels,
// lay out the frame, then draw. The order is fixed, because the width of the widest label sets the
// plot's left edge and the mapping from values to positions needs the finished plot. Later drawing
// covers earlier drawing, so grounds and bands come first and the black frame follows the data.
// The painter is the only state the helpers share; each chart saves it on entry and restores it at
// the end.
const QColor kGridColour(215, 215, 215);
const QColor kCurveColour(40, 40, 40);

const std::array<QString, 12> kMonths{
    QStringLiteral("I"),  QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV"),
    QStringLiteral("V"),  QStringLiteral("VI"), QStringLiteral("VII"), QStringLiteral("VIII"),
    QStringLiteral("IX"), QStringLiteral("X"),  QStringLiteral("XI"),  QStringLiteral("XII")};

// NaN and infinities become zero, so one bad month can neither stretch the axis nor give a bar an
// undefined position.
double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

// A value axis from `low` to `high` widened to whole steps of about `parts` parts.
struct Axis {
  double low = 0.0;
  double high = 1.0;
  double step = 1.0;
};

Axis RoundAxis(double low, double high, int parts) {
  // Written as a negation so that NaN is caught as well as an empty range. Equal ends, such as 0
  // and 0, become 0 to 1.
  if (!(high > low)) high = low + 1.0;
  Axis axis;
  axis.step = NiceStep(high - low, parts);
  axis.low = std::floor(low / axis.step + 1e-9) * axis.step;
  // At least one step separates the ends, because the charts divide by axis.high - axis.low.
  axis.high = std::max(axis.low + axis.step, std::ceil(high / axis.step - 1e-9) * axis.step);
  return axis;
}

// The energy unit that keeps the axis' numbers short, and its divisor from kWh.
struct EnergyUnit {
  QString name;
  double divisor = 1.0;
};

// A larger unit starts only where its numbers reach 10: 9 999 kWh stays in kWh, while 10 000 kWh
// becomes 10 MWh. Below the GWh threshold the numbers therefore stay under 10 000.
EnergyUnit EnergyUnitFor(double largest) {
  if (largest >= 1e7) return {QStringLiteral("GWh"), 1e6};
  if (largest >= 1e4) return {QStringLiteral("MWh"), 1e3};
  return {QStringLiteral("kWh"), 1.0};
}

// The frame of a chart: title on top, a legend line at the bottom, the plot between, left of it
// the widest tick label.
struct Frame {
  QRectF plot;
  QRectF title;
  QRectF legend;
  double line = 10.0;  // the font's line height
};

// All distances are multiples of the line height, so the layout follows the font. With a line
// height of 10 and an area from 0 to 200 downwards, the title takes 2 to 14, the legend 186 to 198
// and the plot 33 to 171.
Frame LayOut(const QFontMetricsF& metrics, const QRectF& area, const QStringList& tickTexts) {
  Frame frame;
  frame.line = metrics.height();
  double labels = 0.0;
  for (const QString& text : tickTexts) labels = std::max(labels, metrics.horizontalAdvance(text));
  const double left = area.left() + labels + frame.line * 0.8;
  frame.title = QRectF(area.left(), area.top() + frame.line * 0.2, area.width(), frame.line * 1.2);
  frame.legend =
      QRectF(area.left(), area.bottom() - frame.line * 1.4, area.width(), frame.line * 1.2);
  const double top = frame.title.bottom() + frame.line * 1.9;   // room for the unit
  const double bottom = frame.legend.top() - frame.line * 1.5;  // room for the tick labels
  const double right = area.right() - frame.line * 0.8;
  // An area too small for the texts still gives a plot one unit wide and high, never an inverted
  // one, though it may then reach beyond the area.
  frame.plot =
      QRectF(QPointF(left, top), QPointF(std::max(left + 1.0, right), std::max(top + 1.0, bottom)));
  return frame;
}

// A legend line: coloured squares with their texts, centred in `box`.
void PaintLegend(QPainter& painter, const QRectF& box,
                 const std::vector<std::pair<QColor, QString>>& entries) {
  // Each entry takes two line heights besides its text: 0.7 for the square, 0.3 before the text
  // and 1.0 as the gap to the next entry. The last gap is taken off again. These shares must match
  // the steps of x in the drawing loop, or the line is no longer centred.
  const auto widthOf = [&entries](const QFontMetricsF& metrics) {
    double width = 0.0;
    for (const auto& entry : entries)
      width += metrics.height() * 2.0 + metrics.horizontalAdvance(entry.second);
    return width - metrics.height();
  };
  // A line too long for the box is set in a smaller font (down to 60 %) rather than cut at
  // both ends.
  painter.save();
  QFont font = painter.font();
  const double natural = widthOf(QFontMetricsF(font));
  if (natural > box.width() && natural > 0.0) {
    constexpr double kSmallest = 0.6;
    // A line of 500 in a box of 400 is scaled by 0.8. One of 1000 would need 0.4 but stops at 0.6
    // and still overruns.
    const double scale = std::max(kSmallest, box.width() / natural);
    // A QFont holds its size either in pixels or in points, and pixelSize() is -1 for one set in
    // points, so the size is scaled in the unit it was given in.
    if (font.pixelSize() > 0) {
      font.setPixelSize(std::max(1, static_cast<int>(std::floor(font.pixelSize() * scale))));
    } else {
      font.setPointSizeF(font.pointSizeF() * scale);
    }
    painter.setFont(font);
  }
  // Measured again after the font may have shrunk; the earlier width no longer applies.
  const QFontMetricsF metrics(painter.font());
  const double mark = metrics.height() * 0.7;
  const double gap = metrics.height() * 1.0;
  const double width = widthOf(metrics);
  // A line still too wide starts at the left edge of the box, so the first entries stay readable.
  double x = std::max(box.left(), box.center().x() - width / 2);
  for (const auto& [colour, text] : entries) {
    const QRectF square(x, box.center().y() - mark / 2, mark, mark);
    painter.fillRect(square, colour);
    painter.setPen(QPen(colour.darker(140), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(square);
    x += mark + metrics.height() * 0.3;
    const double advance = metrics.horizontalAdvance(text);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x, box.top(), advance + 2, box.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
    x += advance + gap;
  }
  painter.restore();
}

// Horizontal grid lines and their labels for the value axis.
void PaintValueAxis(QPainter& painter, const Frame& frame, const Axis& axis,
                    const std::function<double(double)>& yOf, int decimals) {
  for (const double v : TickValues(axis.low, axis.high, axis.step)) {
    const double y = yOf(v);
    // Zero stands out in black as the base of the bars. A pen of width 0 is cosmetic: one pixel
    // wide whatever the painter's scale.
    painter.setPen(QPen(v == 0.0 ? Qt::black : kGridColour, 0));
    painter.drawLine(QPointF(frame.plot.left(), y), QPointF(frame.plot.right(), y));
    painter.setPen(Qt::black);
    painter.drawText(
        QRectF(0, y - frame.line, frame.plot.left() - frame.line * 0.4, 2 * frame.line),
        Qt::AlignRight | Qt::AlignVCenter, ShownFixed(v, decimals));
  }
}

// Must be given the same axis and decimals as PaintValueAxis, since LayOut reserves the label
// column from these texts.
QStringList TickTexts(const Axis& axis, int decimals) {
  QStringList texts;
  for (const double v : TickValues(axis.low, axis.high, axis.step))
    texts << ShownFixed(v, decimals);
  return texts;
}

// The bold font is confined to the inner save and restore, because the drawing that follows uses
// the painter's own font. The unit goes into the strip that LayOut leaves between title and plot.
void PaintTitleAndUnit(QPainter& painter, const Frame& frame, const QString& title,
                       const QString& unit) {
  QFont bold = painter.font();
  bold.setBold(true);
  painter.save();
  painter.setFont(bold);
  painter.setPen(Qt::black);
  painter.drawText(frame.title, Qt::AlignCenter, title);
  painter.restore();
  painter.setPen(Qt::black);
  painter.drawText(
      QRectF(frame.title.left() + frame.line * 0.2, frame.title.bottom() + frame.line * 0.1,
             frame.plot.width(), frame.line * 1.2),
      Qt::AlignLeft | Qt::AlignVCenter, unit);
}

void PaintNote(QPainter& painter, const QRectF& plot, const QString& note) {
  painter.setPen(Qt::darkGray);
  painter.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, note);
}

}  // namespace

void PaintMonthlyEnergy(QPainter& painter, const QRectF& area, const MonthlyEnergyChart& data) {
  painter.save();
  painter.fillRect(area, Qt::white);
  // Both extremes start at zero, so the axis contains the base of the bars even when all values
  // have the same sign.
  double low = 0.0;
  double high = 0.0;
  bool any = false;
  for (std::size_t m = 0; m < 12; ++m) {
    for (const double v : {Finite(data.heatKwh.at(m)), Finite(data.coldKwh.at(m))}) {
      low = std::min(low, v);
      high = std::max(high, v);
      any = any || v != 0.0;
    }
  }
  const EnergyUnit unit = EnergyUnitFor(std::max(std::abs(low), std::abs(high)));
  // The values are divided before rounding, so the steps are round in the shown unit: a peak of 12
  // 000 kWh is rounded as 12 MWh. With no energy at all the axis runs from 0 to 1 and the note is
  // shown.
  const Axis axis = RoundAxis(low / unit.divisor, high / unit.divisor, 5);
  const int decimals = DecimalsOfStep(axis.step);
  const Frame frame = LayOut(QFontMetricsF(painter.font()), area, TickTexts(axis, decimals));
  const QRectF& plot = frame.plot;
  // Painter coordinates grow downwards, hence the subtraction from the bottom. It takes values in
  // the axis' unit, not kWh: on an axis from 0 to 15, the value 12 lies at 80 % of the height.
  const auto yOf = [&](double v) {
    return plot.bottom() - plot.height() * (v - axis.low) / (axis.high - axis.low);
  };

  PaintTitleAndUnit(painter, frame, QStringLiteral("Energia odzyskana w miesiącach"),
                    QStringLiteral("[%1]").arg(unit.name));
  PaintValueAxis(painter, frame, axis, yOf, decimals);
  const double slot = plot.width() / 12.0;
  // Two bars of 0.34 after a margin of 0.14 fill the month's slot up to 0.82; the rest separates
  // it from the next month.
  const double bar = slot * 0.34;
  for (std::size_t m = 0; m < 12; ++m) {
    const double x = plot.left() + slot * static_cast<double>(m);
    const auto drawBar = [&](double left, double kwh, const QColor& colour) {
      const double v = Finite(kwh) / unit.divisor;
      if (v == 0.0) return;
      // A negative value puts its end below the zero line and turns the rectangle upside down;
      // normalized() gives it a positive height again.
      const QRectF rect = QRectF(QPointF(left, yOf(v)), QPointF(left + bar, yOf(0.0))).normalized();
      painter.fillRect(rect, colour);
    };
    drawBar(x + slot * 0.14, data.heatKwh.at(m), kHeatColour);
    drawBar(x + slot * 0.14 + bar, data.coldKwh.at(m), kColdColour);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x, plot.bottom() + frame.line * 0.2, slot, frame.line * 1.2),
                     Qt::AlignHCenter | Qt::AlignTop, kMonths.at(m));
  }
  if (!any) PaintNote(painter, plot, QStringLiteral("Brak odzyskanej energii"));
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(plot);
  PaintLegend(painter, frame.legend,
              {{kHeatColour, QStringLiteral("ciepło")}, {kColdColour, QStringLiteral("chłód")}});
  painter.restore();
}

// Heating is tested first, and frost only within it, so no hour is counted twice in the other
// ranges. With limits of 20, 26 and -5 °C, hours at -8, 10, 22 and 30 °C give one cooling, one
// bypass and two heating hours, one of them frost. An hour exactly at a limit, or beyond an absent
// one, is bypass. Skipping non-finite values keeps the total equal to the number of hours the
// curve draws.
DurationRanges CountRanges(const DurationCurveChart& data) {
  DurationRanges ranges;
  for (const double t : data.temperatures) {
    if (!std::isfinite(t)) continue;
    if (data.heatingBelow && t < *data.heatingBelow) {
      ++ranges.heating;
      if (data.frostBelow && t < *data.frostBelow) ++ranges.frost;
    } else if (data.coolingAbove && t > *data.coolingAbove) {
      ++ranges.cooling;
    } else {
      ++ranges.bypass;
    }
  }
  return ranges;
}

void PaintDurationCurve(QPainter& painter, const QRectF& area, const DurationCurveChart& data) {
  painter.save();
  painter.fillRect(area, Qt::white);
  std::vector<double> hours;
  hours.reserve(data.temperatures.size());
  for (const double t : data.temperatures) {
    if (std::isfinite(t)) hours.push_back(t);
  }
  // Descending order is what lets the bands be drawn from counts alone: the ranges of CountRanges
  // then lie side by side as cooling, bypass, heating and frost.
  std::sort(hours.begin(), hours.end(), std::greater<>());
  const DurationRanges ranges = CountRanges(data);

  double low = hours.empty() ? 0.0 : hours.back();
  double high = hours.empty() ? 30.0 : hours.front();
  // The frost limit is not needed here: its line is drawn only when some hour is colder, so the
  // axis already reaches below it.
  for (const std::optional<double>& limit : {data.heatingBelow, data.coolingAbove}) {
    if (limit && std::isfinite(*limit)) {
      low = std::min(low, *limit);
      high = std::max(high, *limit);
    }
  }
  const Axis axis = RoundAxis(low, high, 6);
  const int decimals = DecimalsOfStep(axis.step);
  const Frame frame = LayOut(QFontMetricsF(painter.font()), area, TickTexts(axis, decimals));
  const QRectF& plot = frame.plot;
  // At least 1, so that xOf does not divide by zero when there are no hours.
  const double count = std::max<double>(1.0, static_cast<double>(hours.size()));
  const auto xOf = [&](double hour) { return plot.left() + plot.width() * hour / count; };
  const auto yOf = [&](double t) {
    return plot.bottom() - plot.height() * (t - axis.low) / (axis.high - axis.low);
  };

  PaintTitleAndUnit(painter, frame, QStringLiteral("Uporządkowany wykres temperatury zewnętrznej"),
                    QStringLiteral("t zew [°C]"));
  // The ranges as bands of the hours they hold: the warmest hours stand on the left.
  const auto band = [&](double from, double to, const QColor& colour) {
    if (to > from)
      painter.fillRect(QRectF(QPointF(xOf(from), plot.top()), QPointF(xOf(to), plot.bottom())),
                       colour);
  };
  // Running sums of the counts give the band edges. One cooling, one bypass and two heating hours,
  // one with frost, give bands from 0 to 1, 1 to 2, 2 to 3 and 3 to 4.
  const double cooling = ranges.cooling;
  const double bypass = cooling + ranges.bypass;
  const double heating = bypass + ranges.heating;
  // The bands are opaque and must be filled before the grid, the limits and the curve.
  band(0, cooling, kCoolingBand);
  band(cooling, bypass, kBypassBand);
  band(bypass, heating - ranges.frost, kHeatingBand);
  band(heating - ranges.frost, heating, kFrostBand);
  PaintValueAxis(painter, frame, axis, yOf, decimals);

  // Only the step is used. The ticks stop at the real number of hours, where the curve ends,
  // rather than at the rounded end of this axis.
  const Axis hourAxis = RoundAxis(0.0, count, 6);
  for (const double h : TickValues(0.0, count, hourAxis.step)) {
    const double x = xOf(h);
    painter.setPen(QPen(kGridColour, 0));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x - frame.line * 3, plot.bottom() + frame.line * 0.2, frame.line * 6,
                            frame.line * 1.2),
                     Qt::AlignHCenter | Qt::AlignTop, ShownFixed(h, 0));
  }
  painter.drawText(
      QRectF(plot.left(), frame.title.bottom() + frame.line * 0.1, plot.width(), frame.line * 1.2),
      Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("godziny pracy [h]"));

  // The limits as dashed lines, named at the right end: above the line, or below it where
  // another limit's line would cross the name.
  std::vector<double> lines;
  // The heights of all the limits to be drawn are gathered first, so that each name can also avoid
  // lines drawn after it. The condition on frost must match the one that draws its line.
  for (const std::optional<double>& value :
       {data.coolingAbove, data.heatingBelow,
        ranges.frost > 0 ? data.frostBelow : std::optional<double>()}) {
    if (value && std::isfinite(*value)) lines.push_back(yOf(*value));
  }
  const auto limit = [&](const std::optional<double>& value, const QString& name,
                         const QColor& colour) {
    if (!value || !std::isfinite(*value)) return;
    const double y = yOf(*value);
    painter.setPen(QPen(colour, std::max(1.0, frame.line * 0.1), Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    const auto crossed = [&lines, y](double top, double bottom) {
      return std::any_of(lines.begin(), lines.end(), [&](double other) {
        // Leaves out the limit's own line, and with it another limit at the very same height.
        return other != y && other >= top && other <= bottom;
      });
    };
    // The name moves below only if that side is free; with lines on both sides it stays above. At
    // a line height of 10 and lines at 95 and 100, the name of the line at 100 goes below and that
    // of the line at 95 stays above.
    const bool below = crossed(y - frame.line * 1.1, y) && !crossed(y, y + frame.line * 1.1);
    painter.setPen(colour.darker(130));
    painter.drawText(
        QRectF(plot.left() + frame.line * 0.3, below ? y + frame.line * 0.1 : y - frame.line * 1.1,
               plot.width() - frame.line * 0.6, frame.line),
        Qt::AlignRight | (below ? Qt::AlignTop : Qt::AlignBottom),
        QStringLiteral("%1 %2 °C").arg(name, ShownFixed(*value, 1)));
  };
  limit(data.coolingAbove, QStringLiteral("T wew lato"), kColdColour);
  limit(data.heatingBelow, QStringLiteral("t zad"), kHeatColour);
  if (ranges.frost > 0) limit(data.frostBelow, QStringLiteral("próg szronienia"), Qt::darkMagenta);

  if (hours.empty()) {
    PaintNote(painter, plot, QStringLiteral("Brak godzin pracy"));
  } else {
    // One point per pixel column is all a sorted curve can show.
    const std::size_t n = hours.size();
    const auto columns = static_cast<std::size_t>(std::max(2.0, std::ceil(plot.width())));
    QPolygonF curve;
    // Enough for either branch: two points for each hour, or one for each column and a closing
    // one.
    const std::size_t points = std::min(n, columns) * 2 + 2;
    curve.reserve(static_cast<qsizetype>(points));
    // With few hours each becomes a flat step one hour wide, so a single hour still spans the
    // plot.
    if (n <= columns) {
      for (std::size_t i = 0; i < n; ++i) {
        const auto h = static_cast<double>(i);
        curve << QPointF(xOf(h), yOf(hours[i])) << QPointF(xOf(h + 1.0), yOf(hours[i]));
      }
    } else {
      for (std::size_t c = 0; c <= columns; ++c) {
        // Multiplying before dividing spreads the columns evenly: with 8 760 hours on 800 columns,
        // column 400 reads hour 4 380. The last column would read one past the end and is held at
        // n - 1.
        const std::size_t i = std::min(n - 1, c * n / columns);
        curve << QPointF(xOf(static_cast<double>(c * n) / static_cast<double>(columns)),
                         yOf(hours[i]));
      }
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kCurveColour, std::max(1.0, frame.line * 0.15)));
    painter.drawPolyline(curve);
  }
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(plot);

  // Frost hours are taken out of the heating entry, so the entries add up to the hours drawn.
  std::vector<std::pair<QColor, QString>> legend{
      {kCoolingBand, QStringLiteral("chłodzenie %1 h").arg(ranges.cooling)},
      {kBypassBand, QStringLiteral("bypass %1 h").arg(ranges.bypass)},
      {kHeatingBand, QStringLiteral("grzanie %1 h").arg(ranges.heating - ranges.frost)}};
  if (ranges.frost > 0)
    legend.emplace_back(
        kFrostBand, QStringLiteral("grzanie z ochroną przed szronieniem %1 h").arg(ranges.frost));
  PaintLegend(painter, frame.legend, legend);
  painter.restore();
}

}  // namespace zarvik
