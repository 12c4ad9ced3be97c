// The drawing surface both windows paint their backgrounds with, limited to the part that needs it,
// and the same limit for the windows' text labels.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>

class QFont;
class QPainter;
class QWidget;

namespace zarvik {

// Draws the outlined bands and opaque texts of a window's background into `painter`, but only
// those that touch `area` (the region a paint event asks for, in the widget's coordinates):
// a shape or text wholly outside it is skipped without being laid out. Everything drawn is
// clipped to that area anyway, so the pixels inside it are exactly those of a full paint.
class Canvas {
 public:
  Canvas(QPainter& painter, QRegion area);

  // Whether `rect` shares at least one pixel with the area.
  [[nodiscard]] bool Touches(const QRect& rect) const;

  // Fills the rectangle left, top, right, bottom (right and bottom exclusive) with `fill` and gives
  // it a one-pixel `outline` inside those bounds.
  void FillOutlinedRect(int left, int top, int right, int bottom, const QColor& fill,
                        const QColor& outline = Qt::black);

  // Draws `text` in `font` and `color` with the top left of its cell at `pos`, on an opaque
  // background of `background` (the colour of the band it stands on).
  void DrawOpaqueText(QPoint pos, const QString& text, const QFont& font, const QColor& color,
                      const QColor& background);

 private:
  QPainter& painter_;
  QRegion area_;
};

// Lets every plain single-line text label among the descendants of `root` pass over a repaint
// whose region misses the pixels of its text. Such repaints come from a neighbour: a label whose
// rectangle overlaps another's is repainted with it whenever the other changes, and drawing its
// text there would only be clipped away. A label's own changes always cover its whole text.
void SkipLabelRepaintsBesideTheirText(QWidget& root);

}  // namespace zarvik
