#include "Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

namespace zarvik {

void FillOutlinedRect(QPainter& canvas, int left, int top, int right, int bottom,
                      const QColor& fill, const QColor& outline) {
  const QRect area(left, top, right - left, bottom - top);
  canvas.fillRect(area, fill);
  // The outline is filled as four one-pixel strips rather than stroked: a stroked line lies half
  // a pixel off the grid once the screen is scaled and would leave device pixels unpainted.
  canvas.fillRect(QRect(area.left(), area.top(), area.width(), 1), outline);
  canvas.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), outline);
  canvas.fillRect(QRect(area.left(), area.top(), 1, area.height()), outline);
  canvas.fillRect(QRect(area.right(), area.top(), 1, area.height()), outline);
}

void DrawOpaqueText(QPainter& canvas, QPoint pos, const QString& text, const QColor& color,
                    const QColor& background) {
  const QFontMetrics metrics = canvas.fontMetrics();
  const QRect cell(pos, QSize(metrics.horizontalAdvance(text), metrics.height()));
  canvas.fillRect(cell, background);
  canvas.setPen(color);
  canvas.drawText(pos + QPoint(0, metrics.ascent()), text);
}

}  // namespace zarvik
