// The interface of the SVG module: a drawing made with QPainter, turned into an SVG document.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QtPlugin>
#include <functional>

class QPainter;

namespace zarvik {

class SvgExportInterface {
 public:
  SvgExportInterface() = default;
  virtual ~SvgExportInterface() = default;
  SvgExportInterface(const SvgExportInterface&) = delete;
  SvgExportInterface& operator=(const SvgExportInterface&) = delete;
  SvgExportInterface(SvgExportInterface&&) = delete;
  SvgExportInterface& operator=(SvgExportInterface&&) = delete;

  // The SVG document of a drawing `size` pixels large that `draw` paints, titled `title`; empty
  // when painting failed.
  [[nodiscard]] virtual QByteArray RenderSvg(const QSize& size, const QString& title,
                                             const std::function<void(QPainter&)>& draw) const = 0;
};

}  // namespace zarvik

#define ZarvikSvgExportInterface_iid "org.zarvik.SvgExportInterface/1.0"
Q_DECLARE_INTERFACE(zarvik::SvgExportInterface, ZarvikSvgExportInterface_iid)
