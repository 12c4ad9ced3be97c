// Output of portfolio screening: CSV, XLSX or JSON lines, written to standard output or safely to
// a file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BatchRow.h"

namespace zarvik::batch {

// Where the output bytes go.
class ByteSink {
 public:
  ByteSink() = default;
  virtual ~ByteSink() = default;
  ByteSink(const ByteSink&) = delete;
  ByteSink& operator=(const ByteSink&) = delete;
  ByteSink(ByteSink&&) = delete;
  ByteSink& operator=(ByteSink&&) = delete;

  [[nodiscard]] virtual bool Write(std::string_view bytes) = 0;
  // Completes the output; a file is put in place only here.
  [[nodiscard]] virtual bool Finish() = 0;
  // The system error number of a failed Write or Finish; 0 when there is none to tell.
  [[nodiscard]] virtual int ErrorNumber() const { return 0; }
};

// A file descriptor that stays open (standard output).
std::unique_ptr<ByteSink> DescriptorSink(int fd);
// The output file named by --out: a regular file (or a new one) is replaced in one step when the
// output is complete; a character device (/dev/null) or a FIFO with a reader is written to as it
// is; the file standard output goes to (/dev/stdout) is written through standard output.
// nullptr, with the reason in Polish in `error`, when it cannot be opened or is another kind of
// file.
std::unique_ptr<ByteSink> FileSink(const std::filesystem::path& path, std::string& error);
// Bytes kept in memory, for tests.
std::unique_ptr<ByteSink> StringSink(std::string& target);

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
