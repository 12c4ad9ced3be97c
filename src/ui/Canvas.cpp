#include "Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <utility>
#include <vector>

namespace zarvik {

namespace {

// Where a text draws relative to the top left of its cell: the opaque cell and every pixel of its
// glyphs, with a margin for antialiased edges.
struct TextExtent {
  QString text;
  QString family;
  int pixelSize;
  int weight;
  int strategy;
  bool italic;
  QRect cell;
  QRect extent;

  [[nodiscard]] bool Matches(const QString& otherText, const QFont& font) const {
    return pixelSize == font.pixelSize() && weight == font.weight() &&
           strategy == font.styleStrategy() && italic == font.italic() && text == otherText &&
           family == font.family();
  }
};

constexpr int kInkMargin = 2;

// The windows paint a handful of fixed texts, so their extents are measured once per text and
// font and looked up afterwards; measuring means shaping, which costs as much as drawing.
const TextExtent& MeasuredText(const QString& text, const QFont& font) {
  static std::vector<TextExtent> measured;
  for (const TextExtent& entry : measured) {
    if (entry.Matches(text, font)) return entry;
  }
  const QFontMetrics metrics(font);
  const QRect cell(0, 0, metrics.horizontalAdvance(text), metrics.height());
  const QRect ink = metrics.boundingRect(text).translated(0, metrics.ascent());
  measured.push_back({text, font.family(), font.pixelSize(), font.weight(), font.styleStrategy(),
                      font.italic(), cell,
                      cell.united(ink).adjusted(-kInkMargin, -kInkMargin, kInkMargin, kInkMargin)});
  return measured.back();
}

}  // namespace

Canvas::Canvas(QPainter& painter, QRegion area) : painter_(painter), area_(std::move(area)) {}

bool Canvas::Touches(const QRect& rect) const { return area_.intersects(rect); }

void Canvas::FillOutlinedRect(int left, int top, int right, int bottom, const QColor& fill,
                              const QColor& outline) {
  const QRect area(left, top, right - left, bottom - top);
  if (!Touches(area)) return;
  painter_.fillRect(area, fill);
  // The outline is filled as four one-pixel strips rather than stroked: a stroked line lies half
  // a pixel off the grid once the screen is scaled and would leave device pixels unpainted.
  painter_.fillRect(QRect(area.left(), area.top(), area.width(), 1), outline);
  painter_.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), outline);
  painter_.fillRect(QRect(area.left(), area.top(), 1, area.height()), outline);
  painter_.fillRect(QRect(area.right(), area.top(), 1, area.height()), outline);
}

void Canvas::DrawOpaqueText(QPoint pos, const QString& text, const QFont& font, const QColor& color,
                            const QColor& background) {
  const TextExtent& measured = MeasuredText(text, font);
  if (!Touches(measured.extent.translated(pos))) return;
  painter_.setFont(font);
  painter_.fillRect(measured.cell.translated(pos), background);
  painter_.setPen(color);
  painter_.drawText(pos + QPoint(0, painter_.fontMetrics().ascent()), text);
}

}  // namespace zarvik
