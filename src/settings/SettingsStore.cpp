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

// The outer index is the block, so the cold row must stay first (kColdBlock is 0) and the heat row
// second (kHeatBlock is 1). Entry 0 of each row only fills the place before slot 1; no setting is
// declared for it.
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

// The precision block has to be tested first: kPrecisionBlock is -1 and would turn into a huge
// index once cast to std::size_t. A block or slot outside the tables makes at() throw
// std::out_of_range.
std::string_view DefaultText(int block, int slot) {
  const auto index = static_cast<std::size_t>(slot);
  if (block == kPrecisionBlock) return DefaultPrecisions.at(index);
  return DefaultStartValues.at(static_cast<std::size_t>(block)).at(index);
}

// Where a slot setting's value lives in Settings.
double Entry(const Settings& settings, const SlotSetting& setting) {
  const auto slot = static_cast<std::size_t>(setting.slot);
  if (setting.block == kPrecisionBlock) return settings.Precisions.at(slot);
  return settings.StartValues.at(static_cast<std::size_t>(setting.block)).at(slot);
}

// The counterpart of Entry. Both kinds of value travel as double, so that loading and saving need
// a single loop; a precision is narrowed back to its integer here, which loses nothing for a whole
// number in the std::int32_t range.
void SetEntry(Settings& settings, const SlotSetting& setting, double value) {
  const auto slot = static_cast<std::size_t>(setting.slot);
  if (setting.block == kPrecisionBlock) {
    settings.Precisions.at(slot) = static_cast<std::int32_t>(value);
  } else {
    settings.StartValues.at(static_cast<std::size_t>(setting.block)).at(slot) = value;
  }
}

}  // namespace

// Both tables are built on the first call and live until the program ends, so references to the
// result stay valid. The keys are built before the declarations that use them, and the two are
// matched by position alone: indexes 0..22 are the precisions, 23..36 the cold block, 37..50 the
// heat block. Slot 3 of the heat block is thus entry 37 + 2 = 39 in both.
const std::array<SlotSetting, kSlotSettingCount>& SlotSettings() {
  // The keys are kept here for the declarations to point at.
  static const std::array<std::string, kSlotSettingCount> keys = [] {
    std::array<std::string, kSlotSettingCount> made;
    std::size_t next = 0;
    // This order of slots and blocks must equal that of the add() calls below; a change in one
    // place only would give settings the keys of others.
    for (int slot = kFirstInputSlot; slot <= kLastSlot; ++slot) {
      made.at(next++) = std::string(Slot(slot).key) + std::string(kPrecisionSuffix);
    }
    for (const int block : {kColdBlock, kHeatBlock}) {
      for (int slot = kFirstInputSlot; slot <= kLastInputSlot; ++slot) {
        made.at(next++) = std::string(Slot(slot).key) +
                          std::string(kStartValueSuffixes.at(static_cast<std::size_t>(block)));
      }
    }
    return made;
  }();
  static const std::array<SlotSetting, kSlotSettingCount> settings = [] {
    std::array<SlotSetting, kSlotSettingCount> made;
    std::size_t next = 0;
    const auto add = [&made, &next](int block, int slot) {
      SlotSetting& setting = made.at(next);
      setting.block = block;
      setting.slot = slot;
      setting.decl.section = kSettingsSection;
      setting.decl.key = keys.at(next);
      const std::string_view text = DefaultText(block, slot);
      if (block == kPrecisionBlock) {
        setting.decl.type = SettingType::Integer;
        // A default text that does not parse counts as 0 instead of stopping the start.
        setting.decl.defaultValue = ParseInteger(text).value_or(0);
      } else {
        setting.decl.type = SettingType::Number;
        setting.decl.defaultValue = ParseNumber(text, kFileNumbers).value_or(0.0);
      }
      // Advanced last, because the entry and its key are both looked up with the same index above.
      ++next;
    };
    for (int slot = kFirstInputSlot; slot <= kLastSlot; ++slot) add(kPrecisionBlock, slot);
    for (const int block : {kColdBlock, kHeatBlock}) {
      for (int slot = kFirstInputSlot; slot <= kLastInputSlot; ++slot) add(block, slot);
    }
    return made;
  }();
  return settings;
}

const PrecisionTable& BuiltInPrecisions() {
  static const PrecisionTable table = [] {
    // Zeroed first, since no setting covers entry 0 and the loop leaves it untouched.
    PrecisionTable parsed{};
    for (const SlotSetting& setting : SlotSettings()) {
      if (setting.block != kPrecisionBlock) continue;
      parsed.at(static_cast<std::size_t>(setting.slot)) =
          static_cast<std::int32_t>(setting.decl.defaultValue);
    }
    return parsed;
  }();
  return table;
}

