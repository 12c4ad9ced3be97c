// Streaming CSV input through libcsv.
#include "CsvInput.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "Platform.h"
#include "SafeFile.h"

namespace zarvik::batch {
namespace {

constexpr std::size_t kChunkSize = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What a file that is no CSV table starts with, and what to do about it.
struct ForeignStart {
  std::string_view signature;
  const char* message;
};
constexpr std::string_view kZipStart("PK\x03\x04", 4);
constexpr std::array<ForeignStart, 3> kForeignStarts{{
    {"\xD0\xCF\x11\xE0",
     "to jest skoroszyt w starym formacie XLS, a czytane są tylko tabele CSV: zapisz arkusz jako "
     "„CSV UTF-8” albo „CSV”"},
    {"\xFF\xFE",
     "plik jest zapisany w kodowaniu UTF-16 („tekst Unicode”): zapisz arkusz jako „CSV UTF-8” "
     "albo „CSV”"},
    {"\xFE\xFF",
     "plik jest zapisany w kodowaniu UTF-16 („tekst Unicode”): zapisz arkusz jako „CSV UTF-8” "
     "albo „CSV”"},
}};

// What a ZIP archive at the start of a file holds, named by its first entries: an OpenDocument
// file names its type in a first entry "mimetype", a workbook of Office Open XML has its parts
// under "xl/".
const char* ZipArchiveProblem(std::string_view start) {
  constexpr std::size_t kNameAt = 30;  // the first entry's name, after its local header
  const auto byte = [start](std::size_t at) {
    return at < start.size() ? static_cast<std::size_t>(static_cast<unsigned char>(start[at])) : 0;
  };
  const std::size_t nameLength = byte(26) | (byte(27) << 8);
  const std::size_t extraLength = byte(28) | (byte(29) << 8);
  if (start.substr(std::min(kNameAt, start.size()), nameLength) == "mimetype") {
    const std::string_view type =
        start.substr(std::min(kNameAt + nameLength + extraLength, start.size()));
    if (type.starts_with("application/vnd.oasis.opendocument.spreadsheet"))
      return "to jest arkusz ODS (OpenDocument, archiwum ZIP), a czytane są tylko tabele CSV: "
             "zapisz arkusz w programie kalkulacyjnym jako „CSV UTF-8” albo „CSV”";
    return "to jest dokument OpenDocument (archiwum ZIP), a czytane są tylko tabele CSV";
  }
  if (start.find("xl/") != std::string_view::npos)
    return "to jest skoroszyt XLSX (archiwum ZIP), a czytane są tylko tabele CSV: zapisz arkusz "
           "w programie kalkulacyjnym jako „CSV UTF-8” albo „CSV”";
  return "to jest archiwum ZIP, a czytane są tylko tabele CSV: rozpakuj z niego tabelę CSV";
}

// True when `text` is UTF-8 from its first byte on; a sequence cut by the end of the text counts
// as UTF-8, as the rest of it may follow.
bool LooksLikeUtf8(std::string_view text) {
  // A length of 0 means no complete sequence starts at i. That is tolerated within the last three
  // bytes if the byte can lead a sequence: a chunk ending in 0xC5, the first half of "ł", still
  // counts as UTF-8, while a lone 0xB9 does not.
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text.substr(i));
    if (length == 0) return text.size() - i < 4 && static_cast<unsigned char>(text[i]) >= 0xC2;
    i += length;
  }
  return true;
}

