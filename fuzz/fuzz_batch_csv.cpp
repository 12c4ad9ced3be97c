// Fuzzes the portfolio table reader with arbitrary bytes: header, encoding, quotes, separators,
// cells read as numbers and units, and rows calculated. It never crashes, every record and cell
// it hands out stays within its stated size, and no result is NaN or infinite.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "BatchColumns.h"
#include "BatchRow.h"
#include "CsvInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reader reads a descriptor: the bytes go into a file in memory.
  const int fd = ::memfd_create("portfolio", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  ::lseek(fd, 0, SEEK_SET);
  {
    zarvik::batch::CsvReader reader(fd);
    std::vector<std::string> header;
    std::string error;
    if (reader.ReadHeader(header, error)) {
      if (header.size() > zarvik::batch::kMaxRecordCells) std::abort();
      const zarvik::batch::InputColumns columns = zarvik::batch::ParseHeader(header);
      zarvik::batch::RowCalculator calculator(columns);
      zarvik::batch::RowBlock block;
      zarvik::batch::RowResult result;
      // Small blocks, so that rows cross block boundaries.
      while (reader.ReadRows(block, 3, error, 256) && block.RowCount() > 0) {
        for (std::size_t r = 0; r < block.RowCount(); ++r) {
          const auto row = block.At(r);
          if (row.Count() > zarvik::batch::kMaxRecordCells) std::abort();
          for (std::size_t c = 0; c < row.Count(); ++c) {
            if (row.Cell(c).size() > zarvik::batch::kMaxCellBytes) std::abort();
          }
          calculator.Calculate(row, block.RowNumber(r), result);
          for (const auto& value : result.values) {
            if (value && !std::isfinite(*value)) std::abort();
          }
        }
      }
    }
  }
  ::close(fd);
  return 0;
}
