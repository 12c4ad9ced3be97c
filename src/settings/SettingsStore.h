// Decimal places and start values: the settings as one value, and the settings file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Catalog.h"
#include "SafeFile.h"
#include "SettingDecl.h"
#include "SettingsFileLocation.h"

namespace zarvik {

inline constexpr int kColdBlock = 0;
inline constexpr int kHeatBlock = 1;

using PrecisionTable = std::array<std::int32_t, kLastSlot + 1>;                 // [1..23]
using StartValueTable = std::array<std::array<double, kLastInputSlot + 1>, 2>;  // [block][1..14]

inline constexpr std::string_view kSettingsSection = "Zarvik";

// A slot's keys are its catalogue key followed by one of these suffixes ("TWewPrec").
inline constexpr std::string_view kPrecisionSuffix = "Prec";
inline constexpr std::array<std::string_view, 2> kStartValueSuffixes{"StdValChlodu",
                                                                     "StdValCiepla"};

// Built-in defaults, kept as texts and parsed like texts read from the file.
extern const std::array<std::string_view, kLastSlot + 1> DefaultPrecisions;
extern const std::array<std::array<std::string_view, kLastInputSlot + 1>, 2> DefaultStartValues;

inline constexpr int kPrecisionBlock = -1;

// One setting of the [Zarvik] section and the entry of Settings it holds: the decimals of `slot`
// (block kPrecisionBlock) or its start value in `block`. Precisions are integers and start values
// numbers, both without a range: a value the window cannot show falls back where it is shown.
struct SlotSetting {
  SettingDecl decl;
  int block = kPrecisionBlock;
  int slot = 0;
};

inline constexpr std::size_t kSlotSettingCount =
    kLastSlot + 2 * (kLastInputSlot - kFirstInputSlot + 1);  // 51

// The declarations of the [Zarvik] section in the file's order (the decimals of slots 1..23, then
// the start values of slots 1..14 of the cold and of the heat block), made once from the
// catalogue's keys, the suffixes and the default texts above.
const std::array<SlotSetting, kSlotSettingCount>& SlotSettings();

// The built-in defaults as numbers, parsed once.
const PrecisionTable& BuiltInPrecisions();
const StartValueTable& BuiltInStartValues();

// The settings a running program works with: the decimal places of each slot and the start values
// of both modes. A value: whoever owns one passes it on by reference, and a dialog edits a copy.
// Default-constructed it holds the built-in defaults.
struct Settings {
  PrecisionTable Precisions = BuiltInPrecisions();     // [slot 1..23]
  StartValueTable StartValues = BuiltInStartValues();  // [kColdBlock / kHeatBlock][slot 1..14]

  friend bool operator==(const Settings&, const Settings&) = default;
};

// The settings file was not written: what() is "Unable to write to <full path>" when it could
// not be written, or KeptFileMessage or GrowthMessage when saving would have lost content.
class SettingsWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The settings file's tables, each entry falling back to its built-in default.
[[nodiscard]] Settings LoadSettings();

// Writes all kSlotSettingCount keys of `settings`; throws SettingsWriteError and leaves the
// previous file whole on failure. Every line of an existing file but those of the 51 keys stays as
// it was. A file that loading could not take in completely (too large, not UTF-8, NUL bytes,
// unreadable) is not replaced, and neither is a file that would grow beyond what loading reads.
void SaveSettings(const Settings& settings);

// The Polish messages of a save that was held back to keep the existing file's content.
std::string KeptFileMessage(const std::filesystem::path& path, FileCondition condition);
std::string GrowthMessage(const std::filesystem::path& path);

// The settings keys of a slot, as SlotSettings() declares them.
std::string PrecisionKey(int slot);
std::string StartValueKey(int block, int slot);

}  // namespace zarvik