// What a text says of its encoding: the sequences of several bytes that are valid UTF-8, and the
// bytes outside ASCII that are not. A sequence cut by the end of one piece is completed by the
// next one.
class Utf8Evidence {
 public:
  void Add(std::string_view piece) {
    tail_.append(piece);
    std::string_view text(tail_);
    std::size_t i = 0;
    while (i < text.size()) {
      if (static_cast<unsigned char>(text[i]) < 0x80) {
        ++i;
        continue;
      }
      const std::size_t length = Utf8SequenceLength(text.substr(i));
      if (length == 0) {
        if (text.size() - i < 4 && LooksLikeUtf8(text.substr(i))) break;  // may go on
        ++invalid_;
        ++i;
      } else {
        ++valid_;
        i += length;
      }
    }
    tail_.erase(0, i);
  }
  // A cut sequence at the very end is one invalid byte.
  void Finish() {
    if (!tail_.empty()) ++invalid_;
    tail_.clear();
  }
  // UTF-8 unless bytes that are not outnumber the valid sequences four to one: a text in
  // Windows-1250 makes valid sequences of several bytes only by chance (an upper-case letter
  // with a diacritic before one of a few others), and a text in UTF-8 has an invalid byte only
  // where something damaged it.
  [[nodiscard]] bool SaysUtf8() const { return valid_ > 0 && valid_ * 4 >= invalid_; }
  [[nodiscard]] bool SaysNothing() const { return valid_ == 0 && invalid_ == 0; }

 private:
  std::string tail_;
  std::uint64_t valid_ = 0;
  std::uint64_t invalid_ = 0;
};

// Whole mebibytes print as MiB, all else as KiB rounded down: 1048576 gives 1 MiB, 1572864 gives
// 1536 KiB. The no-break space keeps number and unit on one line.
std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kKiB = 1024;
  if (bytes % (kKiB * kKiB) == 0) return std::to_string(bytes / kKiB / kKiB) + "\u00A0MiB";
  return std::to_string(bytes / kKiB) + "\u00A0KiB";
}

}  // namespace

// firstCells_ keeps one entry more than there are rows, so it starts with the 0 at which the first
// row begins.
void RowBlock::Clear() {
  text_.clear();
  cellEnds_.clear();
  firstCells_.assign(1, 0);
  numbers_.clear();
  pendingCells_ = 0;
}

// Cells lie end to end in text_, and only their ends are stored. A row of "ab", "" and "c" gives
// text "abc", ends 2, 2, 3 and, after EndRow, firstCells_ 0, 3. The cell belongs to no row until
// EndRow is called.
void RowBlock::AddCell(std::string_view text) {
  if (firstCells_.empty()) firstCells_.push_back(0);
  text_.append(text);
  cellEnds_.push_back(text_.size());
  ++pendingCells_;
}

// Carries the cells of an unfinished row to another block. With ends 2, 5, 9, 10 and two pending
// cells, first is 2: the texts at 5 to 9 and 9 to 10 move, and text_ is cut back to 5 bytes.
// Completed rows stay untouched.
void RowBlock::MovePendingCellsTo(RowBlock& other) {
  if (pendingCells_ == 0) return;
  const std::size_t first = cellEnds_.size() - pendingCells_;
  for (std::size_t cell = first; cell < cellEnds_.size(); ++cell) {
    const std::size_t begin = cell == 0 ? 0 : cellEnds_[cell - 1];
    other.AddCell(std::string_view(text_).substr(begin, cellEnds_[cell] - begin));
  }
  text_.resize(first == 0 ? 0 : cellEnds_[first - 1]);
  cellEnds_.resize(first);
  pendingCells_ = 0;
}

void RowBlock::EndRow(long rowNumber) {
  numbers_.push_back(rowNumber);
  firstCells_.push_back(cellEnds_.size());
  pendingCells_ = 0;
}

std::size_t RowBlock::Row::Count() const {
  return block_->firstCells_[row_ + 1] - block_->firstCells_[row_];
}

// A cell begins where the one before it ends, even across rows. The view points into the block's
// text, so it is valid until the block is changed; index must be below Count().
std::string_view RowBlock::Row::Cell(std::size_t index) const {
  const std::size_t cell = block_->firstCells_[row_] + index;
  const std::size_t begin = cell == 0 ? 0 : block_->cellEnds_[cell - 1];
  return std::string_view(block_->text_).substr(begin, block_->cellEnds_[cell] - begin);
}

// Commas and semicolons inside quotes do not count, so a;"b, c";d has two semicolons and no comma.
// A doubled quote toggles the state twice and leaves it as it was. A tie, or a header with
// neither, gives a comma.
char DetectSeparator(std::string_view headerLine) {
  std::size_t commas = 0;
  std::size_t semicolons = 0;
  bool quoted = false;
  for (const char c : headerLine) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n') break;
    if (c == ',') ++commas;
    if (c == ';') ++semicolons;
  }
  return semicolons > commas ? ';' : ',';
}

