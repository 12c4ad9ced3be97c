// The windows' style: the platform's own, except that the panel of a single-line edit standing on
// a known plain colour is drawn once per look and copied after that.
#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QProxyStyle>
#include <QSize>

#include <vector>

class QStyleOptionFrame;
class QWidget;

namespace zarvik {

// A single-line edit repaints its whole panel (the rounded, antialiased frame and the fill) at
// every change of its text. Where the owner of an edit has told it the colour under it
// (SetEditBackdrop), this style keeps the panel as drawn over that colour, for each size, state and
// palette, and copies it instead of drawing it again: the copy has exactly the pixels of a new
// drawing, since the drawing over a plain colour depends on nothing else. Other edits and all other
// elements are drawn by the platform's style as they are.
class EditPanelStyle : public QProxyStyle {
  Q_OBJECT

 public:
  explicit EditPanelStyle(QStyle* base = nullptr);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

 private:
  struct Look {
    QSize size;
    qreal ratio = 1.0;
    QImage::Format format = QImage::Format_Invalid;
    int state = 0;
    int lineWidth = 0;
    int midLineWidth = 0;
    QPalette palette;
    QRgb backdrop = 0;
    int hints = 0;
    bool operator==(const Look&) const = default;
  };
  struct Drawn {
    Look look;
    QImage pixels;
  };

  const QImage& Panel(const Look& look, const QStyleOptionFrame& option,
                      const QWidget* widget) const;

  mutable std::vector<Drawn> panels_;  // the most recently drawn last
};

// Tells the window style that `edit` stands on the opaque `colour` alone: its owner paints nothing
// else beneath any pixel of it, and repaints it whenever that colour changes. An invalid colour
// withdraws it.
void SetEditBackdrop(QWidget& edit, const QColor& colour);

// The colour `edit` was told it stands on; invalid where it was told none.
[[nodiscard]] QColor EditBackdrop(const QWidget& edit);

// Makes EditPanelStyle, over the platform's style, the style of the application (once: later calls
// keep it). Call after the application object exists and before any window is created.
void InstallWindowStyle();

}  // namespace zarvik
