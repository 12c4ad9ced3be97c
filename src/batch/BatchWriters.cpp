// CSV, XLSX and JSON-lines writers of portfolio results.
#include "BatchWriters.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "SafeFile.h"
#include "ShortestText.h"
#include "ZipStream.h"

namespace zarvik::batch {
namespace {

// True when the columns hold the climate inputs (OutputColumnNames with `climate`).
bool HasClimateColumns(const std::vector<std::string>& columns) {
  // The first climate key stands for the whole group: when it is among the names, the writers
  // expect a column for each text of `row.climate`.
  return std::find(columns.begin(), columns.end(), kClimateInputKeys[0]) != columns.end();
}

// Ask for the message while the sink still holds the error of the failed call. A sink that has no
// system error answers 0, and the sentence then ends without a reason.
std::string WriteFailure(const ByteSink& sink) {
  std::string message = "nie można zapisać wyniku";
  if (sink.ErrorNumber() != 0) message += ": " + SystemErrorText(sink.ErrorNumber());
  return message;
}

// --- text -------------------------------------------------------------------------------------

bool NeedsQuotes(std::string_view text, char separator) {
  // front() and back() below need a text that is not empty; an empty cell stays without quotes.
  if (text.empty()) return false;
  // A CSV parser such as libcsv drops blanks around an unquoted field, so without the quotes a
  // name that starts with a space would read back changed.
  if (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' || text.back() == '\t') {
    return true;
  }
  return std::any_of(text.begin(), text.end(), [separator](char c) {
    return c == separator || c == '"' || c == '\r' || c == '\n';
  });
}

}  // namespace

void AppendCsvField(std::string_view text, char separator, std::string& out) {
  if (!NeedsQuotes(text, separator)) {
    out.append(text);
    return;
  }
  // libcsv doubles the quotes; at most 2n + 2 bytes.
  const std::size_t start = out.size();
  // The worst case is a text made of quotes alone: 3 bytes become 3 * 2 + 2 = 8. The text a"b also
  // gets 8 bytes here but fills 6 of them, "a""b", and the resize after the call cuts off the
  // other 2.
  out.resize(start + 2 * text.size() + 2);
  const std::size_t written =
      csv_write2(out.data() + start, out.size() - start, text.data(), text.size(), '"');
  out.resize(start + written);
}

namespace {

// --- CSV ----------------------------------------------------------------------------------------

// A writer of text formats: its bytes go straight to the sink.
class TextRowWriter : public RowWriter {
 public:
  explicit TextRowWriter(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)) {}

  bool WriteText(std::string_view text) override {
    // The sink's answer is turned into Error() at once, so a caller that gets false can show the
    // reason.
    if (sink_->Write(text)) return true;
    error_ = WriteFailure(*sink_);
    return false;
  }

  bool Finish() override {
    if (sink_->Finish()) return true;
    error_ = WriteFailure(*sink_);
    return false;
  }

 private:
  std::unique_ptr<ByteSink> sink_;
};

// Begin sets the layout flags and AppendRowText only reads them. Several threads may therefore
// format rows at once, provided Begin has returned before the first row.
class CsvWriter final : public TextRowWriter {
 public:
  CsvWriter(const OutputOptions& options, std::unique_ptr<ByteSink> sink)
      : TextRowWriter(std::move(sink)), options_(options) {}

  [[nodiscard]] bool WritesText() const override { return true; }

