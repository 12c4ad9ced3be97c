// Painting only the part of a window that changed gives exactly the pixels of a full paint, and
// the window fonts draw exactly what fonts allowed to borrow glyphs would.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <memory>

#include "Canvas.h"
#include "EditPanelStyle.h"
#include "FontSupport.h"
#include "UiTestSupport.h"
#include "uCfgForm.h"
#include "uZarvikForm.h"

using zarvik::TCfgForm;
using zarvik::TZarvikForm;
using zarvik::testing::FreshProgramState;
using zarvik::testing::ModalDialogWatch;

namespace {

// Never a colour of the windows: any pixel left in it was not painted.
const QColor kUnpainted(255, 0, 255);

QImage Blank(QSize size, qreal ratio) {
  QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(kUnpainted);
  return image;
}

// The whole widget and its children painted in one go.
QImage FullPaint(QWidget& widget, qreal ratio) {
  QImage image = Blank(widget.size(), ratio);
  widget.render(&image);
  return image;
}

// The first device pixel inside `area` (logical coordinates) where the images differ, as text.
QString FirstDifference(const QImage& expected, const QImage& actual, const QRegion& area,
                        qreal ratio) {
  const QRect bounds = area.boundingRect();
  const QRect device(bounds.topLeft() * ratio, bounds.size() * ratio);
  for (int y = device.top(); y <= device.bottom(); ++y) {
    for (int x = device.left(); x <= device.right(); ++x) {
      const QPoint logical(static_cast<int>(x / ratio), static_cast<int>(y / ratio));
      if (!area.contains(logical) || expected.pixel(x, y) == actual.pixel(x, y)) continue;
      return QStringLiteral("device pixel %1,%2 is %3 instead of %4")
          .arg(x)
          .arg(y)
          .arg(QColor(actual.pixel(x, y)).name(), QColor(expected.pixel(x, y)).name());
    }
  }
  return {};
}

// Paints `widget` tile by tile, each tile as a paint event of its own region only, and returns the
// first tile whose pixels differ from the full paint.
QString FirstTileDifferentFromFullPaint(QWidget& widget, QSize tile, qreal ratio) {
  const QImage full = FullPaint(widget, ratio);
  for (int top = 0; top < widget.height(); top += tile.height()) {
    for (int left = 0; left < widget.width(); left += tile.width()) {
      const QRect area = QRect(QPoint(left, top), tile).intersected(widget.rect());
      QImage part = Blank(widget.size(), ratio);
      widget.render(&part, area.topLeft(), QRegion(area));
      const QString difference = FirstDifference(full, part, area, ratio);
      if (!difference.isEmpty())
        return QStringLiteral("tile %1,%2 %3x%4: %5")
            .arg(left)
            .arg(top)
            .arg(area.width())
            .arg(area.height())
            .arg(difference);
    }
  }
  return {};
}

// Every text a window shows in labels, check boxes and drop-down items.
QStringList ShownTexts(const QWidget& window) {
  QStringList texts;
  for (const QLabel* label : window.findChildren<QLabel*>()) texts << label->text();
  for (const QCheckBox* box : window.findChildren<QCheckBox*>()) texts << box->text();
  for (const QComboBox* box : window.findChildren<QComboBox*>()) {
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  }
  for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) texts << edit->text();
  texts.removeAll(QString());
  return texts;
}

QImage DrawnText(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  QImage image(metrics.horizontalAdvance(text) + 8, metrics.height() + 8,
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPoint(4, 4 + metrics.ascent()), text);
  return image;
}

}  // namespace

class PartialPaintTest : public QObject {
  Q_OBJECT

  std::unique_ptr<FreshProgramState> state;
  std::unique_ptr<ModalDialogWatch> dialogs;

 private slots:
  void init() {
    state = std::make_unique<FreshProgramState>();
    dialogs = std::make_unique<ModalDialogWatch>();
    // A blinking cursor would change the edit between two pictures of it.
    QApplication::setCursorFlashTime(0);
  }

  void cleanup() {
    QCOMPARE(dialogs->UnexpectedCount(), 0);
    dialogs.reset();
    state.reset();
  }

  // Small tiles find a band or text that is skipped although some of its pixels lie in the
  // region; tiles that do not line up with the bands find off-by-one edges.
  void everyTileOfTheMainWindowIsPaintedAsInAFullPaint_data() {
    QTest::addColumn<bool>("heat");
    QTest::addColumn<bool>("ip");
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("cold, ISO, 13x11 tiles") << false << false << QSize(13, 11) << 1.0;
    QTest::newRow("cold, ISO, 1-pixel rows") << false << false << QSize(600, 1) << 1.0;
    QTest::newRow("cold, ISO, 1-pixel columns") << false << false << QSize(1, 400) << 1.0;
    QTest::newRow("heat, IP, 7x5 tiles") << true << true << QSize(7, 5) << 1.0;
    QTest::newRow("heat, ISO, 13x11 tiles at scale 2") << true << false << QSize(13, 11) << 2.0;
  }

