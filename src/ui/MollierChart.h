// The i-x (Mollier) chart of moist air as a widget, painted by the shared i-x chart painter.
#pragma once

#include <QImage>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QWidget>

#include "IxChartPainter.h"

namespace zarvik {

// Humidity ratio across, dry-bulb temperature up; lines of constant relative humidity every 10 %
// with the saturation line, lines of constant enthalpy, labelled axes in the ISO or IP units,
// and named air states. What does not move with the states (grid, lines, labels) is painted once
// into a pixmap kept for the widget's size, pixel ratio, font, window and unit standard; each
// repaint copies it and draws the states over it.
class MollierChart : public QWidget {
  Q_OBJECT
 public:
  using Marker = IxMarker;

  explicit MollierChart(QWidget* parent = nullptr);

  // What the chart shows: the pressure in Pa, the unit standard, the states and the pairs of
  // states joined by a dashed line (indices into `markers`). The window of the chart follows
  // the states. Repaints when anything changed.
  void SetContent(double pressure, bool ip, const QList<Marker>& markers,
                  const QList<QPair<int, int>>& joins = {});

  // Paints the whole chart into `area`.
  void Draw(QPainter& painter, const QRectF& area) const;
  // The chart drawn into an image of `size` logical pixels at `devicePixelRatio`.
  [[nodiscard]] QImage Render(const QSize& size, qreal devicePixelRatio = 1.0) const;
  // Where the point (x, t) lies when the chart is drawn into `area`.
  [[nodiscard]] QPointF Position(const QRectF& area, double x, double t) const;
  // The part of the chart shown, in kg/kg and °C.
  [[nodiscard]] const ChartWindow& Window() const { return chart_.window; }
  [[nodiscard]] const QList<Marker>& Markers() const { return markers_; }
  [[nodiscard]] const IxChart& Content() const { return chart_; }
  // How often the background was painted into its pixmap since the widget was made.
  [[nodiscard]] int BackgroundPaints() const { return backgroundPaints_; }
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  [[nodiscard]] IxChartMetrics Metrics() const;

  IxChart chart_;
  QList<Marker> markers_;
  QPixmap background_;
  bool backgroundValid_ = false;
  int backgroundPaints_ = 0;
};

}  // namespace zarvik