  void AppendRowText(const RowResult& row, std::string& out) const override {
    const char separator = options_.separator;
    AppendCsvField(row.name, separator, out);
    out.push_back(separator);
    AppendCsvField(row.mode, separator, out);
    // The figures go through a buffer on the stack and join the text in one piece.
    constexpr std::size_t kFigureWidth = kShortestTextSize;
    // One width per figure and one more for the closing separator. Writing through `end` has no
    // bounds check, so a figure with its separator, and its quotes if it gets them, has to fit the
    // width; a new numeric column must be counted in this size too.
    std::array<char, (kLastSlot + kAnnualColumnNames.size() + 1) * kFigureWidth> figures{};
    char* end = figures.data();
    // The separator goes out before the value is looked at, so a missing value still leaves an
    // empty cell and the later columns stay under their names.
    const auto figure = [&](const std::optional<double>& value, std::string_view known) {
      *end++ = separator;
      if (!value) return;
      char* start = end;
      // A known text, the one kept with an input, is copied as it stands; otherwise the value is
      // formatted as its shortest text. Both use a point, which the lines below may turn into a
      // comma.
      end = known.empty() ? WriteShortest(end, *value) : std::copy(known.begin(), known.end(), end);
      if (!options_.decimalComma) return;
      // The search begins at this figure's own start, so earlier figures in the buffer are not
      // touched. A whole number has no point and needs neither a comma nor quotes.
      char* point = std::find(start, end, '.');
      if (point == end) return;
      *point = ',';
      if (separator == ',') {  // a decimal comma among comma separators needs quotes
        // Shifting the text by one makes room for the opening quote; memmove is needed because the
        // two ranges overlap. For 1.25 the four bytes 1,25 move up by one, and with both quotes
        // the cell takes six bytes: "1,25".
        std::memmove(start + 1, start, static_cast<std::size_t>(end - start));
        *start = '"';
        ++end;
        *end++ = '"';
      }
    };
    // Slots up to kLastInputSlot have a text in `inputTexts`; later slots are results, so they
    // pass an empty text and are formatted from the value.
    for (int n = kFirstInputSlot; n <= kLastSlot; ++n) {
      const auto index = static_cast<std::size_t>(n);
      figure(row.values[index], n <= kLastInputSlot ? row.inputTexts[index].View() : "");
    }
    if (annual_) {
      for (const auto& value : row.annual) figure(value, "");
    }
    *end++ = separator;
    // The buffer ends with a separator, and each climate text below brings its own after it. The
    // message therefore has exactly one separator before it, with or without the climate columns.
    out.append(figures.data(), end);
    if (climate_) {
      for (const std::string& text : row.climate) {
        AppendCsvField(text, separator, out);
        out.push_back(separator);
      }
    }
    AppendCsvField(row.message, separator, out);
    if (annual_) {
      out.push_back(separator);
      AppendCsvField(row.warning, separator, out);
    }
    out.push_back('\n');
  }

  bool Begin(const std::vector<std::string>& columns) override {
    // The layout is read from the column list alone: a list longer than the plain one turns on the
    // annual figures and the warning. The order in AppendRowText has to match the order of these
    // names.
    annual_ = columns.size() > OutputColumnNames(false).size();
    climate_ = HasClimateColumns(columns);
    // The byte order mark tells a spreadsheet program that the file is UTF-8 ("°C", Polish
    // letters).
    std::string line = options_.byteOrderMark ? "\xEF\xBB\xBF" : "";
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) line.push_back(options_.separator);
      // Names go through the same quoting as cells, so a name that holds the separator remains one
      // column.
      AppendCsvField(columns[i], options_.separator, line);
    }
    line.push_back('\n');
    return WriteText(line);
  }

 private:
  OutputOptions options_;
  bool annual_ = false;
  bool climate_ = false;
};

// --- JSON lines ---------------------------------------------------------------------------------

class JsonLinesWriter final : public TextRowWriter {
 public:
  explicit JsonLinesWriter(std::unique_ptr<ByteSink> sink) : TextRowWriter(std::move(sink)) {}

  [[nodiscard]] bool WritesText() const override { return true; }

