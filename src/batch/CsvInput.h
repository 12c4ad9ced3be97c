// Streaming reader of portfolio tables: libcsv underneath, separator ',' or ';' detected from the
// header, an optional UTF-8 byte order mark skipped.
#pragma once

#include <csv.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "BatchRow.h"

namespace zarvik::batch {

// Rows read in one go: the texts of all their cells in one buffer, so that a block of thousands of
// rows costs a handful of allocations and is reused from block to block.
class RowBlock {
 public:
  class Row final : public RowCells {
   public:
    Row(const RowBlock& block, std::size_t row) : block_(&block), row_(row) {}
    [[nodiscard]] std::size_t Count() const override;
    [[nodiscard]] std::string_view Cell(std::size_t index) const override;

   private:
    const RowBlock* block_;
    std::size_t row_;
  };

  void Clear();
  [[nodiscard]] std::size_t RowCount() const { return numbers_.size(); }
  // Memory the rows' texts and cell bounds take, roughly.
  [[nodiscard]] std::size_t Bytes() const {
    return text_.size() + cellEnds_.size() * sizeof(std::size_t);
  }
  [[nodiscard]] long RowNumber(std::size_t row) const { return numbers_[row]; }
  [[nodiscard]] Row At(std::size_t row) const { return {*this, row}; }

  void AddCell(std::string_view text);
  void EndRow(long rowNumber);
  // Moves the cells of an unfinished last row to the end of `other`.
  void MovePendingCellsTo(RowBlock& other);

 private:
  std::string text_;
  std::vector<std::size_t> cellEnds_;    // end of each cell in text_
  std::vector<std::size_t> firstCells_;  // first cell of each row, and one past the last row
  std::vector<long> numbers_;
  std::size_t pendingCells_ = 0;  // cells of the row being read
};

// The most a record (a line, or several inside quotes) and a cell may hold; longer ones are
// refused, so that no input makes memory grow without bound.
inline constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxCellBytes = std::size_t{64} << 10;
inline constexpr std::size_t kMaxRecordCells = 4096;

// Reads one table from a file descriptor (not owned). The first record is the header. The text is
// UTF-8, with or without a byte order mark, or Windows-1250, what Polish spreadsheet programs save
// as "CSV": the whole of a regular file decides (the rest of the input that has come, for a
// stream), so that a stray invalid byte in a UTF-8 table stays where it is, for the row that
// holds it to report.
class CsvReader {
 public:
  explicit CsvReader(int fd);
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;
  CsvReader(CsvReader&&) = delete;
  CsvReader& operator=(CsvReader&&) = delete;

  // Reads up to the end of the header. False with a Polish message when the input cannot be read
  // or holds no header.
  [[nodiscard]] bool ReadHeader(std::vector<std::string>& header, std::string& error);

  // Clears `block` and fills it with the next rows, at least `minRows` unless the input ends or
  // the rows take `maxBytes` (RowBlock::Bytes). False with a message on a read error or a record
  // too long; an empty block then means the end of the input.
  [[nodiscard]] bool ReadRows(RowBlock& block, std::size_t minRows, std::string& error,
                              std::size_t maxBytes = SIZE_MAX);

  // True once the table was found not to be UTF-8 and is read as Windows-1250.
  [[nodiscard]] bool ReadsWindows1250() const { return encoding_ == Encoding::Windows1250; }

  [[nodiscard]] char Separator() const { return separator_; }
  [[nodiscard]] std::uint64_t BytesRead() const { return bytesRead_; }

 private:
  static void OnCell(void* data, std::size_t size, void* self);
  static void OnRowEnd(int terminator, void* self);
  // Reads and parses the next chunk; at the end of the input completes the last record.
  bool ParseNextChunk(std::string& error);
  bool Feed(std::string_view bytes, std::string& error);
  bool ReadChunk(std::string& error);
  // Decides the encoding at the first bytes outside ASCII and turns chunk_ into UTF-8.
  void Decode();
  // True when the input's bytes outside ASCII are UTF-8 on the whole; `rest` is the chunk from its
  // first such byte.
  [[nodiscard]] bool WholeFileSaysUtf8(std::string_view rest) const;

  enum class Encoding { Undecided, Utf8, Windows1250 };

  int fd_;
  csv_parser parser_{};
  char separator_ = ',';
  bool ended_ = false;
  bool finished_ = false;
  std::uint64_t bytesRead_ = 0;
  long recordsSeen_ = 0;
  std::size_t recordBytes_ = 0;  // bytes of the cells of the record being read
  std::size_t recordCells_ = 0;  // cells of the record being read
  bool tooLong_ = false;         // a cell or a record went past its limit
  Encoding encoding_ = Encoding::Undecided;
  std::string decoded_;
  std::vector<std::string> header_;
  RowBlock current_;  // rows parsed but not handed out, and the cells of an unfinished row
  std::string chunk_;
};

// ';' when the header line (outside quotes) holds more semicolons than commas, ',' otherwise.
char DetectSeparator(std::string_view headerLine);

}  // namespace zarvik::batch
