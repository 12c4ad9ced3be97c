#include "FontSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

namespace zarvik {

namespace {
constexpr const char* kPixelSizeProperty = "pixelSize";
constexpr int kWindowFontPixels = 11;  // 8 pt at 96 dpi

void ApplyPixelSize(QWidget* widget) {
  bool ok = false;
  const int pixels = widget->property(kPixelSizeProperty).toInt(&ok);
  if (!ok || pixels <= 0 || widget->font().pixelSize() == pixels) return;
  QFont font = widget->font();
  font.setPixelSize(pixels);
  widget->setFont(font);
}
}  // namespace

void InstallWindowFonts() {
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
  QApplication::setFont(PixelFont(QStringLiteral("MS Sans Serif"), kWindowFontPixels, false));
}

void ApplyPixelSizes(QWidget* root) {
  // The root first: children resolve the attributes they do not set against its font.
  ApplyPixelSize(root);
  const auto children = root->findChildren<QWidget*>();
  for (QWidget* child : children) ApplyPixelSize(child);
}

void NarrowEditMargins(QWidget* root) {
  const auto edits = root->findChildren<QLineEdit*>();
  for (QLineEdit* edit : edits) edit->setTextMargins(-1, 0, -1, 0);
}

QFont PixelFont(const QString& family, int pixelSize, bool bold) {
  // The stand-in family itself: a family the font database lacks is tried first and fails,
  // which costs a search for fallback families at every new size or weight.
  QFont font(QFont::substitute(family));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

}  // namespace zarvik
