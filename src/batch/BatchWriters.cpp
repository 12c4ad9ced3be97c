// CSV, XLSX and JSON-lines writers of portfolio results and the sinks they write to.
#include "BatchWriters.h"

#include <csv.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>
#include <utility>

#include "SafeFile.h"
#include "ShortestText.h"

namespace zarvik::batch {
namespace {

// --- sinks --------------------------------------------------------------------------------------

class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  bool Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  bool Finish() override { return true; }

 private:
  int fd_;
};

// The output goes to an unnamed scratch file beside the target while it is produced, so that
// memory does not grow with it; when complete, the scratch file is mapped and handed whole to the
// safe replacement of files.
class SafeSink final : public ByteSink {
 public:
  explicit SafeSink(std::filesystem::path path) : path_(std::move(path)) {}
  ~SafeSink() override {
    if (fd_ >= 0) ::close(fd_);
  }
  SafeSink(const SafeSink&) = delete;
  SafeSink& operator=(const SafeSink&) = delete;
  SafeSink(SafeSink&&) = delete;
  SafeSink& operator=(SafeSink&&) = delete;

  bool Open() {
    const std::filesystem::path folder =
        path_.parent_path().empty() ? std::filesystem::path(".") : path_.parent_path();
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ >= 0) return true;
    std::string name = (folder / ".zarvik-batch-XXXXXX").string();
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) return false;
    ::unlink(name.c_str());
    return true;
  }

  bool Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
      size_ += static_cast<std::size_t>(n);
    }
    return true;
  }

  bool Finish() override {
    if (size_ == 0) return WriteFileSafely(path_, "");
    void* map = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
    if (map == MAP_FAILED) return false;
    const bool written =
        WriteFileSafely(path_, std::string_view(static_cast<const char*>(map), size_));
    ::munmap(map, size_);
    return written;
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  std::size_t size_ = 0;
};

class MemorySink final : public ByteSink {
 public:
  explicit MemorySink(std::string& target) : target_(target) {}
  bool Write(std::string_view bytes) override {
    target_.append(bytes);
    return true;
  }
  bool Finish() override { return true; }

 private:
  std::string& target_;
};

// Output is handed to the sink in pieces of about this size.
constexpr std::size_t kFlushSize = 1 << 16;

constexpr std::string_view kWriteFailed = "nie można zapisać wyniku";

// --- text -------------------------------------------------------------------------------------

bool NeedsQuotes(std::string_view text, char separator) {
  if (text.empty()) return false;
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
  out.resize(start + 2 * text.size() + 2);
  const std::size_t written =
      csv_write2(out.data() + start, out.size() - start, text.data(), text.size(), '"');
  out.resize(start + written);
}

namespace {

// Replaces invalid UTF-8 sequences by U+FFFD, as a spreadsheet file must hold valid text.
std::string ValidUtf8(std::string_view text) {
  const nlohmann::json value = std::string(text);
  const std::string dumped = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return nlohmann::json::parse(dumped).get<std::string>();
}

// --- CSV ----------------------------------------------------------------------------------------

// A writer of text formats: its bytes go straight to the sink.
class TextRowWriter : public RowWriter {
 public:
  explicit TextRowWriter(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)) {}

  bool WriteText(std::string_view text) override {
    if (sink_->Write(text)) return true;
    error_ = kWriteFailed;
    return false;
  }

  bool Finish() override {
    if (sink_->Finish()) return true;
    error_ = kWriteFailed;
    return false;
  }

 private:
  std::unique_ptr<ByteSink> sink_;
};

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
    std::array<char, (kLastSlot + kAnnualColumnNames.size() + 1) * kFigureWidth> figures{};
    char* end = figures.data();
    const auto figure = [&](const std::optional<double>& value, std::string_view known) {
      *end++ = separator;
      if (!value) return;
      char* start = end;
      end = known.empty() ? WriteShortest(end, *value) : std::copy(known.begin(), known.end(), end);
      if (!options_.decimalComma) return;
      char* point = std::find(start, end, '.');
      if (point == end) return;
      *point = ',';
      if (separator == ',') {  // a decimal comma among comma separators needs quotes
        std::memmove(start + 1, start, static_cast<std::size_t>(end - start));
        *start = '"';
        ++end;
        *end++ = '"';
      }
    };
    for (int n = 1; n <= kLastSlot; ++n) {
      const auto index = static_cast<std::size_t>(n);
      figure(row.values[index], n <= kLastInputSlot ? row.inputTexts[index].View() : "");
    }
    if (annual_) {
      for (const auto& value : row.annual) figure(value, "");
    }
    *end++ = separator;
    out.append(figures.data(), end);
    AppendCsvField(row.message, separator, out);
    if (annual_) {
      out.push_back(separator);
      AppendCsvField(row.warning, separator, out);
    }
    out.push_back('\n');
  }

  bool Begin(const std::vector<std::string>& columns) override {
    annual_ = columns.size() > OutputColumnNames(false).size();
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) line.push_back(options_.separator);
      AppendCsvField(columns[i], options_.separator, line);
    }
    line.push_back('\n');
    return WriteText(line);
  }

 private:
  OutputOptions options_;
  bool annual_ = false;
};

