// The SVG module: paints a drawing through Qt SVG's generator into an in-memory document.
#include <QBuffer>
#include <QObject>
#include <QPainter>
#include <QSvgGenerator>

#include "SvgExportInterface.h"

namespace zarvik {

// Lets a caller's function draw through a painter and returns the resulting SVG bytes. The buffer,
// generator and painter are local to the call, so nothing is kept between calls. A failed open,
// begin or end gives an empty array.
class SvgExportPlugin : public QObject, public SvgExportInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID ZarvikSvgExportInterface_iid)
  Q_INTERFACES(zarvik::SvgExportInterface)
 public:
  [[nodiscard]] QByteArray RenderSvg(const QSize& size, const QString& title,
                                     const std::function<void(QPainter&)>& draw) const override {
    QByteArray document;
    QBuffer buffer(&document);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(title);
    generator.setDescription(QStringLiteral("Zarvik"));
    QPainter painter;
    if (!painter.begin(&generator)) return {};
    if (draw) draw(painter);
    // Ending the painter makes the generator write its document to the buffer, so this must
    // precede the close and the return.
    if (!painter.end()) return {};
    buffer.close();
    return document;
  }
};

}  // namespace zarvik

#include "SvgExportPlugin.moc"
