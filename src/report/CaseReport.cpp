// The report of a case: an HTML document from the worked calculation, paginated by hand so that
// every page gets its footer, and the CSV table written with libcsv's quoting.
#include "CaseReport.h"

#include <csv.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextFrame>
#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "CaseWorksheet.h"
#include "ClimateSection.h"
#include "NumberText.h"
#include "ReportText.h"
#include "SafeFile.h"
#include "ToolSections.h"

namespace zarvik {
namespace {

// Turns a case into an HTML string, lays it out as a text document and paints that document page
// by page, or writes the figures as CSV rows. The worksheets from WorkCase pass through SeasonHtml
// and ReportHtml into BuildReportDocument, and PaintReport splits the result into pages;
// WriteReportPdf runs both over a memory buffer. ReportCsv walks the worksheets again by itself
// and shares only the section builders. A device needs its page layout and resolution before
// PaintReport, which measures with them. Both writers finish their bytes in memory before
// WriteFileSafely is called.
constexpr double kMarginMillimetres = 20.0;
// Resolution of the chart images: 200 dots per inch.
constexpr double kChartDotsPerMillimetre = 200.0 / 25.4;
constexpr int kBodyPoints = 10;
const QString kFontFamily = QStringLiteral("Liberation Sans");

QString ProgramLine() {
  return QStringLiteral("Zarvik %1")
      .arg(QString::fromLatin1(ProgramVersion().data(),
                               static_cast<qsizetype>(ProgramVersion().size())));
}

// An empty name gets a placeholder, so the heading, the PDF title and the footer, which reads the
// document title back, have a text to show.
QString CaseName(const Case& value) {
  return value.name.empty() ? QStringLiteral("Przypadek bez nazwy") : ToQString(value.name);
}

// Text from the case as escaped HTML in which no paragraph is longer than kMaxParagraph
// characters: a line of the text ends its paragraph, and a longer line is cut, after the last
// space before the limit where it has one. The layout of a paragraph costs more than linear time
// in its length, so short paragraphs keep the layout of any text linear in its length.
QString Paragraphs(const QString& text) {
  // Counted in UTF-16 units before escaping, so the HTML of one paragraph can be longer than this.
  constexpr qsizetype kMaxParagraph = 2000;
  QString html;
  html.reserve(text.size() + text.size() / 8);
  bool first = true;
  // Closes and reopens the paragraph between parts only, so the result fits just where the caller
  // has already opened a paragraph and closes it afterwards, as ReportHtml does for the name and
  // the notes.
  const auto append = [&html, &first](QStringView part) {
    if (!first) html += QStringLiteral("</p><p>");
    first = false;
    html += part.toString().toHtmlEscaped();
  };
  // An empty line still reaches the last append and becomes an empty paragraph: "a", a blank line
  // and "b" give three paragraphs.
  for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
    QStringView rest = line;
    while (rest.size() > kMaxParagraph) {
      qsizetype cut = rest.left(kMaxParagraph).lastIndexOf(QLatin1Char(' '));
      // Covers a missing space (-1) and one in the first half, so a piece has at least about 1000
      // characters and the loop always advances. A line of 4500 characters without spaces becomes
      // 2000, 2000 and 500; with its last space at index 1500 the first piece has 1500 characters
      // and the space opens the next one.
      if (cut <= kMaxParagraph / 2) cut = kMaxParagraph;
      if (rest.at(cut - 1).isHighSurrogate()) --cut;  // a character stays whole
      append(rest.left(cut));
      rest = rest.mid(cut);
    }
    append(rest);
  }
  return html;
}

// A title short enough for the footer line; the footer elides it to the line's width.
QString FooterTitle(const QString& title) {
  // A plain cut before any font is measured, so a very long name does not have to be measured
  // whole for each page: 250 characters become 200 and an ellipsis.
  constexpr qsizetype kMaxFooterTitle = 200;
  if (title.size() <= kMaxFooterTitle) return title;
  qsizetype cut = kMaxFooterTitle;
  if (title.at(cut - 1).isHighSurrogate()) --cut;
  return title.left(cut) + QStringLiteral("…");
}

// Builds one season's HTML in the order inputs, checks, messages, formulas, results. The
// worksheet's texts are plain and are escaped here with Html.
QString SeasonHtml(const SeasonWorksheet& sheet) {
  QString html = QStringLiteral("<h2>%1</h2>").arg(Html(sheet.title));
  html += QStringLiteral(
      "<h3>Dane wejściowe</h3><table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" "
      "border=\"1\"><tr><th align=\"left\">Symbol</th><th align=\"left\">Opis</th>"
      "<th align=\"right\">Wartość</th><th align=\"left\">Jednostka</th></tr>");
  for (const WorksheetInput& input : sheet.inputs) {
    // An input shown rounded also gives the value the formulas use.
    const QString shown = input.usedText.empty()
                              ? Html(input.valueText)
                              : QStringLiteral("%1<br/>(w obliczeniu %2)")
                                    .arg(Html(input.valueText), Html(input.usedText));
    // The four texts go into one arg call, which replaces the markers in a single pass; chained
    // calls would take a "%2" inside a description for a marker. The value is already HTML, with a
    // possible line break, and must not be escaped again.
    html += QStringLiteral("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td><td>%4</td></tr>")
                .arg(Html(input.symbol), Html(input.description), shown, Html(input.unit));
  }
  html += QStringLiteral("</table>");

  html += QStringLiteral("<h3>Sprawdzenie danych</h3><ul>");
  for (const WorksheetStep& check : sheet.checks) {
    html += QStringLiteral("<li>%1: %2 – %3</li>")
                .arg(Html(check.symbolic), Html(check.substituted),
                     check.passed ? QStringLiteral("spełniony")
                                  : QStringLiteral("<b>niespełniony</b>"));
  }
  html += QStringLiteral("</ul>");
  if (!sheet.correctionMessage.empty()) {
    html += QStringLiteral(
                "<p style=\"color:#c00000\"><b>Komunikat programu: „%1”.</b> Wyniki tego sezonu "
                "nie są obliczane, dopóki dane nie zostaną poprawione.</p>")
                .arg(Html(sheet.correctionMessage));
  }
  if (!sheet.failure.empty())
    html += QStringLiteral("<p style=\"color:#c00000\"><b>%1</b></p>").arg(Html(sheet.failure));
  // The messages above do not end the function themselves; HasResults alone decides whether the
  // formulas and results follow.
  if (!sheet.HasResults()) return html;

  // The percent sign of the unit list is passed as an argument so that the pattern holds only real
  // markers. After it is inserted a comma follows it, not a digit, so the second arg call still
  // finds only %2.
  html += QStringLiteral(
              "<h3>Metoda obliczeń</h3><p>Wzory w kolejności obliczeń, w jednostkach podstawowych "
              "(°C, m³/h, kg/m³, kJ/kg, %1, h, kW, kWh, PLN, PLN/kWh, PLN/kW), z liczbami tego "
              "przypadku (najwyżej %2 cyfr znaczących):</p>")
              .arg(QStringLiteral("%"))
              .arg(kWorksheetDigits);
  for (const WorksheetStep& formula : sheet.formulas) {
    html += QStringLiteral("<p><i>%1</i><br/>%2 = %3</p>")
                .arg(Html(formula.description), Html(formula.symbolic), Html(formula.substituted));
  }
  html += QStringLiteral(
      "<h3>Wyniki</h3><table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"1\">"
      "<tr><th align=\"left\">Symbol</th><th align=\"left\">Opis</th>"
      "<th align=\"right\">Wartość</th><th align=\"left\">Jednostka</th></tr>");
  for (const WorksheetResult& result : sheet.results) {
    html += QStringLiteral(
                "<tr><td>%1</td><td>%2</td><td align=\"right\"><b>%3</b></td>"
                "<td>%4</td></tr>")
                .arg(Html(result.symbol), Html(result.description), Html(result.valueText),
                     Html(result.unit));
  }
  html += QStringLiteral("</table>");
  return html;
}

// The tools' HTML is appended as it is, after the seasons, so it must arrive escaped and with its
// tables closed.
QString ReportHtml(const Case& value, const QDateTime& when, const QString& toolsHtml) {
  QString html = QStringLiteral("<h1>Raport opłacalności odzysku energii</h1>");
  html += QStringLiteral("<p><b>Przypadek:</b> %1</p>").arg(Paragraphs(CaseName(value)));
  if (!value.notes.empty()) {
    html += QStringLiteral("<p><b>Uwagi:</b></p><p>%1</p>").arg(Paragraphs(ToQString(value.notes)));
  }
  html +=
      QStringLiteral("<p>Data: %1<br/>Program: %2<br/>Standard jednostek: %3</p>")
          .arg(when.toString(QStringLiteral("dd.MM.yyyy HH:mm")), ProgramLine(),
               value.standard == UnitStandard::IP ? QStringLiteral("IP") : QStringLiteral("ISO"));
  for (const SeasonWorksheet& sheet : WorkCase(value)) html += SeasonHtml(sheet);
  return html + toolsHtml;
}

// Shared by the document and the footer. PaintReport sets it again on the document, so a change
// here reaches both the layout and the painting.
QFont BodyFont() {
  QFont font(kFontFamily);
  font.setPointSize(kBodyPoints);
  font.setStyleHint(QFont::SansSerif);
  // Glyph widths as the font designs them, on every system: fontconfig's default on Linux, where
  // FreeType on Windows would round them to pixels and break the table's lines elsewhere.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  return font;
}

// The buffer holds the worst case, a text made only of quotes: each is doubled and two enclose the
// field, so 3 quotes need 8 bytes. The resize therefore only shrinks it; an empty text becomes a
// pair of quotes.
std::string CsvField(const std::string& text) {
  std::string out(text.size() * 2 + 2, '\0');
  const std::size_t written = csv_write(out.data(), out.size(), text.data(), text.size());
  out.resize(written);
  return out;
}

// The fields are quoted, so a semicolon or a line break inside a text does not split the row. The
// semicolon leaves the comma free for decimals.
std::string CsvRow(const std::vector<std::string>& fields) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += ';';
    row += CsvField(fields[i]);
  }
  return row + "\r\n";
}

