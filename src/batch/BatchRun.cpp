// The streaming loop of portfolio screening: blocks of rows read in order, calculated and
// formatted on several threads, written in order.
#include "BatchRun.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <future>
#include <thread>
#include <unordered_set>

#include "BatchClimate.h"
#include "BatchText.h"
#include "CaseFile.h"
#include "CsvInput.h"
#include "Platform.h"
#include "SafeFile.h"
#include "YearEvaluation.h"

namespace zarvik::batch {
namespace {

// Rows each thread takes from a block, and the most their texts may take: wide rows make smaller
// blocks, so that memory stays bounded whatever the table.
constexpr std::size_t kRowsPerJob = 4096;
constexpr std::size_t kBytesPerJob = std::size_t{4} << 20;
constexpr std::size_t kMaxBlockBytes = std::size_t{64} << 20;

std::string DisplayName(const std::string& input) {
  return input == "-" ? std::string("standardowe wejście") : Quoted(input);
}

std::string OpenFailure(const std::string& input, int error) {
  return "nie można odczytać " + DisplayName(input) + ": " + SystemErrorText(error);
}

class Input {
 public:
  Input() = default;
  ~Input() {
    if (owned_) platform::CloseDescriptor(fd_);
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  Input(Input&&) = delete;
  Input& operator=(Input&&) = delete;

  // Opens the input. Only a regular file is read under a name: a FIFO or a device would block or
  // never end (their contents can come through standard input, "-").
  bool Open(const std::string& name, std::string& error) {
    name_ = name;
    if (name == "-") {
      fd_ = platform::kStandardInput;
    } else {
      fd_ = platform::OpenForReading(name);
      if (fd_ < 0) {
        error = OpenFailure(name, errno);
        return false;
      }
      owned_ = true;
    }
    const platform::FileStatus info = platform::StatusOfDescriptor(fd_);
    if (info.kind == platform::FileKind::Missing) {
      error = OpenFailure(name, info.error);
      return false;
    }
    if (info.kind == platform::FileKind::Regular) {
      size_ = info.size;
      if (owned_) platform::MakeBlocking(fd_);
    } else if (name != "-") {
      error = info.kind == platform::FileKind::Folder
                  ? OpenFailure(name, EISDIR)
                  : "nie można odczytać " + DisplayName(name) +
                        ": to nie jest zwykły plik (potok albo urządzenie); jego treść można "
                        "podać na standardowe wejście: - < plik";
      return false;
    }
    return true;
  }

  [[nodiscard]] int Fd() const { return fd_; }
  [[nodiscard]] std::uint64_t Size() const { return size_; }
  [[nodiscard]] const std::string& Name() const { return name_; }

 private:
  std::string name_;
  int fd_ = -1;
  bool owned_ = false;
  std::uint64_t size_ = 0;
};

class Run {
 public:
  Run(const BatchOptions& options, const BatchReport& report, RowWriter& writer)
      : options_(options),
        report_(report),
        writer_(writer),
        climate_(options.weatherMemory),
        jobs_(std::max(1U, options.jobs)),
        texts_(jobs_),
        scratch_(jobs_),
        failures_(jobs_) {}

  // One case file: one row. False when the output could not be written (already reported).
  bool CaseFile(const Input& input, const CaseReadResult& read) {
    static const InputColumns kNoColumns;
    RowCalculator calculator(kNoColumns);
    if (results_.empty()) results_.resize(1);
    RowResult& row = writer_.WritesText() ? scratch_[0] : results_[0];
    if (read.value) {
      calculator.CalculateCase(*read.value, input.Name(), row);
      if (row.outcome != RowOutcome::Failed && read.value->annual) CaseYear(*read.value, row);
    } else {
      row = RowResult{};
      row.name = input.Name();
      row.message = read.error;
    }
    for (std::size_t job = 0; job < jobs_; ++job) {
      texts_[job].clear();
      failures_[job].clear();
    }
    if (writer_.WritesText()) {
      writer_.AppendRowText(row, texts_[0]);
      writer_.SealText(texts_[0], 1);
      if (row.outcome == RowOutcome::Failed) failures_[0].push_back(row.message);
    }
    return Write(1, input.Name());
  }

  // The whole year of a case, the one evaluation the window, the report and `zarvik year --case`
  // show, by the case's own method.
  void CaseYear(const Case& value, RowResult& row) const {
    const YearEvaluation year = EvaluateYear(
        CaseYearBasis(value, options_.startValues, value.annual.value_or(options_.annualDefaults)),
        nullptr, kFileNumbers);
    const AnnualInputs& inputs = year.basis.annual;
    row.annual[0] = inputs.investment;
    row.annual[1] = inputs.years;
    row.annual[2] = inputs.ratePercent;
    row.annual[3] = inputs.escalationPercent;
    row.warning = year.Warning();
    const AnnualFigures* figures = year.Figures();
    if (figures == nullptr) {
      row.message = year.Problem();
      return;
    }
    row.annual[4] = figures->savingPerYear;
    row.annual[5] = figures->npv;
    row.annual[6] = figures->simplePayback.value;
    row.annual[7] = figures->discountedPayback.value;
    row.annual[8] = figures->irrPercent.value;
    if (year.climate && year.climate->year) row.annual[9] = year.climate->year->humidificationKwh;
  }