CsvReader::CsvReader(int fd) : fd_(fd) {
  csv_init(&parser_, 0);
  current_.Clear();
}

CsvReader::~CsvReader() { csv_free(&parser_); }

void CsvReader::OnCell(void* data, std::size_t size, void* self) {
  auto& reader = *static_cast<CsvReader*>(self);
  // The extra 1 stands for the separator or line break, so empty cells count towards the record
  // limit too.
  reader.recordBytes_ += size + 1;
  ++reader.recordCells_;
  if (size > kMaxCellBytes || reader.recordBytes_ > kMaxRecordBytes ||
      reader.recordCells_ > kMaxRecordCells) {
    reader.tooLong_ = true;
  }
  // The callback cannot stop the parser, so the rest of the chunk is discarded here and Feed
  // reports the error afterwards.
  if (reader.tooLong_) return;
  const std::string_view text(data == nullptr ? "" : static_cast<const char*>(data), size);
  if (reader.recordsSeen_ == 0) {
    reader.header_.emplace_back(text);
  } else {
    reader.current_.AddCell(text);
  }
}

void CsvReader::OnRowEnd(int /*terminator*/, void* self) {
  auto& reader = *static_cast<CsvReader*>(self);
  if (reader.recordBytes_ > kMaxRecordBytes) reader.tooLong_ = true;
  // The counters are left as they are, because Feed reads them to tell which limit was passed.
  if (reader.tooLong_) return;
  reader.recordBytes_ = 0;
  reader.recordCells_ = 0;
  ++reader.recordsSeen_;
  // The header is record 1, so the first data row gets number 2.
  if (reader.recordsSeen_ > 1) reader.current_.EndRow(reader.recordsSeen_);
}

bool CsvReader::ReadChunk(std::string& error) {
  const bool first = bytesRead_ == 0;
  chunk_.resize(kChunkSize);
  const std::ptrdiff_t n = platform::ReadSome(fd_, chunk_.data(), chunk_.size());
  if (n < 0) {
    error = "błąd odczytu: " + SystemErrorText(errno);
    chunk_.clear();
    return false;
  }
  chunk_.resize(static_cast<std::size_t>(n));
  bytesRead_ += static_cast<std::uint64_t>(n);
  if (n == 0) ended_ = true;
  if (first && chunk_.starts_with(kZipStart)) {
    error = ZipArchiveProblem(chunk_);
    return false;
  }
  if (first) {
    for (const ForeignStart& foreign : kForeignStarts) {
      if (chunk_.starts_with(foreign.signature)) {
        error = foreign.message;
        return false;
      }
    }
  }
  if (chunk_.find('\0') != std::string::npos) {
    error = "plik zawiera bajty zerowe (NUL): to nie jest tabela CSV";
    return false;
  }
  Decode();
  return true;
}