  void everyTileOfTheMainWindowIsPaintedAsInAFullPaint() {
    QFETCH(bool, heat);
    QFETCH(bool, ip);
    QFETCH(QSize, tile);
    QFETCH(qreal, ratio);
    TZarvikForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (heat) zarvik::testing::ClickCheckBox(form, QStringLiteral("cbOdzyskCiepla"));
    if (ip) zarvik::testing::ClickCheckBox(form, QStringLiteral("cbIP"));
    // The holes of the brand letters are cut by the window's shape, not painted, and rendering
    // a part of a shaped widget clips the shape at a shifted place: the tiles go without it.
    form.clearMask();
    const QString difference = FirstTileDifferentFromFullPaint(form, tile, ratio);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
  }

  void everyTileOfTheSettingsDialogIsPaintedAsInAFullPaint_data() {
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("13x11 tiles") << QSize(13, 11) << 1.0;
    QTest::newRow("1-pixel rows") << QSize(600, 1) << 1.0;
    QTest::newRow("7x5 tiles at scale 2") << QSize(7, 5) << 2.0;
  }

  void everyTileOfTheSettingsDialogIsPaintedAsInAFullPaint() {
    QFETCH(QSize, tile);
    QFETCH(qreal, ratio);
    zarvik::Settings settings;  // the built-in defaults
    TCfgForm dialog(settings);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString difference = FirstTileDifferentFromFullPaint(dialog, tile, ratio);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
  }

  // An italic text's glyphs reach beyond its cell on both sides; a region touching only that ink
  // still gets it drawn.
  void aCanvasDrawsTheInkOfATextThatReachesBeyondItsCell() {
    QFont italic = zarvik::PixelFont(QStringLiteral("Times New Roman"), 64, true);
    italic.setItalic(true);
    const QString text = QStringLiteral("fjf");
    const QSize size(150, 90);
    auto paint = [&](const QRegion& area) {
      QImage image = Blank(size, 1.0);
      QPainter painter(&image);
      painter.setClipRegion(area);  // what a paint event's region does to the painter
      zarvik::Canvas canvas(painter, area);
      canvas.FillOutlinedRect(0, 0, size.width(), size.height(), Qt::white);
      canvas.DrawOpaqueText(QPoint(20, 5), text, italic, Qt::black, Qt::yellow);
      return image;
    };
    const QImage full = paint(QRegion(0, 0, size.width(), size.height()));
    for (int top = 0; top < size.height(); top += 3) {
      for (int left = 0; left < size.width(); left += 3) {
        const QRect tile(left, top, 3, 3);
        const QString difference = FirstDifference(full, paint(QRegion(tile)), tile, 1.0);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
      }
    }
  }

