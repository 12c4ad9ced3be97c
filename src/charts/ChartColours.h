// The colours the i-x chart gives its states and curves, on screen and in the report alike.
#pragma once

#include <QColor>

namespace zarvik {

inline const QColor kOutdoorColour(0, 90, 200);
inline const QColor kExhaustColour(200, 30, 30);
inline const QColor kSupplyColour(0, 140, 60);
inline const QColor kHumidityColour(90, 130, 200);
inline const QColor kSaturationColour(20, 60, 160);

}  // namespace zarvik