  void AppendRowText(const RowResult& row, std::string& out) const override {
    out.push_back('{');
    // The position of a key decides which value it gets. The text columns are tested first because
    // their positions would otherwise be taken for slots in the last branch and index the figures.
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (i > 0) out.push_back(',');
      out += keys_[i];
      out.push_back(':');
      if (i == 0) {
        AppendString(row.name, out);
      } else if (i == 1) {
        AppendString(row.mode, out);
      } else if (i == messageKey_) {
        AppendString(row.message, out);
      } else if (i == warningKey_) {
        // An absent group has climateKey_ equal to keys_.size(), which `i` never reaches. When
        // present, its columns must stand side by side in the order of `row.climate`.
        AppendString(row.warning, out);
      } else if (i >= climateKey_ && i < climateKey_ + kClimateInputKeys.size()) {
        AppendString(row.climate[i - climateKey_], out);
      } else {
        // Keys 0 and 1 are the name and the mode, so key 2 is slot 1. The first slot after
        // kLastSlot is annual[0], which is why 1 more is subtracted there.
        const std::size_t slot = i - 1;
        const auto& value = slot <= kLastSlot ? row.values[slot] : row.annual[slot - kLastSlot - 1];
        const std::string_view known =
            slot <= kLastInputSlot ? row.inputTexts[slot].View() : std::string_view();
        // The known text goes in without quotes, so it has to be a valid JSON number. A value
        // formatted here keeps the decimal point whatever the options say, as JSON allows no
        // comma.
        if (!known.empty()) {
          out += known;
        } else if (value) {
          AppendNumber(*value, false, out);
        } else {
          out += "null";
        }
      }
    }
    out += "}\n";
  }

  bool Begin(const std::vector<std::string>& columns) override {
    keys_.clear();
    // The names are escaped and quoted once here, so that a row only has to append them.
    for (const std::string& column : columns) keys_.push_back(nlohmann::json(column).dump());
    const auto key = [&columns](std::string_view name) {
      return static_cast<std::size_t>(std::find(columns.begin(), columns.end(), name) -
                                      columns.begin());
    };
    // The lookup gives columns.size() for a name that is not there, so the comparison in
    // AppendRowText never matches it.
    messageKey_ = key("message");
    warningKey_ = key("warning");
    climateKey_ = key(kClimateInputKeys[0]);
    // Nothing is written yet: the names travel in each object, so this format has no header line.
    return true;
  }

 private:
  static void AppendString(const std::string& text, std::string& out) {
    // Without the `replace` handler, dump would throw on invalid UTF-8; with it, the bad bytes
    // become U+FFFD. Line breaks inside a text are escaped, which keeps one object on one line.
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }

  std::vector<std::string> keys_;  // the column names as JSON strings
  std::size_t messageKey_ = 0;     // the keys of the texts; keys_.size() when absent
  std::size_t warningKey_ = 0;
  std::size_t climateKey_ = 0;  // the first of the climate columns
};

// --- XLSX ---------------------------------------------------------------------------------------

// The parts of a workbook around its sheets. Every .xml part that has no override is a sheet.
constexpr std::string_view kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";
constexpr std::string_view kPackageRelationships =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";
// The cells written below name no style, so they use the single cell format here. The two fills
// come first because spreadsheet programs reserve those places for them.
constexpr std::string_view kStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill>)"
    R"(<fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";
// A sheet up to its first row; the header row stays in view when the sheet scrolls.
constexpr std::string_view kSheetStart =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<sheetViews><sheetView workbookViewId="0">)"
    R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)"
    R"(</sheetView></sheetViews><sheetData>)";
constexpr std::string_view kSheetEnd = "</sheetData></worksheet>";

