// Reading and writing the annual dialog's defaults through the settings file's INI service.
#include "AnnualDefaults.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "IniFile.h"
#include "NumberText.h"
#include "SettingsFileLocation.h"
#include "SettingsStore.h"

namespace zarvik {
namespace {

constexpr std::string_view kYearsKey = "LataEksploatacji";
constexpr std::string_view kRateKey = "StopaDyskontowa";
constexpr std::string_view kEscalationKey = "WzrostCenEnergii";
constexpr std::string_view kExchangerKey = "RodzajWymiennika";  // 0 air-to-air, 1 run-around
constexpr std::string_view kGridEmissionKey = "EmisjaEnergiiElektrycznej";
constexpr std::string_view kHeatEmissionKey = "EmisjaCiepla";
constexpr std::string_view kEerKey = "EERChlodzenia";

std::optional<double> ReadNumber(const IniFile& file, std::string_view key) {
  const std::optional<double> value = ParseNumber(file.Read(kAnnualSection, key, ""));
  if (value && std::isfinite(*value)) return value;
  return std::nullopt;
}

bool RateInRange(double percent) {
  return percent >= kMinRatePercent && percent <= kMaxRatePercent;
}

}  // namespace

AnnualInputs LoadAnnualDefaults() {
  const ScopedDecimalSeparator point('.');
  AnnualInputs inputs;
  const std::filesystem::path path = SettingsFilePath();
  const IniFile file(path.has_parent_path() ? path : std::filesystem::path());
  if (const std::optional<std::int32_t> years =
          ParseInteger(file.Read(kAnnualSection, kYearsKey, ""))) {
    if (*years >= 1 && *years <= kMaxYears) inputs.years = *years;
  }
  if (const auto rate = ReadNumber(file, kRateKey); rate && RateInRange(*rate)) {
    inputs.ratePercent = *rate;
  }
  if (const auto escalation = ReadNumber(file, kEscalationKey);
      escalation && RateInRange(*escalation)) {
    inputs.escalationPercent = *escalation;
  }
  if (const std::optional<std::int32_t> kind =
          ParseInteger(file.Read(kAnnualSection, kExchangerKey, ""))) {
    if (*kind == 0) inputs.exchanger = ExchangerKind::AirToAir;
    if (*kind == 1) inputs.exchanger = ExchangerKind::RunAroundCoil;
  }
  if (const auto factor = ReadNumber(file, kGridEmissionKey); factor && *factor >= 0) {
    inputs.gridEmission = *factor;
  }
  if (const auto factor = ReadNumber(file, kHeatEmissionKey); factor && *factor >= 0) {
    inputs.heatEmission = *factor;
  }
  if (const auto eer = ReadNumber(file, kEerKey); eer && *eer > 0) inputs.coolingEer = *eer;
  return inputs;
}

bool SaveAnnualDefaults(const AnnualInputs& inputs) {
  const ScopedDecimalSeparator point('.');
  const std::filesystem::path path = SettingsFilePath();
  if (!path.has_parent_path()) return false;
  (void)CreateSettingsFolder();  // on the first save into the user's configuration folder
  IniFile file(path);
  const bool written =
      file.Write(kAnnualSection, kYearsKey, std::to_string(inputs.years)) &&
      file.Write(kAnnualSection, kRateKey, FormatGeneral(inputs.ratePercent)) &&
      file.Write(kAnnualSection, kEscalationKey, FormatGeneral(inputs.escalationPercent)) &&
      file.Write(kAnnualSection, kExchangerKey,
                 inputs.exchanger == ExchangerKind::RunAroundCoil ? "1" : "0") &&
      file.Write(kAnnualSection, kGridEmissionKey, FormatGeneral(inputs.gridEmission)) &&
      file.Write(kAnnualSection, kHeatEmissionKey, FormatGeneral(inputs.heatEmission)) &&
      file.Write(kAnnualSection, kEerKey, FormatGeneral(inputs.coolingEer));
  return written && file.Flush() == IniFile::FlushResult::Saved;
}

}  // namespace zarvik
