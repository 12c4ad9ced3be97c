// The baseline of the batch benchmark: reads a portfolio table and writes the same cells back as
// CSV, through the same reader and cell writer as `zarvik batch`, without calculating anything.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BatchWriters.h"
#include "CsvInput.h"

int main() {
  zarvik::batch::CsvReader reader(STDIN_FILENO);
  std::vector<std::string> header;
  std::string error;
  if (!reader.ReadHeader(header, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  const auto sink = zarvik::batch::DescriptorSink(STDOUT_FILENO);
  std::string text;
  for (std::size_t c = 0; c < header.size(); ++c) {
    if (c > 0) text.push_back(',');
    zarvik::batch::AppendCsvField(header[c], ',', text);
  }
  text.push_back('\n');
  zarvik::batch::RowBlock block;
  while (reader.ReadRows(block, 4096, error) && block.RowCount() > 0) {
    for (std::size_t r = 0; r < block.RowCount(); ++r) {
      const auto row = block.At(r);
      for (std::size_t c = 0; c < row.Count(); ++c) {
        if (c > 0) text.push_back(',');
        zarvik::batch::AppendCsvField(row.Cell(c), ',', text);
      }
      text.push_back('\n');
    }
    if (!sink->Write(text)) return 2;
    text.clear();
  }
  if (!sink->Write(text) || !sink->Finish()) return 2;
  return 0;
}
