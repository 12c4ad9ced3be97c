#include "Canvas.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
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

// Skips the paint events of a label that would draw none of its text's pixels inside the region.
class LabelRepaintFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* label = static_cast<QLabel*>(watched);
    const QRegion& region = static_cast<QPaintEvent*>(event)->region();
    // A label's own update covers it whole; only a neighbour's leaves a part of it to repaint.
    if (CoversWhole(region, label->rect()) || !IsPlainLine(*label)) return false;
    return !region.intersects(TextPixels(*label));
  }

 private:
  struct Extent {
    QString text;
    QFont font;
    QRect contents;
    int alignment;
    QRect pixels;
  };

  // Most paint events are one rectangle, which needs no region arithmetic.
  static bool CoversWhole(const QRegion& region, const QRect& whole) {
    if (!region.boundingRect().contains(whole)) return false;
    return region.rectCount() == 1 || QRegion(whole).subtracted(region).isEmpty();
  }

  static bool IsPlainLine(const QLabel& label) {
    const bool plain = label.textFormat() == Qt::PlainText ||
                       (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text()));
    return plain && !label.wordWrap() && label.frameShape() == QFrame::NoFrame &&
           label.indent() < 0 && label.pixmap().isNull() &&
           (label.textInteractionFlags() &
            (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) == 0;
  }

  // The columns where the label's text leaves pixels: its glyphs on the line placed in the
  // contents as the style places it, with a margin for antialiased edges (the label paints no
  // background of its own); measured once per text, font, contents and alignment.
  QRect TextPixels(const QLabel& label) {
    const QRect contents = label.contentsRect().adjusted(label.margin(), label.margin(),
                                                         -label.margin(), -label.margin());
    const int alignment =
        static_cast<int>(QStyle::visualAlignment(label.layoutDirection(), label.alignment()));
    Extent& extent = extents_[&label];
    if (extent.text != label.text() || extent.font != label.font() || extent.contents != contents ||
        extent.alignment != alignment) {
      const QFontMetrics metrics(label.font());
      const QRect line =
          QStyle::alignedRect(label.layoutDirection(), label.alignment(),
                              metrics.size(Qt::TextSingleLine, label.text()), contents);
      const QRect ink = metrics.boundingRect(label.text()).translated(line.left(), 0);
      extent = {label.text(), label.font(), contents, alignment,
                QRect(QPoint(ink.left(), contents.top()), QPoint(ink.right(), contents.bottom()))
                    .adjusted(-kInkMargin, 0, kInkMargin, 0)};
    }
    return extent.pixels;
  }

  QHash<const QLabel*, Extent> extents_;
};

}  // namespace

void SkipLabelRepaintsBesideTheirText(QWidget& root) {
  auto* filter = new LabelRepaintFilter(&root);
  const auto labels = root.findChildren<QLabel*>();
  for (QLabel* label : labels) label->installEventFilter(filter);
}

Canvas::Canvas(QPainter& painter, QRegion area) : painter_(painter), area_(std::move(area)) {}

bool Canvas::Touches(const QRect& rect) const { return area_.intersects(rect); }

void Canvas::FillOutlinedRect(int left, int top, int right, int bottom, const QColor& fill,
                              const QColor& outline) {
  const QRect area(left, top, right - left, bottom - top);
  if (!Touches(area)) return;
  painter_.fillRect(area, fill);
  // The outline is filled as four one-pixel strips rather than stroked: a stroked line lies half
  // a pixel off the grid once the screen is scaled and would leave device pixels unpainted. A
  // strip outside the area would be clipped away whole and is not filled.
  for (const QRect& strip : {QRect(area.left(), area.top(), area.width(), 1),
                             QRect(area.left(), area.bottom(), area.width(), 1),
                             QRect(area.left(), area.top(), 1, area.height()),
                             QRect(area.right(), area.top(), 1, area.height())}) {
    if (Touches(strip)) painter_.fillRect(strip, outline);
  }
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
