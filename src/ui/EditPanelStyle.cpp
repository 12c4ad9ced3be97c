// The windows' style: a copy of an edit's panel where the colour under it is known.
#include "EditPanelStyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace zarvik {

namespace {

constexpr const char* kBackdropProperty = "editBackdrop";
constexpr std::size_t kKeptPanels = 32;  // sizes × states × palettes of the windows' edits

bool IsWhole(qreal value) { return std::abs(value - std::round(value)) < 1e-9; }

// The format of the image being painted, where the copy is known to keep every bit of a panel
// drawn into it; invalid for any other device or format.
QImage::Format TargetFormat(QPainter& painter) {
  const QPaintEngine* engine = painter.paintEngine();
  const QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
  if (device == nullptr || device->devType() != QInternal::Image) return QImage::Format_Invalid;
  const QImage::Format format = static_cast<const QImage*>(device)->format();
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied
             ? format
             : QImage::Format_Invalid;
}

}  // namespace

EditPanelStyle::EditPanelStyle(QStyle* base) : QProxyStyle(base) {}

void EditPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
  const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
  const QColor backdrop = element == PE_PanelLineEdit && frame != nullptr && painter != nullptr &&
                                  qobject_cast<const QLineEdit*>(widget) != nullptr
                              ? EditBackdrop(*widget)
                              : QColor();
  if (!backdrop.isValid()) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // A copy is exact only where the panel lands on whole device pixels of an image of a known
  // format, unscaled and unblended.
  const QImage::Format format = TargetFormat(*painter);
  const QTransform transform = painter->deviceTransform();
  const QPointF origin = transform.map(QPointF(option->rect.topLeft()));
  const qreal ratio = transform.m11();
  if (format == QImage::Format_Invalid || option->rect.isEmpty() ||
      transform.type() > QTransform::TxScale || transform.m22() != ratio || ratio <= 0 ||
      !IsWhole(origin.x()) || !IsWhole(origin.y()) || !IsWhole(option->rect.width() * ratio) ||
      !IsWhole(option->rect.height() * ratio) || painter->opacity() != 1.0 ||
      painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  const Look look{option->rect.size(),
                  ratio,
                  format,
                  static_cast<int>(option->state),
                  frame->lineWidth,
                  frame->midLineWidth,
                  option->palette,
                  backdrop.rgba(),
                  static_cast<int>(painter->renderHints())};
  painter->drawImage(option->rect.topLeft(), Panel(look, *frame, widget));
}

const QImage& EditPanelStyle::Panel(const Look& look, const QStyleOptionFrame& option,
                                    const QWidget* widget) const {
  for (auto kept = panels_.begin(); kept != panels_.end(); ++kept) {
    if (!(kept->look == look)) continue;
    std::rotate(kept, kept + 1, panels_.end());  // keep it as the most recently used
    return panels_.back().pixels;
  }
  QImage pixels((QSizeF(look.size) * look.ratio).toSize(), look.format);
  pixels.setDevicePixelRatio(look.ratio);
  pixels.fill(QColor::fromRgba(look.backdrop));
  {
    QPainter painter(&pixels);
    painter.setRenderHints(QPainter::RenderHints(look.hints));
    QStyleOptionFrame moved(option);
    moved.rect.moveTopLeft(QPoint(0, 0));
    QProxyStyle::drawPrimitive(PE_PanelLineEdit, &moved, &painter, widget);
  }
  if (panels_.size() == kKeptPanels) panels_.erase(panels_.begin());
  panels_.push_back({look, std::move(pixels)});
  return panels_.back().pixels;
}

void SetEditBackdrop(QWidget& edit, const QColor& colour) {
  const bool told = colour.isValid() && colour.alpha() == 255;
  edit.setProperty(kBackdropProperty, told ? QVariant(colour) : QVariant());
}

QColor EditBackdrop(const QWidget& edit) {
  return edit.property(kBackdropProperty).value<QColor>();
}

void InstallWindowStyle() {
  if (qobject_cast<const EditPanelStyle*>(QApplication::style()) != nullptr) return;
  // Over a new instance of the style the application would use (the platform's, or the one the
  // user asked for with -style or QT_STYLE_OVERRIDE): the proxy owns its base.
  QApplication::setStyle(new EditPanelStyle(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace zarvik