// Rows of a sheet, the header included.
constexpr std::uint64_t kMaxSheetRows = 1048576;
// Characters of a cell (counted in UTF-16 units, as the spreadsheet counts them).
constexpr std::size_t kMaxCellUnits = 32767;
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Appends `text` as XML character data that a spreadsheet accepts: markup escaped, invalid UTF-8
// and characters XML cannot hold replaced by U+FFFD, cut after the most a cell holds.
void AppendXmlText(std::string_view text, std::string& out) {
  // Counts what the spreadsheet will see, not the bytes appended: "&amp;" is five bytes here but
  // one unit.
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < text.size() && units < kMaxCellUnits) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // An XML parser turns a bare carriage return into a line feed, so it is written as a
        // character reference to survive.
        case '\r': out += "&#13;"; break;
        case '\t':
        case '\n': out.push_back(static_cast<char>(c)); break;
        default:
          // XML 1.0 does not allow the control characters below 0x20 other than tab, line feed and
          // carriage return, not even escaped; one of them would make the whole sheet unreadable.
          if (c < 0x20) {
            out += kReplacementCharacter;
          } else {
            out.push_back(static_cast<char>(c));
          }
      }
      ++i;
      ++units;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text.substr(i));
    // U+FFFE and U+FFFF are valid UTF-8 sequences but not XML characters. Testing the length first
    // ensures that the next two bytes exist before they are read.
    const bool noCharacter = length == 3 && c == 0xEF && text[i + 1] == '\xBF' &&
                             (text[i + 2] == '\xBE' || text[i + 2] == '\xBF');
    if (length == 0 || noCharacter) {
      out += kReplacementCharacter;
      // An invalid byte has length 0; stepping over at least one byte keeps the loop from standing
      // still.
      i += std::max<std::size_t>(length, 1);
      ++units;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
    // A character of four bytes lies above U+FFFF and takes a surrogate pair, two units, in
    // UTF-16.
    units += length == 4 ? 2 : 1;
  }
}

void AppendStringCell(std::string_view text, std::string& out) {
  // Cells carry no reference such as B2, so their place in the row decides their column. An empty
  // cell must still be written or the later ones would move left.
  if (text.empty()) {
    out += "<c/>";
    return;
  }
  // Without xml:space="preserve" a spreadsheet may drop blanks at either end of the text.
  const bool spaced = text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
                      text.back() == '\t' || text.front() == '\n' || text.back() == '\n';
  out +=
      spaced ? R"(<c t="inlineStr"><is><t xml:space="preserve">)" : R"(<c t="inlineStr"><is><t>)";
  AppendXmlText(text, out);
  out += "</t></is></c>";
}

void AppendNumberCell(const std::optional<double>& value, std::string_view known,
                      std::string& out) {
  if (!value) {
    out += "<c/>";
    return;
  }
  out += "<c><v>";
  if (known.empty()) {
    std::array<char, kShortestTextSize> buffer{};
    out.append(buffer.data(), WriteShortest(buffer.data(), *value));
  } else {
    // Written without escaping, so the known text must be a plain number with a decimal point.
    out += known;
  }
  out += "</v></c>";
}

// A block of rows as the writer hands it on: the lengths and checksum of the text, the number of
// rows, then the deflated text.
struct SealedHeader {
  // Length of the text before deflating; WriteText hands it to InflatePiece when it has to split
  // the block.
  std::uint64_t length = 0;
  std::uint64_t rows = 0;
  std::uint32_t crc = 0;
};