  // The rows of a table whose header has been read. False when the input could not be read or
  // the output not written (already reported).
  bool Table(const Input& input, CsvReader& reader, const InputColumns& columns,
             std::uint64_t bytesBefore, std::uint64_t bytesTotal) {
    std::vector<RowCalculator> calculators;
    calculators.reserve(jobs_);
    for (unsigned j = 0; j < jobs_; ++j) calculators.emplace_back(columns, &climate_);

    // With more than one job the next block is read while the current one is calculated.
    struct Read {
      bool ok = false;
      std::string error;
      std::uint64_t bytes = 0;
    };
    const std::size_t blockRows = jobs_ * kRowsPerJob;
    const std::size_t blockBytes = std::min(kMaxBlockBytes, jobs_ * kBytesPerJob);
    const auto read = [&reader, blockRows, blockBytes](RowBlock& block) {
      Read result;
      result.ok = reader.ReadRows(block, blockRows, result.error, blockBytes);
      result.bytes = reader.BytesRead();
      return result;
    };
    std::array<RowBlock, 2> blocks;
    const auto launch = jobs_ > 1 ? std::launch::async : std::launch::deferred;
    std::future<Read> next = std::async(launch, read, std::ref(blocks[0]));
    bool encodingNoted = false;
    for (std::size_t current = 0;; current = 1 - current) {
      const Read done = next.get();
      if (!done.ok) {
        Report(DisplayName(input.Name()) + ": " + done.error);
        return false;
      }
      if (!encodingNoted && reader.ReadsWindows1250()) {
        Report(DisplayName(input.Name()) +
               ": plik nie jest zapisany w UTF-8; czytany jest jako Windows-1250 (tak zapisują "
               "„CSV” polskie programy kalkulacyjne)");
        encodingNoted = true;
      }
      RowBlock& block = blocks[current];
      if (block.RowCount() == 0) return true;
      if (columns.HasClimate()) NeedSources(block, columns);
      next = std::async(launch, read, std::ref(blocks[1 - current]));
      Calculate(block, calculators);
      if (!Write(block.RowCount(), input.Name())) return false;
      if (report_.progress) {
        ProgressState state;
        state.bytesDone = bytesBefore + done.bytes;
        state.bytesTotal = bytesTotal;
        state.rows = rows_;
        report_.progress(state);
      }
    }
  }

  [[nodiscard]] long FailedRows() const { return failedRows_; }
  [[nodiscard]] std::uint64_t Rows() const { return rows_; }

  void Report(const std::string& line) const {
    if (report_.error) report_.error(line);
  }

 private:
  // A text writer's rows are formatted as they are calculated, through one result per thread
  // that stays in the cache; only the messages of failed rows are kept for the report. Other
  // writers take every row's result in order afterwards.
  void Calculate(const RowBlock& block, std::vector<RowCalculator>& calculators) {
    const std::size_t count = block.RowCount();
    const bool text = writer_.WritesText();
    if (!text && results_.size() < count) results_.resize(count);
    const std::size_t share = (count + jobs_ - 1) / jobs_;
    // A block of fewer rows than threads leaves some threads idle: their texts of the previous
    // block must not be written again.
    for (std::size_t job = 0; job < jobs_; ++job) {
      texts_[job].clear();
      failures_[job].clear();
    }
    const auto work = [&](unsigned job) {
      const std::size_t begin = std::min(count, job * share);
      const std::size_t end = std::min(count, begin + share);
      texts_[job].clear();
      failures_[job].clear();
      for (std::size_t i = begin; i < end; ++i) {
        RowResult& row = text ? scratch_[job] : results_[i];
        calculators[job].Calculate(block.At(i), block.RowNumber(i), row);
        if (!text) continue;
        writer_.AppendRowText(row, texts_[job]);
        if (row.outcome == RowOutcome::Failed) failures_[job].push_back(row.message);
      }
      if (text && end > begin) writer_.SealText(texts_[job], end - begin);
    };
    std::vector<std::thread> threads;
    for (unsigned job = 1; job < jobs_ && job * share < count; ++job) {
      threads.emplace_back(work, job);
    }
    work(0);
    for (std::thread& thread : threads) thread.join();
  }

  // Tells the weather cache which sources the block's rows name, so that those stay.
  void NeedSources(const RowBlock& block, const InputColumns& columns) {
    std::unordered_set<std::string> sources;
    for (std::size_t i = 0; i < block.RowCount(); ++i) {
      std::string key = RowSourceKey(columns, block.At(i));
      if (!key.empty()) sources.insert(std::move(key));
    }
    climate_.Need(std::move(sources));
  }