// A symbol as a table cell: a number after a space is written in subscript ("x 1" becomes "x₁"),
// so that no spreadsheet program takes the cell for a date.
std::string CsvSymbol(const std::string& symbol) {
  static constexpr std::array<std::string_view, 10> kSubscripts{"₀", "₁", "₂", "₃", "₄",
                                                                "₅", "₆", "₇", "₈", "₉"};
  const std::size_t space = symbol.rfind(' ');
  // A symbol without a space, with a trailing space or with a non-digit after the last space stays
  // as it is: "t zad" is unchanged, while "e 2" becomes "e₂" and "x 12" becomes "x₁₂".
  if (space == std::string::npos || space + 1 == symbol.size() ||
      symbol.find_first_not_of("0123456789", space + 1) != std::string::npos)
    return symbol;
  std::string text = symbol.substr(0, space);
  // The test above leaves only digits here, so the index stays within 0 to 9.
  for (std::size_t i = space + 1; i < symbol.size(); ++i)
    text += kSubscripts.at(static_cast<std::size_t>(symbol[i] - '0'));
  return text;
}

}  // namespace

std::unique_ptr<QTextDocument> BuildReportDocument(const Case& value,
                                                   const ReportDefaults& defaults,
                                                   const QDateTime& when) {
  auto document = std::make_unique<QTextDocument>();
  document->setDefaultFont(BodyFont());
  // The style sheet applies to HTML set after it, so it has to come before setHtml.
  document->setDefaultStyleSheet(
      QStringLiteral("h1 { font-size: 16pt; } h2 { font-size: 13pt; margin-top: 14px; } "
                     "h3 { font-size: 11pt; margin-top: 8px; } th { background-color: #e0e0e0; }"));
  // The climate section is appended to the same object, so its HTML, images and CSV rows follow
  // those of the tools.
  ToolSections tools = BuildToolSections(value, defaults, kChartDotsPerMillimetre);
  AppendClimateSection(value, defaults, kChartDotsPerMillimetre, tools);
  // Registered under the addresses the image tags use, before the HTML that refers to them is
  // loaded.
  for (const auto& [url, image] : tools.images)
    document->addResource(QTextDocument::ImageResource, url, image);
  document->setHtml(ReportHtml(value, when, tools.html));
  document->setMetaInformation(QTextDocument::DocumentTitle, CaseName(value));
  return document;
}