// The workbook is written as it goes: its sheets are streams of deflated rows, compressed on the
// threads that format them, in a ZIP archive written front to back, so that it goes to any sink
// with memory that does not grow with the output.
class XlsxWriter final : public RowWriter {
 public:
  explicit XlsxWriter(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)), zip_(*sink_) {}

  [[nodiscard]] bool WritesText() const override { return true; }

  void AppendRowText(const RowResult& row, std::string& out) const override {
    out += "<row>";
    AppendStringCell(row.name, out);
    AppendStringCell(row.mode, out);
    for (int n = kFirstInputSlot; n <= kLastSlot; ++n) {
      const auto index = static_cast<std::size_t>(n);
      AppendNumberCell(row.values[index], n <= kLastInputSlot ? row.inputTexts[index].View() : "",
                       out);
    }
    if (annual_) {
      for (const auto& value : row.annual) AppendNumberCell(value, "", out);
    }
    if (climate_) {
      for (const std::string& text : row.climate) AppendStringCell(text, out);
    }
    AppendStringCell(row.message, out);
    if (annual_) AppendStringCell(row.warning, out);
    out += "</row>";
  }

  void SealText(std::string& text, std::size_t rows) const override {
    // The costly compression happens here, on the formatting thread, and touches no member. The
    // row count travels in the header because WriteText cannot count rows in deflated bytes.
    const DeflatedPiece piece = DeflatePiece(text);
    const SealedHeader header{piece.length, rows, piece.crc};
    text.resize(sizeof header + piece.bytes.size());
    // Copied byte by byte, as a string's buffer need not be aligned for the struct. The header
    // must therefore stay trivially copyable, and WriteText must read it back with the same
    // layout.
    std::memcpy(text.data(), &header, sizeof header);
    std::memcpy(text.data() + sizeof header, piece.bytes.data(), piece.bytes.size());
  }

  bool Begin(const std::vector<std::string>& columns) override {
    // Kept because each further sheet repeats the header row; it has to be set before NewSheet
    // below.
    columns_ = columns;
    annual_ = columns.size() > OutputColumnNames(false).size();
    climate_ = HasClimateColumns(columns);
    // These two parts do not depend on the number of sheets, so they can go first. The workbook
    // part lists the sheets and has to wait for Finish.
    return Check(zip_.BeginEntry("[Content_Types].xml") && zip_.AddText(kContentTypes) &&
                 zip_.EndEntry() && zip_.BeginEntry("_rels/.rels") &&
                 zip_.AddText(kPackageRelationships) && zip_.EndEntry() && NewSheet());
  }

  bool WriteText(std::string_view sealed) override {
    // A block too short for a header holds no rows, so there is nothing to write.
    if (sealed.size() < sizeof(SealedHeader)) return true;
    SealedHeader header;
    std::memcpy(&header, sealed.data(), sizeof header);
    DeflatedPiece piece;
    piece.bytes = sealed.substr(sizeof header);
    piece.crc = header.crc;
    piece.length = header.length;
    // A block that fits is passed on still deflated. The header row counts too, so a new sheet
    // takes 1048575 more rows.
    if (rows_ + header.rows <= kMaxSheetRows) {
      rows_ += header.rows;
      return Check(zip_.AddPiece(piece));
    }
    // The block reaches past the end of the sheet: its rows are split where the sheet ends.
    const std::string text = InflatePiece(piece.bytes, piece.length);
    // With 1048570 rows on the sheet and a block of 10, 6 rows fit and 4 go to the next sheet,
    // whose count becomes 1 + 4 = 5.
    const std::uint64_t fitting = kMaxSheetRows - rows_;
    std::size_t split = 0;
    for (std::uint64_t row = 0; row < fitting; ++row) {
      // Cell texts have their "<" escaped, so "</row>" appears only as the end of a row. The
      // search relies on the block holding as many rows as its header says.
      split = text.find("</row>", split) + std::string_view("</row>").size();
    }
    const std::string_view all(text);
    // The old sheet must be closed before the new one begins, as the archive is written front to
    // back. NewSheet resets rows_ to 1, so the remaining rows are added after it.
    if (!Check(zip_.AddText(all.substr(0, split))) || !EndSheet() || !NewSheet()) return false;
    rows_ += header.rows - fitting;
    return Check(zip_.AddText(all.substr(split)));
  }

  bool Finish() override {
    // By now the number of sheets is final, so the parts that list them can be written.
    if (!EndSheet()) return false;
    std::string workbook =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        "\n"
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
    std::string relationships =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        "\n"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    // One number ties the pieces together: sheet 2 has the id rId2 in both parts and the file
    // sheet2.xml, the name NewSheet gave it. The styles use rIdStyles, which cannot clash with a
    // numbered id.
    for (int sheet = 1; sheet <= sheets_; ++sheet) {
      const std::string number = std::to_string(sheet);
      workbook.append(R"(<sheet name=")")
          .append(SheetName(sheet))
          .append(R"(" sheetId=")")
          .append(number)
          .append(R"(" r:id="rId)")
          .append(number)
          .append(R"("/>)");
      relationships.append(R"(<Relationship Id="rId)")
          .append(number)
          .append(
              R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet)")
          .append(number)
          .append(R"(.xml"/>)");
    }
    workbook += "</sheets></workbook>";
    relationships +=
        R"(<Relationship Id="rIdStyles" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        "</Relationships>";
    if (!Check(zip_.BeginEntry("xl/workbook.xml") && zip_.AddText(workbook) && zip_.EndEntry() &&
               zip_.BeginEntry("xl/_rels/workbook.xml.rels") && zip_.AddText(relationships) &&
               zip_.EndEntry() && zip_.BeginEntry("xl/styles.xml") && zip_.AddText(kStyles) &&
               zip_.EndEntry() && zip_.Finish())) {
      return false;
    }
    // The sink comes last: it may put the output file in place, so the archive has to be complete
    // before that.
    return Check(sink_->Finish());
  }

 private:
  static std::string SheetName(int sheet) {
    // Names must differ within a workbook: "Portfel", then "Portfel 2", "Portfel 3". They are put
    // into an XML attribute without escaping.
    return sheet == 1 ? std::string("Portfel") : "Portfel " + std::to_string(sheet);
  }

  bool Check(bool written) {
    // The archive writes through this sink, so the reason for its failure is asked of the sink.
    if (!written) error_ = WriteFailure(*sink_);
    return written;
  }

  bool NewSheet() {
    ++sheets_;
    std::string start(kSheetStart);
    start += "<row>";
    for (const std::string& column : columns_) AppendStringCell(column, start);
    start += "</row>";
    // The header row just built is the first row of the sheet and counts towards its limit.
    rows_ = 1;
    return Check(zip_.BeginEntry("xl/worksheets/sheet" + std::to_string(sheets_) + ".xml") &&
                 zip_.AddText(start));
  }

  bool EndSheet() { return Check(zip_.AddText(kSheetEnd) && zip_.EndEntry()); }

  // Must stay declared before `zip_`: members are initialised in this order, and the constructor
  // of `zip_` is given *sink_.
  std::unique_ptr<ByteSink> sink_;
  ZipStream zip_;
  std::uint64_t rows_ = 0;  // rows of the current sheet, the header included
  int sheets_ = 0;
  std::vector<std::string> columns_;
  bool annual_ = false;
  bool climate_ = false;
};

}  // namespace