  void NoteFailure(const std::string& message, const std::string& inputName) {
    ++failedRows_;
    if (failedRows_ <= kReportedRowErrors) Report(DisplayName(inputName) + ": " + message);
  }

  bool Write(std::size_t count, const std::string& inputName) {
    rows_ += count;
    if (!writer_.WritesText()) {
      for (std::size_t i = 0; i < count; ++i) {
        const RowResult& row = results_[i];
        if (row.outcome == RowOutcome::Failed) NoteFailure(row.message, inputName);
        if (!writer_.WriteRow(row)) {
          Report(writer_.Error());
          return false;
        }
      }
    } else {
      for (const auto& messages : failures_) {
        for (const std::string& message : messages) NoteFailure(message, inputName);
      }
      for (const std::string& text : texts_) {
        if (!writer_.WriteText(text)) {
          Report(writer_.Error());
          return false;
        }
      }
    }
    return true;
  }

  const BatchOptions& options_;
  const BatchReport& report_;
  RowWriter& writer_;
  ClimateCache climate_;  // the weather sources every thread reads
  unsigned jobs_;
  std::vector<std::string> texts_;  // each thread's formatted rows of the current block
  std::vector<RowResult> scratch_;  // each thread's row being formatted
  std::vector<std::vector<std::string>> failures_;  // each thread's messages of failed rows
  std::vector<RowResult> results_;  // the rows of the current block, for writers without text
  std::uint64_t rows_ = 0;
  long failedRows_ = 0;
};

}  // namespace

int RunBatch(const BatchOptions& options, const BatchReport& report,
             std::unique_ptr<ByteSink> output) {
  const auto fail = [&report](const std::string& line) {
    if (report.error) report.error(line);
    return kBatchUnusable;
  };
  if (options.inputs.empty()) return fail("brak pliku wejściowego");
  if (std::count(options.inputs.begin(), options.inputs.end(), "-") > 1) {
    return fail("standardowe wejście można podać tylko raz");
  }

  // Every input opens, and every table's header is read, before any output is written.
  struct Source {
    std::unique_ptr<Input> input;
    std::unique_ptr<CsvReader> reader;  // none for a case file
    InputColumns columns;
    CaseReadResult read;  // a case file, read when opened
  };
  std::vector<Source> sources;
  std::uint64_t bytesTotal = 0;
  bool sizesKnown = true;
  bool annual = false;
  bool climate = false;
  for (const std::string& name : options.inputs) {
    Source source;
    source.input = std::make_unique<Input>();
    std::string error;
    if (!source.input->Open(name, error)) return fail(error);
    if (name != "-" && name.ends_with(kCaseFileSuffix)) {
      // A case that holds the whole year's inputs gives the whole-year columns.
      source.read = LoadCase(name);
      annual = annual || (source.read.value && source.read.value->annual.has_value());
      sources.push_back(std::move(source));
      continue;
    }
    if (source.input->Size() == 0) sizesKnown = false;
    bytesTotal += source.input->Size();
    source.reader = std::make_unique<CsvReader>(source.input->Fd());
    std::vector<std::string> header;
    if (!source.reader->ReadHeader(header, error)) return fail(DisplayName(name) + ": " + error);
    source.columns = ParseHeader(header);
    if (!source.columns.NamesAnyColumn()) {
      return fail(DisplayName(name) +
                  ": to nie jest tabela portfela: nagłówek nie ma kolumn mode, TWew, TZew, V ...");
    }
    annual = annual || source.columns.HasAnnual();
    climate = climate || source.columns.HasClimate();
    sources.push_back(std::move(source));
  }
  if (!sizesKnown) bytesTotal = 0;

  if (!output) {
    if (options.outPath.empty()) {
      output = DescriptorSink(platform::kStandardOutput);
    } else {
      std::string reason;
      output = FileSink(options.outPath, reason);
      if (!output)
        return fail("nie można zapisać pliku " + Quoted(options.outPath) + ": " + reason);
    }
  }
  const std::unique_ptr<RowWriter> writer = MakeWriter(options.output, std::move(output));
  if (!writer->Begin(OutputColumnNames(annual, climate))) return fail(writer->Error());

  Run run(options, report, *writer);
  std::uint64_t bytesBefore = 0;
  for (Source& source : sources) {
    const bool written = source.reader ? run.Table(*source.input, *source.reader, source.columns,
                                                   bytesBefore, bytesTotal)
                                       : run.CaseFile(*source.input, source.read);
    if (!written) return kBatchUnusable;
    bytesBefore += source.input->Size();
  }
  if (!writer->Finish()) return fail(writer->Error());
  if (run.FailedRows() > kReportedRowErrors) {
    run.Report("… i " + std::to_string(run.FailedRows() - kReportedRowErrors) +
               " dalszych błędnych wierszy (opis w kolumnie message)");
  }
  if (run.FailedRows() > 0) {
    run.Report("błędne wiersze: " + std::to_string(run.FailedRows()) + " z " +
               std::to_string(run.Rows()));
    return kBatchFailedRows;
  }
  return kBatchOk;
}

}  // namespace zarvik::batch