// --- JSON lines ---------------------------------------------------------------------------------

class JsonLinesWriter final : public TextRowWriter {
 public:
  explicit JsonLinesWriter(std::unique_ptr<ByteSink> sink) : TextRowWriter(std::move(sink)) {}

  [[nodiscard]] bool WritesText() const override { return true; }

  void AppendRowText(const RowResult& row, std::string& out) const override {
    out.push_back('{');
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
        AppendString(row.warning, out);
      } else {
        const std::size_t slot = i - 1;
        const auto& value = slot <= kLastSlot ? row.values[slot] : row.annual[slot - kLastSlot - 1];
        const std::string_view known =
            slot <= kLastInputSlot ? row.inputTexts[slot].View() : std::string_view();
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
    for (const std::string& column : columns) keys_.push_back(nlohmann::json(column).dump());
    const auto key = [&columns](std::string_view name) {
      return static_cast<std::size_t>(std::find(columns.begin(), columns.end(), name) -
                                      columns.begin());
    };
    messageKey_ = key("message");
    warningKey_ = key("warning");
    return true;
  }

 private:
  static void AppendString(const std::string& text, std::string& out) {
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }

  std::vector<std::string> keys_;  // the column names as JSON strings
  std::size_t messageKey_ = 0;     // the keys of the texts; keys_.size() when absent
  std::size_t warningKey_ = 0;
};

// --- XLSX ---------------------------------------------------------------------------------------

// libxlsxwriter, loaded on the first XLSX output: linked into the program it would load, with
// its compression and crypto libraries, at every start of the window.
struct XlsxLibrary {
  decltype(&::workbook_new_opt) newWorkbook = nullptr;
  decltype(&::workbook_add_worksheet) addWorksheet = nullptr;
  decltype(&::worksheet_write_string) writeString = nullptr;
  decltype(&::worksheet_write_number) writeNumber = nullptr;
  decltype(&::workbook_close) close = nullptr;
  decltype(&::lxw_strerror) describe = nullptr;

  // The library's functions, or nullptr when it cannot be loaded. Loaded once, kept loaded.
  static const XlsxLibrary* Load() {
    static const XlsxLibrary* const library = []() -> const XlsxLibrary* {
      void* handle = ::dlopen("libxlsxwriter.so.4", RTLD_NOW | RTLD_LOCAL);
      if (handle == nullptr) return nullptr;
      static XlsxLibrary loaded;
      const auto find = [handle](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(handle, name));
        return function != nullptr;
      };
      if (!find(loaded.newWorkbook, "workbook_new_opt") ||
          !find(loaded.addWorksheet, "workbook_add_worksheet") ||
          !find(loaded.writeString, "worksheet_write_string") ||
          !find(loaded.writeNumber, "worksheet_write_number") ||
          !find(loaded.close, "workbook_close") || !find(loaded.describe, "lxw_strerror")) {
        return nullptr;
      }
      return &loaded;
    }();
    return library;
  }
};