  // What the user sees after typing and switching is the window surface the repaints of the
  // changed parts left behind; it must equal a fresh full paint of the window.
  void theWindowSurfaceAfterTypingAndSwitchingEqualsAFullPaint() {
    TZarvikForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("edV"));
    edit->setFocus();
    edit->setCursorPosition(static_cast<int>(edit->text().indexOf(QLatin1Char(',')) + 1));
    auto compare = [&form](const char* step) {
      QCoreApplication::processEvents();
      const QImage surface = form.screen()
                                 ->grabWindow(form.winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
      const qreal ratio = surface.devicePixelRatio();
      QImage full = FullPaint(form, ratio);
      // The holes of the brand letters are no part of the window; only the surface keeps them.
      const QString difference = FirstDifference(full, surface, form.mask(), ratio);
      QVERIFY2(difference.isEmpty(),
               qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(step), difference)));
    };
    compare("first frame");
    QTest::keyClicks(edit, QStringLiteral("57"));
    compare("typed in V");
    QTest::keyClick(edit, Qt::Key_Backspace);
    compare("took a digit back");
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1"));
    compare("V replaced by 1");
    zarvik::testing::ClickCheckBox(form, QStringLiteral("cbOdzyskCiepla"));
    compare("switched to heat recovery");
    zarvik::testing::ClickCheckBox(form, QStringLiteral("cbIP"));
    compare("switched to IP");
  }

  // The window style copies an edit's panel where it knows the colour under the edit; the copy
  // must have the pixels of the panel drawn anew, in both modes, with the focus in an edit, in
  // the image formats windows are painted into (and in one it must not copy into), unscaled and
  // scaled, and on the window surface.
  void editPanelsCopiedByTheWindowStyleHaveThePixelsOfPanelsDrawnAnew_data() {
    QTest::addColumn<bool>("heat");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("cold, premultiplied") << false << QImage::Format_ARGB32_Premultiplied << 1.0;
    QTest::newRow("cold, opaque") << false << QImage::Format_RGB32 << 1.0;
    QTest::newRow("heat, premultiplied") << true << QImage::Format_ARGB32_Premultiplied << 1.0;
    QTest::newRow("heat, opaque, scale 2") << true << QImage::Format_RGB32 << 2.0;
    QTest::newRow("cold, 16-bit") << false << QImage::Format_RGB16 << 1.0;
    QTest::newRow("cold, premultiplied, scale 1.5")
        << false << QImage::Format_ARGB32_Premultiplied << 1.5;
  }

  void editPanelsCopiedByTheWindowStyleHaveThePixelsOfPanelsDrawnAnew() {
    QFETCH(bool, heat);
    QFETCH(QImage::Format, format);
    QFETCH(qreal, ratio);
    QVERIFY(qobject_cast<zarvik::EditPanelStyle*>(QApplication::style()) != nullptr);
    TZarvikForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (heat) zarvik::testing::ClickCheckBox(form, QStringLiteral("cbOdzyskCiepla"));
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("edV"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("5"));
    QCoreApplication::processEvents();
    const QImage surface = form.screen()
                               ->grabWindow(form.winId())
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    auto paint = [&form](QImage::Format imageFormat, qreal scale) {
      QImage image(form.size() * scale, imageFormat);
      image.setDevicePixelRatio(scale);
      image.fill(kUnpainted);
      form.render(&image);
      return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QImage copied = paint(format, ratio);
    const auto edits = form.findChildren<QLineEdit*>();
    const auto told = std::count_if(edits.begin(), edits.end(), [](const QLineEdit* e) {
      return zarvik::EditBackdrop(*e).isValid();
    });
    QVERIFY(told >= 10);  // the input edits stand on their panels
    for (QLineEdit* e : edits) zarvik::SetEditBackdrop(*e, QColor());
    const QRegion window = form.mask();
    QString difference = FirstDifference(paint(format, ratio), copied, window, ratio);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    difference =
        FirstDifference(paint(QImage::Format_ARGB32_Premultiplied, surface.devicePixelRatio()),
                        surface, window, surface.devicePixelRatio());
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("window surface: ") + difference));
  }

  // The window fonts never borrow glyphs from other fonts; that must not change a single pixel of
  // any text the windows show, Polish letters included.
  void theWindowFontsDrawEveryShownTextAsFontsThatMayBorrowGlyphs() {
    QStringList texts;
    {
      TZarvikForm form;
      texts << ShownTexts(form);
      zarvik::testing::ClickCheckBox(form, QStringLiteral("cbOdzyskCiepla"));
      zarvik::testing::ClickCheckBox(form, QStringLiteral("cbIP"));
      texts << ShownTexts(form);
      zarvik::Settings settings;  // the built-in defaults
      TCfgForm dialog(settings);
      texts << ShownTexts(dialog);
    }
    texts << QStringLiteral("Opłacalność zastosowania odzysku chłodu")
          << QStringLiteral("Opłacalność zastosowania odzysku ciepła")
          << QStringLiteral("D O K Ł A D N O Ś Ć   O B L I C Z E Ń")
          << QStringLiteral("Wartości startowe - odzysk chłodu") << QStringLiteral("KALMERON");
    texts.removeDuplicates();
    const QList<QFont> fonts{QApplication::font(),
                             zarvik::PixelFont(QStringLiteral("MS Sans Serif"), 11, true),
                             zarvik::PixelFont(QStringLiteral("Times New Roman"), 15, true),
                             zarvik::PixelFont(QStringLiteral("Times New Roman"), 19, true)};
    for (const QFont& font : fonts) {
      QCOMPARE(font.styleStrategy() & QFont::NoFontMerging, QFont::NoFontMerging);
      QFont merging = font;
      merging.setStyleStrategy(QFont::PreferDefault);
      for (const QString& text : std::as_const(texts)) {
        QVERIFY2(DrawnText(font, text) == DrawnText(merging, text),
                 qPrintable(QStringLiteral("\"%1\" in %2").arg(text, font.toString())));
      }
    }
  }
};

QTEST_MAIN(PartialPaintTest)
#include "PartialPaintTest.moc"
