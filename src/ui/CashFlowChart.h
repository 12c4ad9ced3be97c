// The annual dialog's cash-flow chart: a widget that paints the one cash-flow painter.
#pragma once

#include <QWidget>

#include "CashFlowPainter.h"

namespace zarvik {

class TCashFlowChart : public QWidget {
  Q_OBJECT
 public:
  explicit TCashFlowChart(QWidget* parent = nullptr);

  // Shows `picture`; repainted only when it differs from what is shown.
  void SetPicture(const CashFlowPicture& picture);
  [[nodiscard]] const CashFlowPicture& Picture() const { return picture_; }

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CashFlowPicture picture_;
};

// Pixels per millimetre of the chart on `widget`'s screen.
double ChartPixelsPerMillimetre(const QWidget& widget);

}  // namespace zarvik