void UseReportPageLayout(QPagedPaintDevice& device) {
  // A4 is 210 mm wide, so these margins leave 170 mm for the text; a wider image would not fit the
  // page.
  device.setPageLayout(QPageLayout(
      QPageSize(QPageSize::A4), QPageLayout::Portrait,
      QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
      QPageLayout::Millimeter));
}

void PaintReport(QTextDocument& document, QPagedPaintDevice& device) {
  // In device pixels: at 300 dots per inch the 170 mm of text width are about 2008 pixels. Only
  // the width and height are used below.
  const QRect paintRect = device.pageLayout().paintRectPixels(device.logicalDpiX());
  QPainter painter(&device);
  // Nothing is returned here, so a caller has to judge by the output, as WriteReportPdf does with
  // its test for empty bytes.
  if (!painter.isActive()) return;
  // Fonts are measured on the device, so that the layout matches what is painted.
  document.documentLayout()->setPaintDevice(&device);
  document.setDefaultFont(BodyFont());
  QFont footerFont = BodyFont();
  footerFont.setPointSize(kBodyPoints - 2);
  const QFontMetrics footerMetrics(footerFont, &device);
  // Two lines are kept free at the bottom: the footer text takes the lower one and the upper one
  // separates it from the body.
  const int footerHeight = footerMetrics.height() * 2;
  const QSizeF pageSize(paintRect.width(), paintRect.height() - footerHeight);
  // The page count depends on this size, so it is read only afterwards.
  document.setPageSize(pageSize);
  const int pages = std::max(1, document.pageCount());
  const QString title = FooterTitle(document.metaInformation(QTextDocument::DocumentTitle));

  for (int page = 0; page < pages; ++page) {
    // The painter has already opened the first page, so a new one is begun only from the second
    // on.
    if (page > 0) static_cast<QPagedPaintDevice&>(device).newPage();
    // The painter's origin is the paint rectangle's corner on every paged device.
    painter.save();
    // The laid-out document is one tall strip, and page n shows the slice that starts at n times
    // the page height. With a height of 3000, the third page takes 6000 to 9000 and the
    // translation moves it to 0.
    const QRectF visible(0, page * pageSize.height(), pageSize.width(), pageSize.height());
    painter.translate(0, -visible.top());
    // Set after the translation, so the rectangle is in document coordinates like the slice.
    painter.setClipRect(visible);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = visible;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    // Drops the translation and the clip; the footer lies below the clipped slice and would
    // otherwise be cut away.
    painter.restore();

    painter.setFont(footerFont);
    painter.setPen(Qt::black);
    const QRectF footer(0, paintRect.height() - footerMetrics.height(), paintRect.width(),
                        footerMetrics.height());
    const QString pageText = QStringLiteral("Strona %1 z %2").arg(page + 1).arg(pages);
    // The page number and three spaces are reserved first, so a long title is shortened before it
    // can run into the number.
    const qreal titleWidth =
        footer.width() - footerMetrics.horizontalAdvance(pageText + QStringLiteral("   "));
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
                     footerMetrics.elidedText(ProgramLine() + QStringLiteral(" · ") + title,
                                              Qt::ElideRight, static_cast<int>(titleWidth)));
    painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, pageText);
  }
}

