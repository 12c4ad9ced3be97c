// A chart to a PNG or SVG file: painted once by the chart's own painter into an image or through
// the SVG plugin, then written with the one safe way of replacing a file.
#include "ChartExport.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <string_view>

#include "LazyModule.h"
#include "SafeFile.h"
#include "SvgExportInterface.h"

namespace zarvik {

// Renders the chart into memory first and turns to the target only once there are bytes to write,
// so a failed rendering leaves an existing file alone. The path's suffix picks the branch, and
// both branches leave their result in one byte array for the shared write at the end.
bool SaveChartFile(const QString& path, QSize size, qreal pixelRatio, const QString& title,
                   const ChartDrawing& draw, QString* error) {
  QByteArray content;
  if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
    QString loadError;
    auto* svg = LoadPlugin<SvgExportInterface>(QStringLiteral("svgexport"), &loadError);
    if (svg == nullptr) {
      if (error != nullptr) *error = loadError;
      return false;
    }
    content = svg->RenderSvg(size, title, draw);
  } else {
    // A 400x300 chart at ratio 2 gets 800x600 pixels; the ratio set on the image lets `draw` keep
    // working in 400x300 coordinates.
    QImage image(size * pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    {
      // The scope ends the painter before the image is encoded.
      QPainter painter(&image);
      draw(painter);
    }
    QBuffer buffer(&content);
    if (buffer.open(QIODevice::WriteOnly)) image.save(&buffer, "PNG");
  }
  if (content.isEmpty() ||
      !WriteFileSafely(
          QFile::encodeName(path).toStdString(),
          std::string_view(content.constData(), static_cast<std::size_t>(content.size())))) {
    if (error != nullptr) *error = QStringLiteral("Nie można zapisać pliku „%1”.").arg(path);
    return false;
  }
  return true;
}

QString AskChartFileName(QWidget* parent, const QString& caption, const QString& proposed) {
  const QString png = QStringLiteral("Obraz PNG (*.png)");
  const QString svg = QStringLiteral("Rysunek SVG (*.svg)");
  QString filter = png;
  QString path = QFileDialog::getSaveFileName(parent, caption, proposed,
                                              png + QStringLiteral(";;") + svg, &filter);
  if (path.isEmpty()) return path;
  if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) &&
      !path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
    // `filter` now holds the type chosen in the dialog: "wykres" with the SVG type becomes
    // "wykres.svg", while "wykres.PNG" stays as typed.
    path += filter == svg ? QStringLiteral(".svg") : QStringLiteral(".png");
  }
  return path;
}

}  // namespace zarvik
