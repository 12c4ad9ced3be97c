// Fuzzes writing back what was read: a case read from arbitrary bytes is written as a file that
// reads back as the same case without notices, and writing that again gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "CaseFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zarvik::CaseReadResult read = zarvik::ParseCase(text, "f.zarvik.json");
  if (!read.value) return 0;
  const std::string written = zarvik::CaseToJson(*read.value);
  const zarvik::CaseReadResult again = zarvik::ParseCase(written, "f.zarvik.json");
  if (!again.value || !again.notices.empty()) std::abort();
  // Written at the version this program knows; everything else as read.
  zarvik::Case expected = *read.value;
  expected.formatMajor = zarvik::kCaseFormatMajor;
  expected.formatMinor = zarvik::kCaseFormatMinor;
  if (!(*again.value == expected)) std::abort();
  if (zarvik::CaseToJson(*again.value) != written) std::abort();
  return 0;
}
