// The chart of the cumulative discounted cash flow over the lifetime, with the payback point.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

class QPainter;

namespace zarvik {

// What the chart shows.
struct CashFlowPicture {
  std::vector<double> cumulative;     // at the end of years 0..N (year 0: -I0); empty: no figures
  std::optional<double> paybackYear;  // the discounted payback within the lifetime
  QString paybackText;                // its label: "zwrot zdyskontowany: 1,64 roku"
  QString moneyUnit = QStringLiteral("PLN");
  QString emptyText;  // said in the middle when there are no figures

  bool operator==(const CashFlowPicture&) const = default;
};

inline constexpr QColor kCashFlowLineColour(0, 90, 200);
inline constexpr QColor kCashFlowPaybackColour(200, 0, 0);

// Paints the chart into `area` with `font`; lengths scale with `pixelsPerMillimetre`, so the
// same drawing serves a screen, an image export and a page of the report. The area is painted
// white first.
void PaintCashFlow(QPainter& painter, const QRectF& area, const CashFlowPicture& picture,
                   const QFont& font, double pixelsPerMillimetre);

}  // namespace zarvik