const StartValueTable& BuiltInStartValues() {
  static const StartValueTable table = [] {
    StartValueTable parsed{};
    for (const SlotSetting& setting : SlotSettings()) {
      if (setting.block == kPrecisionBlock) continue;
      parsed.at(static_cast<std::size_t>(setting.block))
          .at(static_cast<std::size_t>(setting.slot)) = setting.decl.defaultValue;
    }
    return parsed;
  }();
  return table;
}

namespace {

// Searches the declarations in turn. A pair that was never declared throws, such as a start value
// for slot 15, because start values end at slot 14.
const SlotSetting& FindSlotSetting(int block, int slot) {
  for (const SlotSetting& setting : SlotSettings()) {
    if (setting.block == block && setting.slot == slot) return setting;
  }
  throw std::out_of_range("no setting for slot " + std::to_string(slot));
}

}  // namespace

std::string PrecisionKey(int slot) {
  return std::string(FindSlotSetting(kPrecisionBlock, slot).decl.key);
}

std::string StartValueKey(int block, int slot) {
  return std::string(FindSlotSetting(block, slot).decl.key);
}

Settings LoadSettings() {
  const std::filesystem::path path = SettingsFilePath();
  // A bare file name would be looked up in the current working directory, so an empty path is
  // passed in its place.
  const IniFile file(HasKnownFolder(path) ? path : std::filesystem::path());

  Settings settings;
  // The fallback works entry by entry: one missing or unusable value takes its own default and
  // leaves the other values read from the file in force.
  for (const SlotSetting& setting : SlotSettings()) {
    SetEntry(settings, setting,
             ReadSetting(file, setting.decl).value_or(setting.decl.defaultValue));
  }
  // Loading never writes: the file is left exactly as it was.
  return settings;
}

void SaveSettings(const Settings& settings) {
  const std::filesystem::path path = SettingsFilePath();
  // Always throws, so nothing after a call to it runs.
  const auto fail = [&path] { throw SettingsWriteError("Unable to write to " + path.string()); };
  // Checked before the folder is created and the file opened, so a save without a known folder
  // touches nothing on disk.
  if (!HasKnownFolder(path)) fail();
  (void)CreateSettingsFolder();  // on the first save into the user's configuration folder

  // Opened on the existing file rather than started empty, so that the loop below sets its keys
  // among the lines already there.
  IniFile file(path);
  for (const SlotSetting& setting : SlotSettings()) {
    if (!WriteSetting(file, setting.decl, Entry(settings, setting))) fail();
  }
  // The file on disk is replaced as a whole or not at all, and only when nothing of it is lost.
  switch (file.Flush()) {
    // The only result that returns normally; each of the others ends in a SettingsWriteError, so a
    // caller that gets control back knows the settings were saved.
    case IniFile::FlushResult::Saved: break;
    case IniFile::FlushResult::WriteFailed: fail(); break;
    case IniFile::FlushResult::KeptAsItWas:
      throw SettingsWriteError(KeptFileMessage(path, file.Condition()));
    case IniFile::FlushResult::WouldBeTooLarge: throw SettingsWriteError(GrowthMessage(path));
  }
}

// The description of the condition lands in the middle of the sentence, between the path and a
// comma, so it must read as a clause without closing punctuation.
std::string KeptFileMessage(const std::filesystem::path& path, FileCondition condition) {
  return "Nie zapisano ustawień: istniejący plik " + path.string() + " " +
         DescribeKeptFile(condition, IniFile::kMaxReadSize) +
         ", a program nie zastępuje takiego pliku, aby nie utracić jego zawartości. Popraw, "
         "przenieś lub usuń ten plik i zapisz ponownie";
}

// The limit is given in whole MiB, as the integer division drops any fraction: 1.5 MiB would read
// as 1. The no-break space keeps the number and its unit on one line.
std::string GrowthMessage(const std::filesystem::path& path) {
  return "Nie zapisano ustawień: plik " + path.string() + " po zapisie byłby większy niż " +
         std::to_string(IniFile::kMaxReadSize / (std::size_t{1024} * 1024)) +
         "\u00A0MiB i program nie odczytałby go przy następnym uruchomieniu. Skróć ten plik i "
         "zapisz "
         "ponownie";
}

}  // namespace zarvik
