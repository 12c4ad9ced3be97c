// The help window and "O programie".
#include "HelpDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <array>

#include "QtText.h"
#include "SettingsFileLocation.h"
#include "ui_AboutDialog.h"
#include "ui_HelpDialog.h"

namespace zarvik {
namespace {

// The folder the package installs the program's data into, for a program in <prefix>/bin.
QString InstalledDataFolder() {
  // cleanPath folds the ".." in the text alone, so a program in /usr/bin yields /usr/share/zarvik.
  // The folder need not exist; callers test the files they look for in it.
  return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/../share/zarvik"));
}

QString InstalledDocFolder() {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/../share/doc/zarvik"));
}

// Plain UTF-8 literals, so that the table can be constexpr. AboutText decodes and HTML-escapes
// each field, so an entry is written as text, without markup.
struct ShippedLibrary {
  const char* name;
  const char* licence;
  const char* use;
};

// The libraries the program is built with or runs on; their full licence texts are in the
// package's copyright file.
constexpr std::array kShippedLibraries{
    ShippedLibrary{"Qt 6 (Core, Gui, Widgets, Print Support, SVG)", "LGPL-3.0",
                   "okna, rysowanie, podgląd wydruku, eksport SVG"},
    ShippedLibrary{"nlohmann-json", "MIT", "pliki przypadków (JSON)"},
    ShippedLibrary{"libcsv", "LGPL-2.1 lub nowsza", "tabele CSV portfela i raportu"},
    ShippedLibrary{"zlib", "Zlib", "skoroszyty XLSX portfela"},
    ShippedLibrary{"{fmt}", "MIT", "najkrótsze zapisy liczb portfela"},
    ShippedLibrary{"libmd", "BSD-3-Clause", "suma SHA-256 pliku pogodowego"},
};

QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

// The manual's Markdown as GitHub writes it, with no HTML: a "<full path>" in the text is text.
// Pictures come from the manual's folder and are narrowed to the page's width.
void ShowManual(QTextBrowser& browser, const QString& path) {
  QFile file(path);
  // A file that cannot be opened leaves the text empty, and the page is then blank: the dialog's
  // notice covers only a manual that was not found.
  const QString text =
      file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  const QString folder = QFileInfo(path).absolutePath();
  browser.setSearchPaths({folder});
  QTextDocument* page = browser.document();
  // The closing slash matters: a relative address replaces whatever follows the base's last slash.
  // With it, "img/a.png" resolves inside the manual's folder; without it, beside that folder.
  page->setBaseUrl(QUrl::fromLocalFile(folder + QLatin1Char('/')));
  page->setMarkdown(text, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                          QTextDocument::MarkdownNoHTML));
  constexpr int kPictureWidth = 640;
  // Pictures to narrow are collected first and changed after the walk, because setting a format
  // rebuilds the fragments that the iterators step through. The positions stay valid meanwhile, as
  // a change of format moves no character.
  struct Picture {
    int position;
    QTextImageFormat format;
  };
  QList<Picture> wide;
  for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextCharFormat format = fragment.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      QTextImageFormat picture = format.toImageFormat();
      // Read from disk only to learn the picture's size in pixels. One that cannot be loaded gives
      // a null image and keeps its format as it is.
      const QImage image(QDir(folder).filePath(picture.name()));
      // Pictures of 640 pixels or less keep their own size; nothing is enlarged.
      if (image.isNull() || image.width() <= kPictureWidth) continue;
      picture.setWidth(kPictureWidth);
      // Keeps the proportions: a picture of 1280 x 800 becomes 640 x 400. The cast makes the
      // division a floating-point one, so 1000 x 333 gives 213.12 rather than 213.
      picture.setHeight(kPictureWidth * static_cast<double>(image.height()) / image.width());
      wide.append({fragment.fragment().position(), picture});
    }
  }
  // An image is one character of the page.
  for (const Picture& picture : wide) {
    QTextCursor cursor(page);
    // The first call sets the anchor, the second extends the selection over just the image's
    // character. The stored format is a copy of the original with a new width and height, so the
    // picture's name survives when it is set.
    cursor.setPosition(picture.position);
    cursor.setPosition(picture.position + 1, QTextCursor::KeepAnchor);
    cursor.setCharFormat(picture.format);
  }
  // The manual opens at its beginning.
  browser.moveCursor(QTextCursor::Start);
}

}  // namespace

