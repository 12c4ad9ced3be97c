// The i-x (Mollier) chart of moist air, painted with QPainter from the moist-air core functions.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include "ChartLines.h"

namespace zarvik {

// Humidity ratio across, dry-bulb temperature up; lines of constant relative humidity every 10 %
// with the saturation line, lines of constant enthalpy, labelled axes in the ISO or IP units,
// and named air states.
class MollierChart : public QWidget {
  Q_OBJECT
 public:
  struct Marker {
    QString name;
    double x = 0.0;  // kg/kg
    double t = 0.0;  // °C
    QColor colour;
  };

  explicit MollierChart(QWidget* parent = nullptr);

  // What the chart shows: the pressure in Pa, the unit standard, the states and the pairs of
  // states joined by a dashed line (indices into `markers`). The window of the chart follows
  // the states. Repaints.
  void SetContent(double pressure, bool ip, const QList<Marker>& markers,
                  const QList<QPair<int, int>>& joins = {});

  // Paints the whole chart into `area`.
  void Draw(QPainter& painter, const QRectF& area) const;
  // The chart drawn into an image of `size` logical pixels at `devicePixelRatio`.
  [[nodiscard]] QImage Render(const QSize& size, qreal devicePixelRatio = 1.0) const;
  // Where the point (x, t) lies when the chart is drawn into `area`.
  [[nodiscard]] QPointF Position(const QRectF& area, double x, double t) const;
  // The part of the chart shown, in kg/kg and °C.
  [[nodiscard]] const ChartWindow& Window() const { return window_; }
  [[nodiscard]] const QList<Marker>& Markers() const { return markers_; }
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  [[nodiscard]] QRectF PlotArea(const QRectF& area) const;

  ChartWindow window_;
  bool ip_ = false;
  QList<Marker> markers_;
  QList<QPair<int, int>> joins_;
};

}  // namespace zarvik
