// The drawing surface both windows paint their backgrounds with.
#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

class QPainter;

namespace zarvik {

// Fills the rectangle left, top, right, bottom (right and bottom exclusive) with `fill` and gives
// it a one-pixel `outline` inside those bounds.
void FillOutlinedRect(QPainter& canvas, int left, int top, int right, int bottom,
                      const QColor& fill, const QColor& outline = Qt::black);

// Draws `text` in the painter's font and `color` with the top left of its cell at `pos`, on an
// opaque background of `background` (the colour of the band it stands on).
void DrawOpaqueText(QPainter& canvas, QPoint pos, const QString& text, const QColor& color,
                    const QColor& background);

}  // namespace zarvik
