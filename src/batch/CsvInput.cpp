// Streaming CSV input through libcsv.
#include "CsvInput.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace zarvik::batch {
namespace {

constexpr std::size_t kChunkSize = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void RowBlock::Clear() {
  text_.clear();
  cellEnds_.clear();
  firstCells_.assign(1, 0);
  numbers_.clear();
  pendingCells_ = 0;
}

void RowBlock::AddCell(std::string_view text) {
  if (firstCells_.empty()) firstCells_.push_back(0);
  text_.append(text);
  cellEnds_.push_back(text_.size());
  ++pendingCells_;
}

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

std::string_view RowBlock::Row::Cell(std::size_t index) const {
  const std::size_t cell = block_->firstCells_[row_] + index;
  const std::size_t begin = cell == 0 ? 0 : block_->cellEnds_[cell - 1];
  return std::string_view(block_->text_).substr(begin, block_->cellEnds_[cell] - begin);
}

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
  const std::string_view text(data == nullptr ? "" : static_cast<const char*>(data), size);
  if (reader.recordsSeen_ == 0) {
    reader.header_.emplace_back(text);
  } else {
    reader.current_.AddCell(text);
  }
}

void CsvReader::OnRowEnd(int /*terminator*/, void* self) {
  auto& reader = *static_cast<CsvReader*>(self);
  ++reader.recordsSeen_;
  if (reader.recordsSeen_ > 1) reader.current_.EndRow(reader.recordsSeen_);
}

bool CsvReader::ReadChunk(std::string& error) {
  chunk_.resize(kChunkSize);
  for (;;) {
    const ssize_t n = ::read(fd_, chunk_.data(), chunk_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("błąd odczytu: ") + std::strerror(errno);
      chunk_.clear();
      return false;
    }
    chunk_.resize(static_cast<std::size_t>(n));
    bytesRead_ += static_cast<std::uint64_t>(n);
    if (n == 0) ended_ = true;
    return true;
  }
}

bool CsvReader::Feed(std::string_view bytes, std::string& error) {
  if (csv_parse(&parser_, bytes.data(), bytes.size(), OnCell, OnRowEnd, this) != bytes.size()) {
    error = std::string("błąd składni CSV: ") + csv_strerror(csv_error(&parser_));
    return false;
  }
  return true;
}

bool CsvReader::ParseNextChunk(std::string& error) {
  if (finished_) return true;
  if (!ReadChunk(error)) return false;
  if (!Feed(chunk_, error)) return false;
  if (ended_) {
    csv_fini(&parser_, OnCell, OnRowEnd, this);
    finished_ = true;
  }
  return true;
}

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

bool CsvReader::ReadRows(RowBlock& block, std::size_t minRows, std::string& error) {
  while (current_.RowCount() < minRows && !finished_) {
    if (!ParseNextChunk(error)) return false;
  }
  std::swap(block, current_);
  current_.Clear();
  block.MovePendingCellsTo(current_);
  return true;
}

}  // namespace zarvik::batch
