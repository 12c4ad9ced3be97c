// The settings, their built-in defaults, and loading and saving them in the settings file.
#include "SettingsStore.h"

#include <optional>
#include <system_error>

#include "IniFile.h"
#include "NumberText.h"

namespace zarvik {

// Entry 0 is unused.
const std::array<std::string_view, kLastSlot + 1> DefaultPrecisions = {
    "0",                                                         //
    "1", "1", "2", "3", "3", "3", "0", "0", "0", "3", "3", "2",  // 1..12
    "2", "2", "3", "3", "3", "3", "3", "2", "2", "2", "2",       // 13..23
};

// The first index is the block, the second the slot number itself, so entry 0 of each row is only
// a filler. The rows differ in slots 1 and 2 alone: 24 and 46 for cold, 26 and -10 for heat.
// Reordering a row would move values to other slots without a compile error.
const std::array<std::array<std::string_view, kLastInputSlot + 1>, 2> DefaultStartValues = {{
    // Cold recovery: the outdoor air is hotter than the exhaust air.
    {"0", "24", "46", "16500", "1.2", "93", "38", "76", "7000", "8760", "15", "22", "0.033", "0.1",
     "250"},
    // Heat recovery: the outdoor air is colder than the exhaust air.
    {"0", "26", "-10", "16500", "1.2", "93", "38", "76", "7000", "8760", "15", "22", "0.033", "0.1",
     "250"},
}};

namespace {

// Without a known folder there is no settings file: loading gives the defaults and saving fails.
bool HasKnownFolder(const std::filesystem::path& path) { return path.has_parent_path(); }

// Falls back twice: Read supplies the default text for a missing key, and a text that ParseInteger
// rejects is replaced by the parsed default. No range is enforced here; ShownDecimals turns an
// entry outside 0..9 into 2 when it is used.
std::int32_t ReadPrecision(const IniFile& file, int slot) {
  const std::string_view defaultText = DefaultPrecisions.at(static_cast<std::size_t>(slot));
  const std::string text = file.Read(kSettingsSection, PrecisionKey(slot), defaultText);
  if (const std::optional<std::int32_t> value = ParseInteger(text)) return *value;
  return ParseInteger(defaultText).value_or(0);
}

// Same two fallbacks as ReadPrecision. With the key for block 1, slot 2 missing, Read hands back
// "-10" and the result is -10.0. Parsing uses kFileNumbers because SaveSettings formats with it;
// the two must stay in step.
double ReadStartValue(const IniFile& file, int block, int slot) {
  const std::string_view defaultText =
      DefaultStartValues.at(static_cast<std::size_t>(block)).at(static_cast<std::size_t>(slot));
  const std::string text = file.Read(kSettingsSection, StartValueKey(block, slot), defaultText);
  if (const std::optional<double> value = ParseNumber(text, kFileNumbers)) return *value;
  return ParseNumber(defaultText, kFileNumbers).value_or(0.0);
}

}  // namespace

const PrecisionTable& BuiltInPrecisions() {
  static const PrecisionTable table = [] {
    // Value-initialised, so the unused entry 0 is 0 and comparing two Settings, which includes
    // that entry, stays well defined.
    PrecisionTable parsed{};
    for (int slot = 1; slot <= kLastSlot; ++slot) {
      const auto index = static_cast<std::size_t>(slot);
      parsed.at(index) = ParseInteger(DefaultPrecisions.at(index)).value_or(0);
    }
    return parsed;
  }();
  return table;
}

// Parsed on the first call and shared afterwards; Settings copies the table into its own member,
// so editing a Settings never alters these defaults.
const StartValueTable& BuiltInStartValues() {
  static const StartValueTable table = [] {
    StartValueTable parsed{};
    for (const int block : {kColdBlock, kHeatBlock}) {
      const auto row = static_cast<std::size_t>(block);
      for (int slot = kFirstInputSlot; slot <= kLastInputSlot; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        parsed.at(row).at(index) =
            ParseNumber(DefaultStartValues.at(row).at(index), kFileNumbers).value_or(0.0);
      }
    }
    return parsed;
  }();
  return table;
}

// The suffix is part of the file format: with another one, values already saved would no longer be
// found and would read as defaults.
std::string PrecisionKey(int slot) { return std::string(Slot(slot).key) + "Prec"; }

// Every block other than kColdBlock gets the heat suffix; the block number is not checked.
std::string StartValueKey(int block, int slot) {
  return std::string(Slot(slot).key) + (block == kColdBlock ? "StdValChlodu" : "StdValCiepla");
}

Settings LoadSettings() {
  const std::filesystem::path path = SettingsFilePath();
  // Without a folder the path is the bare file name, which would be looked up in the current
  // directory; the empty path prevents that.
  const IniFile file(HasKnownFolder(path) ? path : std::filesystem::path());

  Settings settings;
  for (int slot = kFirstInputSlot; slot <= kLastSlot; ++slot) {
    settings.Precisions[static_cast<std::size_t>(slot)] = ReadPrecision(file, slot);
  }
  for (const int block : {kColdBlock, kHeatBlock}) {
    for (int slot = kFirstInputSlot; slot <= kLastInputSlot; ++slot) {
      settings.StartValues[static_cast<std::size_t>(block)][static_cast<std::size_t>(slot)] =
          ReadStartValue(file, block, slot);
    }
  }
  // Loading never writes: the file is left exactly as it was.
  return settings;
}

// Loads the file afresh, changes the keys in memory and flushes once, so a throw before Flush
// leaves the disk file untouched.
void SaveSettings(const Settings& settings) {
  const std::filesystem::path path = SettingsFilePath();
  const auto fail = [&path] { throw SettingsWriteError("Unable to write to " + path.string()); };
  // Must precede the IniFile below, which would otherwise resolve the bare name against the
  // current directory.
  if (!HasKnownFolder(path)) fail();
  (void)CreateSettingsFolder();  // on the first save into the user's configuration folder

  IniFile file(path);
  for (int slot = kFirstInputSlot; slot <= kLastSlot; ++slot) {
    const std::int32_t decimals = settings.Precisions[static_cast<std::size_t>(slot)];
    if (!file.Write(kSettingsSection, PrecisionKey(slot), std::to_string(decimals))) fail();
  }
  for (const int block : {kColdBlock, kHeatBlock}) {
    for (int slot = kFirstInputSlot; slot <= kLastInputSlot; ++slot) {
      const double value =
          settings.StartValues[static_cast<std::size_t>(block)][static_cast<std::size_t>(slot)];
      if (!file.Write(kSettingsSection, StartValueKey(block, slot),
                      FormatGeneral(value, kFileNumbers)))
        fail();
    }
  }
  // The file on disk is replaced as a whole or not at all, and only when nothing of it is lost.
  switch (file.Flush()) {
    case IniFile::FlushResult::Saved: break;
    // fail() always throws, so the break is never reached.
    case IniFile::FlushResult::WriteFailed: fail(); break;
    case IniFile::FlushResult::KeptAsItWas:
      throw SettingsWriteError(KeptFileMessage(path, file.Condition()));
    case IniFile::FlushResult::WouldBeTooLarge: throw SettingsWriteError(GrowthMessage(path));
  }
}

// DescribeKeptFile's text lands directly after the path, mid-sentence, so it has to read on from
// there.
std::string KeptFileMessage(const std::filesystem::path& path, FileCondition condition) {
  return "Nie zapisano ustawień: istniejący plik " + path.string() + " " +
         DescribeKeptFile(condition, IniFile::kMaxReadSize) +
         ", a program nie zastępuje takiego pliku, aby nie utracić jego zawartości. Popraw, "
         "przenieś lub usuń ten plik i zapisz ponownie";
}

std::string GrowthMessage(const std::filesystem::path& path) {
  // The limit is shown in whole MiB by integer division: 1048576 / 1048576 gives 1, while a limit
  // of 1.5 MiB would also show as 1.
  return "Nie zapisano ustawień: plik " + path.string() + " po zapisie byłby większy niż " +
         std::to_string(IniFile::kMaxReadSize / (std::size_t{1024} * 1024)) +
         "\u00A0MiB i program nie odczytałby go przy następnym uruchomieniu. Skróć ten plik i "
         "zapisz "
         "ponownie";
}

}  // namespace zarvik
