// Fuzzes reading a case file from arbitrary bytes: a case or a Polish message naming the file,
// never both, never a crash; whatever is read keeps the limits of a case, and the recent-cases
// list reads from the same bytes without a crash and within its length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "CaseFile.h"
#include "FuzzSupport.h"

namespace {

std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zarvik::CaseReadResult read = zarvik::ParseCase(text, "f.zarvik.json");
  if (read.value.has_value() == !read.error.empty()) std::abort();
  if (!read.value) {
    if (read.error.find("„f.zarvik.json”") == std::string::npos) std::abort();
  } else {
    const zarvik::Case& value = *read.value;
    if (Characters(value.name) > zarvik::kMaxCaseNameLength) std::abort();
    if (Characters(value.notes) > zarvik::kMaxCaseNotesLength) std::abort();
    if (!value.Season(value.coldRecovery)) std::abort();  // the mode shown has its season
  }
  // A notice lists a bounded number of keys, whatever the file holds.
  for (const std::string& notice : read.notices) {
    if (notice.size() > 4096) std::abort();
  }

  static const std::filesystem::path list = zarvik::fuzz::SettingsFolder() / "przypadki.json";
  zarvik::fuzz::WriteWholeFile(list, text);
  if (zarvik::ReadRecentCases(list).size() > zarvik::kMaxRecentCases) std::abort();
  return 0;
}
