// Range checks, file texts, reading and writing of declared settings.
#include "SettingDecl.h"

#include <cmath>
#include <cstdint>

#include "IniFile.h"
#include "NumberText.h"

namespace zarvik {
namespace {

std::string Bound(double value) { return FormatGeneral(value, kScreenNumbers); }

}  // namespace

std::string SettingRangeText(const SettingDecl& decl) {
  const bool hasMin = decl.min != -kNoLimit;
  const bool hasMax = decl.max != kNoLimit;
  if (hasMin && hasMax) return "od " + Bound(decl.min) + " do " + Bound(decl.max);
  if (hasMin) return (decl.minExcluded ? "większą od " : "nie mniejszą od ") + Bound(decl.min);
  if (hasMax) return "nie większą od " + Bound(decl.max);
  return {};
}

std::string SettingRangeProblem(const SettingDecl& decl, double value) {
  const bool integer = decl.type == SettingType::Integer;
  const bool aboveMin = decl.minExcluded ? value > decl.min : value >= decl.min;
  const bool fits = std::isfinite(value) && aboveMin && value <= decl.max &&
                    (!integer || value == std::trunc(value));
  if (fits) return {};

  std::string text = integer ? "musi być liczbą całkowitą" : "musi być liczbą";
  if (const std::string range = SettingRangeText(decl); !range.empty()) text += " " + range;
  if (!decl.unit.empty()) text += " (" + std::string(decl.unit) + ")";
  return text;
}

std::string SettingDefaultHint(const SettingDecl& decl) {
  return "domyślnie z pliku ustawień, inaczej " + FormatGeneral(decl.defaultValue, kScreenNumbers);
}

std::string SettingText(const SettingDecl& decl, double value) {
  if (decl.type == SettingType::Integer) {
    return std::to_string(static_cast<std::int64_t>(value));
  }
  return FormatGeneral(value, kFileNumbers);
}

std::optional<double> ReadSetting(const IniFile& file, const SettingDecl& decl) {
  const std::string text = file.Read(decl.section, decl.key, "");
  std::optional<double> value;
  if (decl.type == SettingType::Integer) {
    if (const std::optional<std::int32_t> integer = ParseInteger(text)) value = *integer;
  } else {
    value = ParseNumber(text, kFileNumbers);
  }
  if (value && SettingRangeProblem(decl, *value).empty()) return value;
  return std::nullopt;
}

bool WriteSetting(IniFile& file, const SettingDecl& decl, double value) {
  return file.Write(decl.section, decl.key, SettingText(decl, value));
}

}  // namespace zarvik
