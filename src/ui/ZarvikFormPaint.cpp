// The main window's painting: the bands and painted texts of the mode, the brand text cut out of
// the window's shape, and the mode's layout of colours and controls.
#include <QBitmap>
#include <QCheckBox>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>

#include "Canvas.h"
#include "CaseDocument.h"
#include "EditPanelStyle.h"
#include "FontSupport.h"
#include "uZarvikForm.h"
#include "ui_uZarvikForm.h"

namespace zarvik {

namespace {

// Colour key of the brand text: the pixels of the letters are not part of the window.
const QColor kKeyColor(0x56, 0x34, 0x12);

const QString kSerif = QStringLiteral("Times New Roman");
const QString kBrandText = QStringLiteral("KALMERON");
constexpr QPoint kBrandPos(3, 3);
constexpr int kBrandPixels = 32;  // 24 pt at 96 dpi
constexpr int kTitlePixels = 19;  // 14 pt
constexpr int kBarPixels = 15;    // 11 pt

// Painted regions as (left, top, right, bottom), right and bottom exclusive.
struct Band {
  int left, top, right, bottom;
};
constexpr std::array<Band, 5> kPanelBands{{
    {0, 0, 600, 41},      // header band
    {0, 60, 200, 237},    // input panel 1
    {200, 60, 400, 237},  // input panel 2
    {400, 60, 600, 237},  // input panel 3
    {0, 257, 600, 380},   // results panel
}};
constexpr std::array<Band, 3> kBarBands{{
    {0, 41, 600, 60},    // upper bar
    {0, 237, 600, 257},  // middle bar
    {0, 380, 600, 400},  // bottom bar
}};

// The controls that only cold recovery shows, in the order they are shown and hidden.
constexpr std::array<const char*, 18> kColdOnlyControls{
    "lblINaw", "edINaw", "cbINaw", "lblIZew", "edIZew", "cbIZew", "lblTOdz", "lblTOdzI", "lblQr",
    "lblQrI",  "lblCR",  "lblCRI", "lblE1",   "edE1",   "cbE1",   "lblE3",   "edE3",     "cbE3"};

QFont BrandFont() {
  QFont font = PixelFont(kSerif, kBrandPixels, true);
  // Solid glyphs: every stroke pixel is exactly the key colour and exactly a hole of the shape.
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

void DrawBand(Canvas& canvas, const Band& band, const QColor& fill) {
  canvas.FillOutlinedRect(band.left, band.top, band.right, band.bottom, fill);
}

// Tells each edit that lies inside the outline of a panel the panel's colour: nothing else is
// painted there (the painted texts are all in the header and the bars).
void SetEditBackdrops(const QWidget& form, const QColor& panel) {
  const auto edits = form.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
  for (QLineEdit* edit : edits) {
    const QRect place = edit->geometry();
    const bool onPanel =
        std::any_of(kPanelBands.begin() + 1, kPanelBands.end(), [&](const Band& b) {
          return QRect(QPoint(b.left + 1, b.top + 1), QPoint(b.right - 2, b.bottom - 2))
              .contains(place);
        });
    SetEditBackdrop(*edit, onPanel ? panel : QColor());
  }
}

}  // namespace

// Made once: most repaints draw none of the painted texts, and a font costs its making even so.
TZarvikForm::PaintedFonts::PaintedFonts()
    : brand(BrandFont()),
      title(PixelFont(kSerif, kTitlePixels, true)),
      bar(PixelFont(kSerif, kBarPixels, true)) {}

// The window's shape leaves out the glyphs of the brand text, drawn with the font and at the
// position Paint uses, so that the letters are holes through which the screen beneath shows.
// A shape works on any X server; a translucent window would need a compositor. Paint draws the
// letters in the key colour; the shape alone makes them holes.
void TZarvikForm::UpdateWindowShape() {
  // Only the header band holds letters: draw them into a bitmap of the band alone and cut their
  // region out of the whole window, which is far cheaper than converting a window-sized bitmap.
  const Band& header = kPanelBands[0];
  const QRect band(header.left, header.top, header.right - header.left, header.bottom - header.top);
  QBitmap letters(band.size());
  letters.fill(Qt::color0);
  {
    QPainter canvas(&letters);
    canvas.setFont(fonts_.brand);
    canvas.setPen(Qt::color1);
    canvas.drawText(kBrandPos + QPoint(0, canvas.fontMetrics().ascent()), kBrandText);
  }
  shape_ = QRegion(rect()).subtracted(QRegion(letters));
  ApplyWindowShape();
}

// The native window exists from the first show on; each show gives it the shape anew, which costs
// nothing when it has it already.
void TZarvikForm::ApplyWindowShape() {
  if (QWindow* window = windowHandle()) window->setMask(shape_);
}

void TZarvikForm::clearMask() {
  shape_ = QRegion();
  ApplyWindowShape();
}

void TZarvikForm::showEvent(QShowEvent* event) {
  ApplyWindowShape();
  QWidget::showEvent(event);
}

void TZarvikForm::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  Canvas canvas(painter, event->region());
  Paint(canvas);
}

void TZarvikForm::Paint(Canvas& canvas) {
  const bool cold = document_->ColdRecovery();
  const auto mode = static_cast<std::size_t>(cold);
  const QColor panel = PanelColors[mode];
  const QColor bar = BarColors[mode];
  for (const Band& band : kPanelBands) DrawBand(canvas, band, panel);

  canvas.DrawOpaqueText(kBrandPos, kBrandText, fonts_.brand, kKeyColor, panel);
  canvas.DrawOpaqueText(QPoint(220, 16),
                        cold ? QStringLiteral("Opłacalność zastosowania odzysku chłodu")
                             : QStringLiteral("Opłacalność zastosowania odzysku ciepła"),
                        fonts_.title, Qt::black, panel);

  for (const Band& band : kBarBands) DrawBand(canvas, band, bar);
  canvas.DrawOpaqueText(QPoint(5, 42), QStringLiteral("Z M I E N N E"), fonts_.bar, Qt::black, bar);
  canvas.DrawOpaqueText(QPoint(5, 238), QStringLiteral("W Y N I K I"), fonts_.bar, Qt::black, bar);
}

// The mode's colours under the check boxes and the edits, and the controls only cold recovery
// shows.
void TZarvikForm::ApplyModeLayout() {
  const bool cold = document_->ColdRecovery();
  const QColor bar = BarColors[static_cast<std::size_t>(cold)];
  SetEditBackdrops(*this, PanelColors[static_cast<std::size_t>(cold)]);
  for (QCheckBox* box : {ui->cbOdzyskChlodu, ui->cbOdzyskCiepla, ui->cbISO, ui->cbIP}) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, bar);
    palette.setColor(QPalette::Button, bar);  // a button's own background role
    box->setPalette(palette);
  }
  for (const char* name : kColdOnlyControls) {
    if (QWidget* control = findChild<QWidget*>(QLatin1String(name))) control->setVisible(cold);
  }
}

}  // namespace zarvik