// The workbook is built by libxlsxwriter in a private scratch folder (its worksheets stream to
// temporary files there), then copied to the sink.
class XlsxWriter final : public RowWriter {
 public:
  explicit XlsxWriter(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)) {}
  ~XlsxWriter() override {
    if (workbook_ != nullptr) xlsx_->close(workbook_);
    RemoveScratch();
  }
  XlsxWriter(const XlsxWriter&) = delete;
  XlsxWriter& operator=(const XlsxWriter&) = delete;
  XlsxWriter(XlsxWriter&&) = delete;
  XlsxWriter& operator=(XlsxWriter&&) = delete;

  [[nodiscard]] bool WritesText() const override { return false; }

  bool Begin(const std::vector<std::string>& columns) override {
    xlsx_ = XlsxLibrary::Load();
    if (xlsx_ == nullptr) {
      error_ =
          "nie można zapisać pliku XLSX: brak biblioteki libxlsxwriter (pakiet libxlsxwriter4)";
      return false;
    }
    std::error_code ignored;
    std::string scratch =
        (std::filesystem::temp_directory_path(ignored) / "zarvik-xlsx-XXXXXX").string();
    if (::mkdtemp(scratch.data()) == nullptr) {
      error_ = "nie można utworzyć folderu tymczasowego dla pliku XLSX";
      return false;
    }
    scratch_ = scratch;
    workbookPath_ = (scratch_ / "portfel.xlsx").string();
    tmpdir_ = scratch_.string();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir_.data();
    options.use_zip64 = LXW_TRUE;
    workbook_ = xlsx_->newWorkbook(workbookPath_.c_str(), &options);
    if (workbook_ == nullptr) {
      error_ = "nie można utworzyć pliku XLSX";
      return false;
    }
    columns_ = columns;
    annual_ = columns.size() > OutputColumnNames(false).size();
    return NewSheet();
  }

  bool WriteRow(const RowResult& row) override {
    if (row_ >= LXW_ROW_MAX && !NewSheet()) return false;
    WriteString(0, row.name);
    WriteString(1, row.mode);
    for (int n = 1; n <= kLastSlot; ++n) {
      const auto& value = row.values[static_cast<std::size_t>(n)];
      if (value) xlsx_->writeNumber(sheet_, row_, static_cast<lxw_col_t>(n + 1), *value, nullptr);
    }
    auto column = static_cast<lxw_col_t>(kLastSlot + 2);
    if (annual_) {
      for (const auto& value : row.annual) {
        if (value) xlsx_->writeNumber(sheet_, row_, column, *value, nullptr);
        ++column;
      }
    }
    WriteString(column, row.message);
    if (annual_) WriteString(column + 1, row.warning);
    ++row_;
    return true;
  }

  bool Finish() override {
    const lxw_error closed = xlsx_->close(workbook_);
    workbook_ = nullptr;
    if (closed != LXW_NO_ERROR) {
      error_ = std::string("nie można utworzyć pliku XLSX: ") + xlsx_->describe(closed);
      return false;
    }
    std::ifstream built(workbookPath_, std::ios::binary);
    std::string buffer(kFlushSize, '\0');
    while (built) {
      built.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      const auto got = static_cast<std::size_t>(built.gcount());
      if (got > 0 && !sink_->Write(std::string_view(buffer.data(), got))) {
        error_ = kWriteFailed;
        return false;
      }
    }
    if (!built.eof() || !sink_->Finish()) {
      error_ = kWriteFailed;
      return false;
    }
    RemoveScratch();
    return true;
  }

 private:
  bool NewSheet() {
    ++sheets_;
    const std::string name = sheets_ == 1 ? "Portfel" : "Portfel " + std::to_string(sheets_);
    sheet_ = xlsx_->addWorksheet(workbook_, name.c_str());
    if (sheet_ == nullptr) {
      error_ = "nie można dodać arkusza do pliku XLSX";
      return false;
    }
    row_ = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      WriteString(static_cast<lxw_col_t>(i), columns_[i]);
    }
    row_ = 1;
    return true;
  }

  void WriteString(lxw_col_t column, const std::string& text) {
    if (text.empty()) return;
    constexpr std::size_t kMaxCellText = 32767;
    std::string valid = ValidUtf8(text);
    if (valid.size() > kMaxCellText) valid.resize(kMaxCellText);
    xlsx_->writeString(sheet_, row_, column, valid.c_str(), nullptr);
  }

  void RemoveScratch() {
    if (scratch_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
    scratch_.clear();
  }

  std::unique_ptr<ByteSink> sink_;
  const XlsxLibrary* xlsx_ = nullptr;
  std::filesystem::path scratch_;
  std::string workbookPath_;
  std::string tmpdir_;
  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_row_t row_ = 0;
  int sheets_ = 0;
  std::vector<std::string> columns_;
  bool annual_ = false;
};

}  // namespace

std::unique_ptr<ByteSink> DescriptorSink(int fd) { return std::make_unique<FdSink>(fd); }

std::unique_ptr<ByteSink> FileSink(const std::filesystem::path& path) {
  if (!MayReplaceFile(path)) return nullptr;
  auto sink = std::make_unique<SafeSink>(path);
  if (!sink->Open()) return nullptr;
  return sink;
}

std::unique_ptr<ByteSink> StringSink(std::string& target) {
  return std::make_unique<MemorySink>(target);
}

void AppendNumber(double value, bool decimalComma, std::string& out) {
  std::array<char, kShortestTextSize> buffer{};
  char* end = WriteShortest(buffer.data(), value);
  const std::size_t start = out.size();
  out.append(buffer.data(), end);
  if (decimalComma) {
    for (std::size_t i = start; i < out.size(); ++i) {
      if (out[i] == '.') out[i] = ',';
    }
  }
}

void RowWriter::AppendRowText(const RowResult& /*row*/, std::string& /*out*/) const {}

bool RowWriter::WriteText(std::string_view /*text*/) { return true; }

bool RowWriter::WriteRow(const RowResult& /*row*/) { return true; }

std::unique_ptr<RowWriter> MakeWriter(const OutputOptions& options,
                                      std::unique_ptr<ByteSink> sink) {
  switch (options.format) {
    case OutputFormat::Xlsx: return std::make_unique<XlsxWriter>(std::move(sink));
    case OutputFormat::JsonLines: return std::make_unique<JsonLinesWriter>(std::move(sink));
    case OutputFormat::Csv: break;
  }
  return std::make_unique<CsvWriter>(options, std::move(sink));
}

}  // namespace zarvik::batch
