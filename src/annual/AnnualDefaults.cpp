// Reading and writing the annual dialog's defaults through the settings file's INI service.
#include "AnnualDefaults.h"

#include <filesystem>
#include <optional>

#include "AnnualSettings.h"
#include "IniFile.h"
#include "SettingDecl.h"
#include "SettingsFileLocation.h"

namespace zarvik {
namespace {

// Each declared key and the input it holds.
struct AnnualEntry {
  // Points at the declaration itself, not a copy, because the order check below compares
  // addresses.
  const SettingDecl* decl;
  // Each value travels as a double, whatever its type in the inputs; the lambdas capture nothing,
  // so they convert to plain function pointers and the table can be constexpr.
  double (*get)(const AnnualInputs&);
  void (*set)(AnnualInputs&, double);
};

constexpr std::array<AnnualEntry, kAnnualSettings.size()> kEntries{{
    {&kYearsSetting, [](const AnnualInputs& in) -> double { return in.years; },
     [](AnnualInputs& in, double v) { in.years = static_cast<int>(v); }},
    {&kRateSetting, [](const AnnualInputs& in) { return in.ratePercent; },
     [](AnnualInputs& in, double v) { in.ratePercent = v; }},
    {&kEscalationSetting, [](const AnnualInputs& in) { return in.escalationPercent; },
     [](AnnualInputs& in, double v) { in.escalationPercent = v; }},
    {&kExchangerSetting,
     [](const AnnualInputs& in) {
       // The kind is stored as a number: a run-around coil is written as 1 and read back by the
       // comparison with 1 below.
       return in.exchanger == ExchangerKind::RunAroundCoil ? 1.0 : 0.0;
     },
     [](AnnualInputs& in, double v) {
       in.exchanger = v == 1 ? ExchangerKind::RunAroundCoil : ExchangerKind::AirToAir;
     }},
    {&kGridEmissionSetting, [](const AnnualInputs& in) { return in.gridEmission; },
     [](AnnualInputs& in, double v) { in.gridEmission = v; }},
    {&kHeatEmissionSetting, [](const AnnualInputs& in) { return in.heatEmission; },
     [](AnnualInputs& in, double v) { in.heatEmission = v; }},
    {&kCoolingEerSetting, [](const AnnualInputs& in) { return in.coolingEer; },
     [](AnnualInputs& in, double v) { in.coolingEer = v; }},
}};

// Every declared key has its entry, in the declared order.
constexpr bool EntriesFollowTheDeclarations() {
  // A row missing from the table would leave a null `decl` at the end, which matches no
  // declaration, so the build stops here as it does for swapped rows.
  for (std::size_t k = 0; k < kEntries.size(); ++k) {
    if (kEntries.at(k).decl != kAnnualSettings.at(k)) return false;
  }
  return true;
}
static_assert(EntriesFollowTheDeclarations());

}  // namespace

AnnualInputs LoadAnnualDefaults() {
  AnnualInputs inputs;
  const std::filesystem::path path = SettingsFilePath();
  // A settings path without a folder is replaced by an empty path.
  const IniFile file(path.has_parent_path() ? path : std::filesystem::path());
  for (const AnnualEntry& entry : kEntries) {
    // Without a value the setter is not called, and the input keeps what the constructor of
    // `inputs` gave it.
    if (const std::optional<double> value = ReadSetting(file, *entry.decl)) {
      entry.set(inputs, *value);
    }
  }
  return inputs;
}

bool SaveAnnualDefaults(const AnnualInputs& inputs) {
  const std::filesystem::path path = SettingsFilePath();
  // Saving needs a folder in the path and gives up before anything is created.
  if (!path.has_parent_path()) return false;
  (void)CreateSettingsFolder();  // on the first save into the user's configuration folder
  IniFile file(path);
  for (const AnnualEntry& entry : kEntries) {
    // The first entry that cannot be written ends the save before Flush is reached.
    if (!WriteSetting(file, *entry.decl, entry.get(inputs))) return false;
  }
  // The folder's creation is not checked above; the result of the flush decides whether the save
  // succeeded.
  return file.Flush() == IniFile::FlushResult::Saved;
}

}  // namespace zarvik