void CsvReader::Decode() {
  if (encoding_ == Encoding::Undecided) {
    const auto outside = std::find_if(chunk_.begin(), chunk_.end(),
                                      [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (outside == chunk_.end()) return;
    const auto from = static_cast<std::size_t>(outside - chunk_.begin());
    encoding_ = WholeFileSaysUtf8(std::string_view(chunk_).substr(from)) ? Encoding::Utf8
                                                                         : Encoding::Windows1250;
  }
  if (encoding_ == Encoding::Windows1250) chunk_ = platform::FromWindows1250(chunk_);
}

bool CsvReader::WholeFileSaysUtf8(std::string_view rest) const {
  // A regular file is read through once more from its start, so that the whole of it decides;
  // a stream only shows what has come so far.
  Utf8Evidence evidence;
  if (platform::StatusOfDescriptor(fd_).kind == platform::FileKind::Regular) {
    std::string buffer(std::size_t{1} << 20, '\0');
    std::uint64_t offset = 0;
    for (;;) {
      const std::ptrdiff_t n = platform::ReadAt(fd_, buffer.data(), buffer.size(), offset);
      if (n <= 0) break;
      evidence.Add(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
      offset += static_cast<std::uint64_t>(n);
    }
    evidence.Finish();
    if (!evidence.SaysNothing()) return evidence.SaysUtf8();
  }
  Utf8Evidence seen;
  seen.Add(rest);
  if (ended_) seen.Finish();
  return seen.SaysUtf8();
}

bool CsvReader::Feed(std::string_view bytes, std::string& error) {
  if (csv_parse(&parser_, bytes.data(), bytes.size(), OnCell, OnRowEnd, this) != bytes.size()) {
    error = std::string("błąd składni CSV: ") + csv_strerror(csv_error(&parser_));
    return false;
  }
  // The cell being read is in the parser's buffer; the record's earlier cells are counted.
  if (tooLong_ || parser_.entry_pos > kMaxCellBytes ||
      recordBytes_ + parser_.entry_pos > kMaxRecordBytes) {
    // recordsSeen_ counts completed records, header included: after the header and four rows it is
    // 5, and the row at fault is 6.
    const std::string row = "wiersz " + std::to_string(recordsSeen_ + 1) + ": ";
    if (recordCells_ > kMaxRecordCells) {
      error = row + "więcej niż " + std::to_string(kMaxRecordCells) +
              " komórek (to nie wygląda na tabelę portfela)";
    } else if (recordBytes_ + parser_.entry_pos > kMaxRecordBytes) {
      error = row + "wiersz dłuższy niż " + SizeText(kMaxRecordBytes) +
              " (to nie wygląda na tabelę portfela)";
    } else {
      error = row + "komórka dłuższa niż " + SizeText(kMaxCellBytes) +
              " (to nie wygląda na tabelę portfela)";
    }
    return false;
  }
  return true;
}

bool CsvReader::ParseNextChunk(std::string& error) {
  // Keeps csv_fini from running twice; it delivers a last record that has no line break after it.
  if (finished_) return true;
  if (!ReadChunk(error)) return false;
  if (!Feed(chunk_, error)) return false;
  if (ended_) {
    csv_fini(&parser_, OnCell, OnRowEnd, this);
    finished_ = true;
  }
  return true;
}

// Must run once before ReadRows: it sets the separator and drops the byte order mark before any
// byte is parsed. Data rows that arrive in the same chunks are already parsed into current_, where
// ReadRows finds them.
bool CsvReader::ReadHeader(std::vector<std::string>& header, std::string& error) {
  header.clear();
  // The bytes up to the first line break decide the separator.
  std::string start;
  constexpr std::size_t kHeaderScanLimit = 1 << 20;
  while (!ended_ && start.find('\n') == std::string::npos && start.size() < kHeaderScanLimit) {
    if (!ReadChunk(error)) return false;
    start += chunk_;
  }
  std::string_view bytes(start);
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  separator_ = DetectSeparator(bytes);
  csv_set_delim(&parser_, static_cast<unsigned char>(separator_));
  if (!Feed(bytes, error)) return false;
  if (ended_) {
    csv_fini(&parser_, OnCell, OnRowEnd, this);
    finished_ = true;
  }
  while (recordsSeen_ == 0 && !finished_) {
    if (!ParseNextChunk(error)) return false;
  }
  if (recordsSeen_ == 0) {
    error = "brak wiersza nagłówka";
    return false;
  }
  header = std::move(header_);
  return true;
}

// Returns whole rows, possibly more than minRows since chunks are parsed in full, and fewer at the
// end of input or once maxBytes is reached. On failure block keeps its old contents.
bool CsvReader::ReadRows(RowBlock& block, std::size_t minRows, std::string& error,
                         std::size_t maxBytes) {
  while (current_.RowCount() < minRows && current_.Bytes() < maxBytes && !finished_) {
    if (!ParseNextChunk(error)) return false;
  }
  // The swap hands over the rows without copying and lets current_ reuse the caller's buffers.
  // Clearing has to come before the move, or it would erase the start of the unfinished row that
  // the next chunk continues.
  std::swap(block, current_);
  current_.Clear();
  block.MovePendingCellsTo(current_);
  return true;
}

}  // namespace zarvik::batch