void AppendNumber(double value, bool decimalComma, std::string& out) {
  std::array<char, kShortestTextSize> buffer{};
  char* end = WriteShortest(buffer.data(), value);
  const std::size_t start = out.size();
  out.append(buffer.data(), end);
  if (decimalComma) {
    // Starts at the number just appended, so points already in `out` stay as they are.
    for (std::size_t i = start; i < out.size(); ++i) {
      if (out[i] == '.') out[i] = ',';
    }
  }
}

void RowWriter::AppendRowText(const RowResult& /*row*/, std::string& /*out*/) const {}

// Leaves the text as it is, so CSV and JSON lines reach WriteText just as AppendRowText made them.
void RowWriter::SealText(std::string& /*text*/, std::size_t /*rows*/) const {}

bool RowWriter::WriteText(std::string_view /*text*/) { return true; }

// The base versions do nothing and report success, so a writer overrides only the path it
// announces through WritesText.
bool RowWriter::WriteRow(const RowResult& /*row*/) { return true; }

std::unique_ptr<RowWriter> MakeWriter(const OutputOptions& options,
                                      std::unique_ptr<ByteSink> sink) {
  switch (options.format) {
    case OutputFormat::Xlsx: return std::make_unique<XlsxWriter>(std::move(sink));
    case OutputFormat::JsonLines: return std::make_unique<JsonLinesWriter>(std::move(sink));
    // CSV leaves the switch for the return below it, so a writer is returned on every path. It is
    // also the one format that takes the options.
    case OutputFormat::Csv: break;
  }
  return std::make_unique<CsvWriter>(options, std::move(sink));
}

}  // namespace zarvik::batch
