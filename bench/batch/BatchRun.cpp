// Runs portfolio screening as `zarvik batch` does, without the program's start: the batch
// benchmark times the output formats with it (bench/batch/formats.py).
//   batch_run INPUT OUTPUT csv|xlsx JOBS
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "BatchRun.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("użycie: batch_run WEJŚCIE WYNIK csv|xlsx WĄTKI\n", stderr);
    return 2;
  }
  zarvik::batch::BatchOptions options;
  options.inputs = {argv[1]};
  options.outPath = argv[2];
  options.output.format = std::string_view(argv[3]) == "xlsx" ? zarvik::batch::OutputFormat::Xlsx
                                                              : zarvik::batch::OutputFormat::Csv;
  options.jobs = static_cast<unsigned>(std::atoi(argv[4]));
  zarvik::batch::BatchReport report;
  report.error = [](std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  };
  const int code = zarvik::batch::RunBatch(options, report);
  return code == zarvik::batch::kBatchUnusable ? code : 0;
}