bool WriteReportPdf(const Case& value, const ReportDefaults& defaults, const QDateTime& when,
                    const QString& path, QString* error) {
  QByteArray bytes;
  {
    // The inner scope destroys the writer and then the buffer before the bytes are read, so the
    // PDF is complete by then.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setResolution(300);
    writer.setCreator(ProgramLine());
    writer.setTitle(CaseName(value));
    UseReportPageLayout(writer);
    const auto document = BuildReportDocument(value, defaults, when);
    PaintReport(*document, writer);
  }
  if (bytes.isEmpty()) {
    if (error != nullptr)
      *error =
          QStringLiteral("Nie można zapisać raportu „%1”: nie powstała żadna strona.").arg(path);
    return false;
  }
  const std::filesystem::path file = QFile::encodeName(path).toStdString();
  // Cleared first, so that a failure which sets no errno is not explained by an older one; the
  // value is copied right after the call because later calls may change it.
  errno = 0;
  if (!WriteFileSafely(
          file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
    const int failure = errno;
    if (error != nullptr)
      *error = QStringLiteral("Nie można zapisać raportu „%1”: %2.")
                   .arg(path, ToQString(WriteFailureReason(file, failure)));
    return false;
  }
  return true;
}

std::string ReportCsv(const Case& value, const ReportDefaults& defaults) {
  // The byte-order mark lets spreadsheets that guess the encoding read the Polish letters.
  std::string csv = "\xEF\xBB\xBF";
  // The rows below keep these seven columns. "Wartość" takes the unrounded number, or stays empty,
  // and the last column takes the text as the report shows it; messages go into the description
  // column.
  csv += CsvRow({"Sezon", "Rodzaj", "Symbol", "Opis", "Wartość", "Jednostka", "Tekst raportu"});
  const auto number = [](std::optional<double> figure) {
    return figure ? FormatShortest(*figure, kScreenNumbers) : std::string();
  };
  for (const SeasonWorksheet& sheet : WorkCase(value)) {
    for (const WorksheetInput& input : sheet.inputs)
      csv += CsvRow({sheet.title, "dane", CsvSymbol(input.symbol), input.description,
                     number(input.value), input.unit, input.valueText});
    if (!sheet.correctionMessage.empty())
      csv += CsvRow({sheet.title, "komunikat", "", sheet.correctionMessage, "", "", ""});
    if (!sheet.failure.empty())
      csv += CsvRow({sheet.title, "komunikat", "", sheet.failure, "", "", ""});
    for (const WorksheetResult& result : sheet.results)
      csv += CsvRow({sheet.title, "wynik", CsvSymbol(result.symbol), result.description,
                     number(result.value), result.unit, result.valueText});
  }
  // A resolution of 0 makes the climate section skip its charts. The HTML that is built along the
  // way is dropped, and only the rows are used.
  ToolSections tools = BuildToolSections(value, defaults, 0.0);
  AppendClimateSection(value, defaults, 0.0, tools);
  for (const ToolCsvRow& row : tools.csv)
    csv += CsvRow({row.section, row.kind, CsvSymbol(row.symbol), row.description, number(row.value),
                   row.unit, row.text});
  return csv;
}

bool WriteReportCsv(const Case& value, const ReportDefaults& defaults, const QString& path,
                    QString* error) {
  const std::filesystem::path file = QFile::encodeName(path).toStdString();
  errno = 0;
  if (WriteFileSafely(file, ReportCsv(value, defaults))) return true;
  const int failure = errno;
  if (error != nullptr)
    *error = QStringLiteral("Nie można zapisać tabeli „%1”: %2.")
                 .arg(path, ToQString(WriteFailureReason(file, failure)));
  return false;
}

}  // namespace zarvik
