// The i-x (Mollier) chart of moist air, painted with QPainter: one painter for the dialog's
// widget, its PNG and SVG exports and the report.
#pragma once

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <utility>
#include <vector>

#include "ChartLines.h"

class QPainter;

namespace zarvik {

// A named air state on the chart.
struct IxMarker {
  QString name;
  double x = 0.0;  // kg/kg
  double t = 0.0;  // °C
  QColor colour;

  bool operator==(const IxMarker&) const = default;
};

// What one chart shows: its window (which follows the states), the unit standard, the states and
// the pairs of states joined by a dashed line (indices into `markers`).
struct IxChart {
  ChartWindow window;
  bool ip = false;
  std::vector<IxMarker> markers;
  std::vector<std::pair<int, int>> joins;
};

// The chart of the given states at `pressure` (Pa; the standard pressure when it is unusable):
// states that are not finite and joins that name no state are left out.
IxChart MakeIxChart(double pressure, bool ip, const std::vector<IxMarker>& markers,
                    const std::vector<std::pair<int, int>>& joins = {});

// The sizes of one drawing in the painter's units: the dialog's pixels or the report's dots.
struct IxChartMetrics {
  QFont font;           // with its pixel size set
  QMarginsF margins;    // from the area's edges to the plot's frame
  double thin = 1.0;    // grid, curves, frame
  double strong = 2.0;  // the saturation line
  double marker = 4.5;  // radius of a state's dot
  double gap = 3.0;     // between a text and what it labels
  int backing = 210;    // opacity of the white behind a label inside the plot
};
// The dialog's look: 11 pixels of `font`, sizes in logical pixels.
IxChartMetrics ScreenIxMetrics(const QFont& font);
// The report's look: Liberation Sans of 8 points, sizes in millimetres at `dotsPerMillimetre`.
IxChartMetrics PageIxMetrics(double dotsPerMillimetre);

// The frame of the plot inside `area`.
QRectF IxPlotArea(const QRectF& area, const IxChartMetrics& metrics);
// Where the point (x kg/kg, t °C) of `chart` lies in `plot`.
QPointF IxPosition(const IxChart& chart, const QRectF& plot, double x, double t);

// A text placed on the plot: the lines' labels and the enthalpy caption.
struct IxLabel {
  QRectF box;
  QString text;
  QColor colour;
  QPointF anchor;  // the end of the labelled line (the plot's corner for the caption)
};
// The labels of the lines inside the plot of `area`, placed so that no two overlap: each tries a
// few places beside the end of its line, and one that finds none there is left out. The enthalpy
// caption comes first, then the relative humidities from saturation down, then the enthalpies.
std::vector<IxLabel> IxCurveLabels(const IxChart& chart, const QRectF& area,
                                   const IxChartMetrics& metrics);

// What stays while the states move: white ground, title, grid, ticks, axis captions, the lines
// with their labels and the frame. Depends on the window, the standard, the metrics and `area`.
void PaintIxBackground(QPainter& painter, const IxChart& chart, const QRectF& area,
                       const IxChartMetrics& metrics);
// The states, their joins and their names, over the background.
void PaintIxStates(QPainter& painter, const IxChart& chart, const QRectF& area,
                   const IxChartMetrics& metrics);
// Both of them.
void PaintIxChart(QPainter& painter, const IxChart& chart, const QRectF& area,
                  const IxChartMetrics& metrics);

}  // namespace zarvik
