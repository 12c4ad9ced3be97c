// Reading and writing the annual dialog's defaults through the settings file's INI service.
#include "AnnualDefaults.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "AnnualChecks.h"
#include "IniFile.h"
#include "NumberText.h"
#include "SettingsFileLocation.h"
#include "SettingsStore.h"

namespace zarvik {
namespace {

// Carries the annual dialog's defaults between an AnnualInputs value and one section of the
// settings file. Loading starts from the built-in values and overwrites a field only when its
// entry converts and passes the range check, so one bad entry costs only itself. Saving writes the
// same seven keys, so whatever one side writes the other looks up under the same name. Changing a
// key's text would therefore cut off the entries users have already saved.
constexpr std::string_view kYearsKey = "LataEksploatacji";
constexpr std::string_view kRateKey = "StopaDyskontowa";
constexpr std::string_view kEscalationKey = "WzrostCenEnergii";
constexpr std::string_view kExchangerKey = "RodzajWymiennika";  // 0 air-to-air, 1 run-around
constexpr std::string_view kGridEmissionKey = "EmisjaEnergiiElektrycznej";
constexpr std::string_view kHeatEmissionKey = "EmisjaCiepla";
constexpr std::string_view kEerKey = "EERChlodzenia";

// Infinities and NaN are dropped here, so the range check that follows compares finite numbers
// only.
std::optional<double> ReadNumber(const IniFile& file, std::string_view key) {
  const std::optional<double> value = ParseNumber(file.Read(kAnnualSection, key, ""), kFileNumbers);
  if (value && std::isfinite(*value)) return value;
  return std::nullopt;
}

// The value when it lies in the field's range.
std::optional<double> InRange(std::optional<double> value, AnnualField field) {
  // The test of the optional comes first, so an empty one is never dereferenced. Missing,
  // malformed and out-of-range entries all end as the same empty result, which the loader skips.
  if (value && AnnualRangeProblem(field, *value).empty()) return value;
  return std::nullopt;
}

}  // namespace

AnnualInputs LoadAnnualDefaults() {
  AnnualInputs inputs;
  const std::filesystem::path path = SettingsFilePath();
  // A settings path without a folder part is replaced by an empty path, so a bare file name is not
  // looked up in the working directory. Saving refuses the same case.
  const IniFile file(path.has_parent_path() ? path : std::filesystem::path());
  if (const std::optional<std::int32_t> years =
          ParseInteger(file.Read(kAnnualSection, kYearsKey, ""))) {
    if (AnnualRangeProblem(AnnualField::Years, *years).empty()) inputs.years = *years;
  }
  if (const auto rate = InRange(ReadNumber(file, kRateKey), AnnualField::Rate)) {
    inputs.ratePercent = *rate;
  }
  if (const auto escalation = InRange(ReadNumber(file, kEscalationKey), AnnualField::Escalation)) {
    inputs.escalationPercent = *escalation;
  }
  if (const std::optional<std::int32_t> kind =
          ParseInteger(file.Read(kAnnualSection, kExchangerKey, ""))) {
    // Any other number, such as 2, matches neither line and leaves the built-in kind, instead of
    // being cast to an enum value that does not exist.
    if (*kind == 0) inputs.exchanger = ExchangerKind::AirToAir;
    if (*kind == 1) inputs.exchanger = ExchangerKind::RunAroundCoil;
  }
  if (const auto factor = InRange(ReadNumber(file, kGridEmissionKey), AnnualField::GridEmission)) {
    inputs.gridEmission = *factor;
  }
  if (const auto factor = InRange(ReadNumber(file, kHeatEmissionKey), AnnualField::HeatEmission)) {
    inputs.heatEmission = *factor;
  }
  if (const auto eer = InRange(ReadNumber(file, kEerKey), AnnualField::CoolingEer)) {
    inputs.coolingEer = *eer;
  }
  return inputs;
}

bool SaveAnnualDefaults(const AnnualInputs& inputs) {
  const std::filesystem::path path = SettingsFilePath();
  if (!path.has_parent_path()) return false;
  (void)CreateSettingsFolder();  // on the first save into the user's configuration folder
  IniFile file(path);
  // The chain stops at the first write that fails, and the flush below is then skipped, so a
  // partly filled section is not flushed to disk.
  const bool written =
      file.Write(kAnnualSection, kYearsKey, std::to_string(inputs.years)) &&
      file.Write(kAnnualSection, kRateKey, FormatGeneral(inputs.ratePercent, kFileNumbers)) &&
      file.Write(kAnnualSection, kEscalationKey,
                 FormatGeneral(inputs.escalationPercent, kFileNumbers)) &&
      file.Write(kAnnualSection, kExchangerKey,
                 inputs.exchanger == ExchangerKind::RunAroundCoil ? "1" : "0") &&
      file.Write(kAnnualSection, kGridEmissionKey,
                 FormatGeneral(inputs.gridEmission, kFileNumbers)) &&
      file.Write(kAnnualSection, kHeatEmissionKey,
                 FormatGeneral(inputs.heatEmission, kFileNumbers)) &&
      file.Write(kAnnualSection, kEerKey, FormatGeneral(inputs.coolingEer, kFileNumbers));
  return written && file.Flush() == IniFile::FlushResult::Saved;
}

}  // namespace zarvik
