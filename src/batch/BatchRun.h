// One run of portfolio screening: every input table, row by row, into one output.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AnnualInputs.h"
#include "BatchClimate.h"
#include "BatchWriters.h"
#include "Progress.h"
#include "SettingsStore.h"

namespace zarvik::batch {

struct BatchOptions {
  std::vector<std::string> inputs;  // CSV files; "-" is standard input
  OutputOptions output;
  std::string outPath;  // empty: standard output
  unsigned jobs = 1;    // threads that calculate and format rows
  // The most bytes the run keeps of weather sources and their sorted hours (besides what each
  // thread holds of the source it calculates with).
  std::size_t weatherMemory = kDefaultWeatherMemory;
  // What a case file's whole year takes for what it lacks: a season's start values and the whole
  // year's inputs (the settings file's, as `zarvik year --case` takes them).
  StartValueTable startValues = BuiltInStartValues();
  AnnualInputs annualDefaults;
};

struct BatchReport {
  // One Polish line for standard error (no line break).
  std::function<void(std::string_view)> error;
  // Called after each block of rows; may be empty.
  std::function<void(const ProgressState&)> progress;
};

inline constexpr int kBatchOk = 0;
inline constexpr int kBatchFailedRows = 1;
inline constexpr int kBatchUnusable = 2;

// Row errors reported one by one on standard error; the rest are only counted there.
inline constexpr long kReportedRowErrors = 100;

// Runs the screening and returns the exit code: 0, 1 when a row failed, 2 when an input cannot be
// read or the output cannot be written (a file output then stays as it was). `output` replaces
// the sink of `options` (for tests).
int RunBatch(const BatchOptions& options, const BatchReport& report,
             std::unique_ptr<ByteSink> output = nullptr);

}  // namespace zarvik::batch
