// Shared pieces of the portfolio tests: a table written to a temporary file, a run collecting
// its output and messages, and the output read back as named cells.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BatchRun.h"
#include "CsvInput.h"

namespace zarvik::batch::testing {

// What the output writes for a number, from the standard library: the shortest text that reads
// back, in plain form from 1e-7 up to below 1e21 (as a spreadsheet user reads it), else the
// shorter form, which is then the exponent form.
inline std::string ReferenceText(double value) {
  std::array<char, 64> buffer{};
  const double size = std::fabs(value);
  const bool plain = size == 0 || (size >= 1e-7 && size < 1e21);
  const auto result = plain ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed)
                            : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return {buffer.data(), result.ptr};
}

// A folder of its own for each test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zarvik-batch-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ScratchFolder(ScratchFolder&&) = delete;
  ScratchFolder& operator=(ScratchFolder&&) = delete;

  [[nodiscard]] std::string Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct RunOutcome {
  int exitCode = -1;
  std::string output;
  std::vector<std::string> errors;
};

inline RunOutcome RunOn(const std::vector<std::string>& inputs, OutputOptions output = {},
                        unsigned jobs = 1) {
  BatchOptions options;
  options.inputs = inputs;
  options.output = output;
  options.jobs = jobs;
  RunOutcome outcome;
  BatchReport report;
  report.error = [&outcome](std::string_view line) { outcome.errors.emplace_back(line); };
  outcome.exitCode = RunBatch(options, report, StringSink(outcome.output));
  return outcome;
}

// A CSV output read back: one map of column name to cell text per row.
using OutputRow = std::map<std::string, std::string>;

inline std::vector<OutputRow> ReadOutput(const ScratchFolder& folder, const std::string& csv) {
  const std::string path = folder.Write("output-read-back.csv", csv);
  std::vector<OutputRow> rows;
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return rows;
  {
    CsvReader reader(fd);
    std::vector<std::string> header;
    std::string error;
    if (reader.ReadHeader(header, error)) {
      RowBlock block;
      while (reader.ReadRows(block, 1, error) && block.RowCount() > 0) {
        for (std::size_t r = 0; r < block.RowCount(); ++r) {
          OutputRow row;
          const RowBlock::Row cells = block.At(r);
          for (std::size_t c = 0; c < cells.Count() && c < header.size(); ++c) {
            row[header[c]] = std::string(cells.Cell(c));
          }
          rows.push_back(row);
        }
      }
    }
  }
  ::close(fd);
  return rows;
}

}  // namespace zarvik::batch::testing
