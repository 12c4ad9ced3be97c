// How a setting is declared: its place in the settings file, its type, its default and its range.
// Reading, writing, range checks and the texts that show a default or a range all use the same
// declaration, so a setting's key, default and limits are written down once.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace zarvik {

class IniFile;

enum class SettingType {
  Integer,  // a 32-bit integer: decimal, or hexadecimal after "$", "x" or "0x"
  Number    // a finite number with a decimal point
};

inline constexpr double kNoLimit = std::numeric_limits<double>::infinity();

struct SettingDecl {
  // The section is empty for an input that is checked like a setting but not stored.
  std::string_view section = {};
  std::string_view key = {};
  SettingType type = SettingType::Number;
  double defaultValue = 0.0;
  double min = -kNoLimit;      // lowest value allowed, or -kNoLimit
  double max = kNoLimit;       // highest value allowed, or kNoLimit
  bool minExcluded = false;    // the value must lie above `min`, not at it
  std::string_view unit = {};  // named after the range in its text ("%"), or empty
};

// What `value` breaks of the declared type and range, as the end of a Polish sentence ("musi być
// liczbą całkowitą od 1 do 100", "musi być liczbą od -99 do 1000 (%)"), or empty when it fits.
std::string SettingRangeProblem(const SettingDecl& decl, double value);

// The declared range as the texts about it say it: "od 1 do 100", "nie mniejszą od 0", "większą
// od 0", or empty for a setting without limits.
std::string SettingRangeText(const SettingDecl& decl);

// The default as a command's help names it: "domyślnie z pliku ustawień, inaczej 15".
std::string SettingDefaultHint(const SettingDecl& decl);

// The value as the settings file holds it ("15", "1.2").
std::string SettingText(const SettingDecl& decl, double value);

// The entry of the file converted by the declared type, or nothing when it is missing, does not
// convert or lies out of range.
std::optional<double> ReadSetting(const IniFile& file, const SettingDecl& decl);

// Sets the entry to `value` written as SettingText does; false when the file refuses it.
[[nodiscard]] bool WriteSetting(IniFile& file, const SettingDecl& decl, double value);

}  // namespace zarvik
