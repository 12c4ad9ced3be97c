// The dialogs' "Zapisz wykres ...": one chart written as PNG or SVG, and the file dialog that
// names the file.
#pragma once

#include <QSize>
#include <QString>
#include <functional>

class QPainter;
class QWidget;

namespace zarvik {

// Draws a chart into the area from (0, 0) of the export's size.
using ChartDrawing = std::function<void(QPainter&)>;

// Writes the chart `draw` paints into `size` (pixels of 96 per inch): as SVG, titled `title`,
// for a path ending in ".svg" (through the SVG plugin), otherwise as a PNG of `pixelRatio` times
// the pixels on white. The file is replaced safely; false with a Polish `error` when it cannot be.
bool SaveChartFile(const QString& path, QSize size, qreal pixelRatio, const QString& title,
                   const ChartDrawing& draw, QString* error);

// Asks for the file of a chart (`caption`, `proposed` name): a PNG or an SVG file, the suffix of
// the chosen type added when the name has neither; empty when the user cancels.
QString AskChartFileName(QWidget* parent, const QString& caption, const QString& proposed);

}  // namespace zarvik
