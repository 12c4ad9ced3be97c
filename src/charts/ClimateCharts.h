// The two charts of a climate year, each one painter on any QPainter: the monthly bars of
// recovered heat and cold, and the duration curve of the outdoor temperature over the operating
// hours with its heating, bypass and cooling ranges. The annual dialog and the report share them.
#pragma once

#include <QColor>
#include <QRectF>
#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace zarvik {

// The colours of recovered heat and cold (bars) and of the duration curve's ranges (bands).
inline const QColor kHeatColour(230, 110, 0);
inline const QColor kColdColour(0, 110, 230);
inline const QColor kHeatingBand(255, 226, 196);
inline const QColor kCoolingBand(204, 226, 255);
inline const QColor kBypassBand(232, 234, 224);
inline const QColor kFrostBand(222, 210, 246);

// Recovered energy of each month, January first, kWh.
struct MonthlyEnergyChart {
  std::array<double, 12> heatKwh{};
  std::array<double, 12> coldKwh{};
};

// The outdoor temperatures (°C) of the operating hours and the limits that sort them: heating
// below `heatingBelow` (the supply set point), cooling above `coolingAbove` (the exhaust air of
// the cold season), bypass between; frost protection below `frostBelow`. A limit is absent when
// its season (or the protection) is off. The temperatures need not be sorted.
struct DurationCurveChart {
  std::vector<double> temperatures;
  std::optional<double> heatingBelow;
  std::optional<double> coolingAbove;
  std::optional<double> frostBelow;
};

// How the hours of a duration curve fall into its ranges; the chart draws these counts.
struct DurationRanges {
  int cooling = 0;
  int bypass = 0;
  int heating = 0;  // frost hours included
  int frost = 0;
};
DurationRanges CountRanges(const DurationCurveChart& data);

// Each painter fills `area` on white and draws with the painter's font; the sizes of marks and
// margins follow that font. Values that are not finite are drawn as zero (bars) or left out
// (temperatures); no data gives the axes and a note instead of the figure.
void PaintMonthlyEnergy(QPainter& painter, const QRectF& area, const MonthlyEnergyChart& data);
void PaintDurationCurve(QPainter& painter, const QRectF& area, const DurationCurveChart& data);

}  // namespace zarvik
