// Fonts of the windows: stand-ins for the Windows families and the pixel sizes the forms declare.
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace zarvik {

// Maps "MS Sans Serif" and "Times New Roman" to the metric-compatible Liberation families, so that
// texts keep the widths the fixed-size labels were laid out for, and makes the windows' font
// ("MS Sans Serif", 11 pixels, in its stand-in) the application font, so that every control is
// created with it and no font change has to ripple through a finished form. Call once after the
// application object exists and before any window is created.
void InstallWindowFonts();

// Gives `root` and every descendant that carries the dynamic property "pixelSize" (an int, set in
// the .ui file) that character height in pixels; other font attributes stay as declared. Pixel
// sizes follow the device pixel ratio and ignore the screen's dots per inch.
void ApplyPixelSizes(QWidget* root);

// Single-line edits of `root` keep one pixel between their frame and the text instead of Qt's
// two, as the narrow fixed-size edits were laid out for: "582692,00" fits the 57-pixel edit.
void NarrowEditMargins(QWidget* root);

// A font of `family` (its stand-in, where InstallWindowFonts gave it one) with a character height
// of `pixelSize` pixels. It never borrows glyphs from other fonts: the stand-in families hold
// every character the windows show, and a text laid out in one font alone costs less to shape
// (same pixels).
QFont PixelFont(const QString& family, int pixelSize, bool bold);

}  // namespace zarvik
