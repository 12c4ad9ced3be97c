// A widget that shows one of the climate year's charts, painted by the shared chart painters.
#pragma once

#include <QWidget>
#include <variant>

#include "ClimateCharts.h"

namespace zarvik {

class ClimateChartView : public QWidget {
  Q_OBJECT
 public:
  using Chart = std::variant<MonthlyEnergyChart, DurationCurveChart>;

  explicit ClimateChartView(Chart chart, QWidget* parent = nullptr);

  void SetChart(Chart chart);
  [[nodiscard]] const Chart& Shown() const { return chart_; }

  [[nodiscard]] QSize sizeHint() const override { return {400, 160}; }
  [[nodiscard]] QSize minimumSizeHint() const override { return {260, 110}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Chart chart_;
};

}  // namespace zarvik
