// Fuzzes saving over a settings file of arbitrary bytes: the save either leaves the file exactly
// as it was or changes nothing but the program's own key lines (and adds its section), the result
// loads in full, and loading and saving again gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Catalog.h"
#include "FuzzSupport.h"
#include "IniFile.h"
#include "SafeFile.h"
#include "SettingsStore.h"

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

const std::set<std::string>& ProgramKeys() {
  static const std::set<std::string> keys = [] {
    std::set<std::string> all;
    for (int slot = 1; slot <= zarvik::kLastSlot; ++slot)
      all.insert(Lower(zarvik::PrecisionKey(slot)));
    for (const int block : {zarvik::kColdBlock, zarvik::kHeatBlock}) {
      for (int slot = zarvik::kFirstInputSlot; slot <= zarvik::kLastInputSlot; ++slot) {
        all.insert(Lower(zarvik::StartValueKey(block, slot)));
      }
    }
    return all;
  }();
  return keys;
}

// A line ("key = value") of one of the program's keys, in whatever section.
bool IsProgramKeyLine(std::string_view line) {
  constexpr std::string_view kBlanks = " \t\r\f\v";
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  if (line[start] == ';' || line[start] == '#' || line[start] == '[') return false;
  const std::size_t equals = line.find('=', start);
  if (equals == std::string_view::npos) return false;
  std::string_view key = line.substr(0, equals);
  const std::size_t first = key.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return false;
  key = key.substr(first, key.find_last_not_of(kBlanks) - first + 1);
  return ProgramKeys().contains(Lower(key));
}

// The text without the lines of the program's keys; each line keeps its line end.
std::string WithoutProgramKeys(std::string_view text) {
  std::string kept;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view line =
        text.substr(0, newline == std::string_view::npos ? text.size() : newline + 1);
    if (!IsProgramKeyLine(line)) kept += line;
    text.remove_prefix(line.size());
  }
  return kept;
}

// What a save may add beyond the key lines: a line end for an unterminated last line, and the
// section with a blank line before it when the file had none.
bool OnlyKeysChanged(std::string_view before, std::string_view after) {
  const std::string was = WithoutProgramKeys(before);
  const std::string now = WithoutProgramKeys(after);
  for (const std::string_view end : {"", "\n"}) {
    for (const std::string_view added : {"", "[Zarvik]\n", "\n[Zarvik]\n"}) {
      if (now == was + std::string(end) + std::string(added)) return true;
    }
  }
  return false;
}

bool SaveKeepsItsFile(const zarvik::Settings& settings, const std::string& before) {
  try {
    zarvik::SaveSettings(settings);
    return true;
  } catch (const zarvik::SettingsWriteError&) {
    // Held back: the file must be exactly as it was.
    if (zarvik::fuzz::ReadWholeFile(zarvik::fuzz::SettingsFile()) != before) std::abort();
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string original(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path file = zarvik::fuzz::SettingsFile();
  zarvik::fuzz::WriteWholeFile(file, original);
  zarvik::Settings settings = zarvik::LoadSettings();

  // Some values change, so that some lines really are rewritten.
  settings.Precisions[1 + size % 23] = static_cast<std::int32_t>(size % 12) - 1;
  settings.StartValues[size % 2][1 + size % 14] = static_cast<double>(size) * 0.25 - 3;

  if (!SaveKeepsItsFile(settings, original)) return 0;
  const std::string first = zarvik::fuzz::ReadWholeFile(file);
  if (!OnlyKeysChanged(original, first)) std::abort();
  if (first.size() > zarvik::IniFile::kMaxReadSize) std::abort();

  const zarvik::Settings loaded = zarvik::LoadSettings();
  if (!SaveKeepsItsFile(loaded, first)) std::abort();  // the program's own file is always accepted
  if (zarvik::fuzz::ReadWholeFile(file) != first) std::abort();
  return 0;
}