QStringList ManualCandidates() {
  // The installed manual comes first, so it wins over the source tree's copy when both exist.
  QStringList candidates{InstalledDataFolder() + QStringLiteral("/manual.md")};
#ifdef ZARVIK_SOURCE_DIR
  // The macro must expand to a string literal, since it is joined to the file name at compile
  // time.
  candidates << QStringLiteral(ZARVIK_SOURCE_DIR "/docs/manual.md");
#endif
  return candidates;
}

QString ManualFile() {
  // The disk is asked at every call, so two calls can differ if the manual is installed or removed
  // in between. A folder of that name does not count.
  for (const QString& candidate : ManualCandidates()) {
    if (QFileInfo(candidate).isFile()) return candidate;
  }
  return {};
}

// The search runs once, before the body, and shown_ keeps its answer for the dialog's lifetime. A
// manual that appears later is found only by a new dialog.
THelpDialog::THelpDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<::Ui::HelpDialog>()), shown_(ManualFile()) {
  ui->setupUi(this);
  ui->buttonBox->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Zamknij"));
  // Close has the reject role in a button box, so its click arrives as rejected.
  connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::close);
  if (shown_.isEmpty()) {
    QString list;
    for (const QString& candidate : ManualCandidates())
      list += QStringLiteral("<li>%1</li>").arg(Escaped(QDir::toNativeSeparators(candidate)));
    ui->tbManual->setHtml(
        QStringLiteral("<p>Nie znaleziono podręcznika użytkownika. Program szukał go tu:</p>"
                       "<ul>%1</ul><p>Zainstaluj program ponownie z pakietu.</p>")
            .arg(list));
  } else {
    ShowManual(*ui->tbManual, shown_);
  }
}

// Defined here because the header only declares the Ui class, and unique_ptr needs the complete
// type to delete it.
THelpDialog::~THelpDialog() = default;

// The files are looked up at the call, so the text describes the moment it was built.
QString AboutText() {
  const QString settings = ToQString(SettingsFilePath().string());
  const QString settingsState = QFileInfo::exists(settings)
                                    ? QStringLiteral("istnieje")
                                    : QStringLiteral(
                                          "jeszcze nie istnieje; powstanie przy "
                                          "pierwszym zapisie ustawień");
  const QString manual = ManualFile();
  QString rows;
  for (const ShippedLibrary& library : kShippedLibraries) {
    // The three values go in with one arg call, which fills all places in a single pass; a "%2"
    // within a value would stay text.
    rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                .arg(Escaped(QString::fromUtf8(library.name)),
                     Escaped(QString::fromUtf8(library.licence)),
                     Escaped(QString::fromUtf8(library.use)));
  }
  const QString copyright = InstalledDocFolder() + QStringLiteral("/copyright");
  const QString licences =
      QFileInfo(copyright).isFile()
          ? QStringLiteral("Pełne teksty licencji: %1.").arg(Escaped(copyright))
          : QStringLiteral(
                "Pełne teksty licencji zawiera plik copyright pakietu "
                "(/usr/share/doc/zarvik/copyright).");
  // Filled in one pass too, so a percent sign in a path cannot be taken for a place marker. Paths
  // are escaped, whereas the rows and the licence sentence go in as they are: their parts were
  // escaped when they were built. The Qt version is that of the library loaded at run time, which
  // may differ from the one built against.
  return QStringLiteral(
             "<h2>Zarvik energii</h2>"
             "<p>Wersja %1. Opłacalność odzysku chłodu i ciepła w centrali wentylacyjnej.</p>"
             "<p><b>Plik ustawień:</b> %2 (%3).</p>"
             "<p><b>Podręcznik użytkownika:</b> %4</p>"
             "<p><b>Biblioteki, z którymi program jest dostarczany:</b></p>"
             "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
             "<tr><th>Biblioteka</th><th>Licencja</th><th>Do czego</th></tr>%5</table>"
             "<p>Qt w wersji %6 (w czasie działania), dołączana dynamicznie; można ją wymienić "
             "na inną zgodną wersję. %7</p>")
      .arg(QStringLiteral(ZARVIK_VERSION), Escaped(QDir::toNativeSeparators(settings)),
           settingsState,
           manual.isEmpty() ? QStringLiteral("nie znaleziono.")
                            : Escaped(QDir::toNativeSeparators(manual)) + QStringLiteral(" (F1)."),
           rows, QString::fromLatin1(qVersion()), licences);
}

TAboutDialog::TAboutDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<::Ui::AboutDialog>()) {
  ui->setupUi(this);
  ui->buttonBox->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Zamknij"));
  connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::close);
  // Set once at construction, so a dialog that is shown again repeats the same text.
  ui->tbAbout->setHtml(AboutText());
}

TAboutDialog::~TAboutDialog() = default;

}  // namespace zarvik
