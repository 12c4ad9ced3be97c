// Output of portfolio screening: CSV, XLSX or JSON lines, written to standard output or safely to
// a file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BatchRow.h"
#include "ByteSink.h"

namespace zarvik::batch {

enum class OutputFormat { Csv, Xlsx, JsonLines };

struct OutputOptions {
  OutputFormat format = OutputFormat::Csv;
  char separator = ',';        // CSV only
  bool decimalComma = false;   // CSV only
  bool byteOrderMark = false;  // CSV only: starts with the UTF-8 byte order mark
};

// "1.25" or "1,25": the shortest text that reads back to the same double.
void AppendNumber(double value, bool decimalComma, std::string& out);

// A CSV cell, in quotes (inner quotes doubled) only when it holds the separator, a quote, a line
// break or spaces at either end.
void AppendCsvField(std::string_view text, char separator, std::string& out);

class RowWriter {
 public:
  RowWriter() = default;
  virtual ~RowWriter() = default;
  RowWriter(const RowWriter&) = delete;
  RowWriter& operator=(const RowWriter&) = delete;
  RowWriter(RowWriter&&) = delete;
  RowWriter& operator=(RowWriter&&) = delete;

  // True when rows become text through AppendRowText, which may run on several threads at once;
  // the texts are then written in order by WriteText. Otherwise rows go through WriteRow.
  [[nodiscard]] virtual bool WritesText() const = 0;
  virtual void AppendRowText(const RowResult& row, std::string& out) const;
  // Turns the text of `rows` rows made by AppendRowText into what WriteText takes (for example
  // compressed); runs on the thread that made the text.
  virtual void SealText(std::string& text, std::size_t rows) const;

  [[nodiscard]] virtual bool Begin(const std::vector<std::string>& columns) = 0;
  [[nodiscard]] virtual bool WriteText(std::string_view text);
  [[nodiscard]] virtual bool WriteRow(const RowResult& row);
  [[nodiscard]] virtual bool Finish() = 0;
  // What went wrong, after a false answer.
  [[nodiscard]] const std::string& Error() const { return error_; }

 protected:
  std::string error_;
};

std::unique_ptr<RowWriter> MakeWriter(const OutputOptions& options, std::unique_ptr<ByteSink> sink);

}  // namespace zarvik::batch
