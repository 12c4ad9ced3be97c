// The case being edited: one value (`Case`) and one owner that tells its views what changed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Annual.h"
#include "CaseFile.h"
#include "SettingsStore.h"

namespace zarvik {

// What a change touched; a listener gets the union of the bits of one change.
enum CaseChange : unsigned {
  kShownInputsChanged = 1U << 0U,    // values, units or texts of the season the window shows
  kModeChanged = 1U << 1U,           // the mode shown or the unit standard
  kAirInputsChanged = 1U << 2U,      // the moist-air tool's inputs
  kAnnualInputsChanged = 1U << 3U,   // the whole year's inputs
  kFileChanged = 1U << 4U,           // the file, name or notes, or the saved state
  kCaseReplaced = 1U << 5U,          // a whole case was opened: every view shows it anew
  kClimateInputsChanged = 1U << 6U,  // the climate year's method and inputs
  kSettingsChanged = 1U << 7U,       // the decimal places or the start values
};

// The owner of the case being edited. Views change it through its setters, naming themselves as
// the origin, and hear every change through Subscribe; a view skips the changes it made itself.
// Getters change nothing.
class CaseDocument {
 public:
  using Listener = std::function<void(unsigned changes, const void* origin)>;

  CaseDocument();
  // `annualDefaults` gives the whole year's inputs until a view or a case sets them; it is asked
  // once, when they are first needed.
  explicit CaseDocument(std::function<AnnualInputs()> annualDefaults);

  // Returns a number for Unsubscribe.
  int Subscribe(Listener listener);
  void Unsubscribe(int id);

  // The case as held: the season shown in the current standard, the other season in the
  // standard it was left in (use Season to see it in the current one).
  [[nodiscard]] const Case& Value() const { return case_; }
  [[nodiscard]] bool ColdRecovery() const { return case_.coldRecovery; }
  [[nodiscard]] UnitStandard Standard() const { return case_.standard; }

  // A season in the current standard: the shown one, the one last left in that mode (its units
  // at the standard's defaults when it was left in the other standard), or nullopt.
  [[nodiscard]] std::optional<CaseSeason> Season(bool coldSeason) const;
  // The base-unit values of a season: as Season gives it, else the mode's start values.
  [[nodiscard]] SeasonInputs SeasonValues(bool coldSeason) const;
  // One input of the season shown.
  [[nodiscard]] const CaseInput& ShownInput(int slot) const;
  // The unit of an input of the season shown, as an index of its quantity's units: the input's
  // own unit when the standard offers it, else the standard's default unit.
  [[nodiscard]] std::int32_t ShownUnitIndex(int slot) const;

  // Which tools' inputs a snapshot holds: all of them (a file keeps what each tool would show),
  // or only those a tool or a case set (a report prints only the tools that were used).
  enum class Tools { All, Used };
  // The case as a file holds it: both seasons in the current standard, the tools' inputs, the
  // decimal places and the program's version.
  [[nodiscard]] Case Snapshot(Tools tools = Tools::All) const;

  // The season shown changed in the view `origin`.
  void SetShownSeason(const CaseSeason& season, const void* origin);
  // Several inputs of the season shown changed together (a value and e1 derived from it): the
  // views hear it once. Held texts are overwritten in place, so a keystroke allocates nothing.
  struct ShownInputView {
    int slot = 0;
    double value = 0.0;
    std::string_view unit;
    std::string_view text;
  };
  void SetShownInputs(std::span<const ShownInputView> inputs, const void* origin);
  // The view switched the mode or the standard and now shows `season`; the season of the mode
  // left is kept with the standard it was shown in.
  void SetMode(bool coldRecovery, UnitStandard standard, CaseSeason season, const void* origin);
  // The season a mode switch shows while a case file is open: the case's own; otherwise nullopt
  // (the switch shows the start values).
  [[nodiscard]] std::optional<CaseSeason> SeasonToShowOnSwitch(bool coldSeason) const;

  // The moist-air tool: kept inputs once chosen; before that, the tool's defaults with the shown
  // season's temperatures (and summer humidities in cold recovery).
  [[nodiscard]] bool HasAirInputs() const { return case_.moistAir.has_value(); }
  [[nodiscard]] AirInputs AirInputsToShow() const;
  void SetAirInputs(const AirInputs& inputs, const void* origin);

  // The whole year's inputs: kept, else the defaults.
  [[nodiscard]] AnnualInputs Annual() const;
  void SetAnnualInputs(const AnnualInputs& inputs, const void* origin);
  // The climate year's method and inputs: kept, else the built-in defaults (the design method).
  [[nodiscard]] ClimateInputs Climate() const;
  // Absent until a view or a case sets them.
  void SetClimateInputs(const ClimateInputs& inputs, const void* origin);

  // The settings the case is shown with: the decimal places of every view, report and file of
  // this document and the start values of a mode entered without a case. The built-in defaults
  // until the window that owns the document loads the settings file.
  [[nodiscard]] const Settings& CurrentSettings() const { return settings_; }
  // Confirmed in the settings dialog, or loaded; another document's settings stay as they are.
  void SetSettings(const Settings& settings, const void* origin);

  // The file: open replaces the whole case (and its decimal places become the document's);
  // saved marks what the file now holds.
  void Open(const Case& value, const std::string& path, const void* origin);
  void MarkSaved(const std::string& path, const std::string& name, const std::string& notes,
                 const void* origin);
  // Name and notes as they would be saved; the document changes only when the save succeeds.
  [[nodiscard]] Case SnapshotNamed(const std::string& name, const std::string& notes,
                                   Tools tools = Tools::All) const;
  [[nodiscard]] bool HasFile() const { return !path_.empty(); }
  [[nodiscard]] const std::string& Path() const { return path_; }
  // A case file is open and the case differs from what it holds.
  [[nodiscard]] bool Modified() const;
  // Forget the unsaved changes: what the case holds now counts as saved.
  void DiscardChanges(const void* origin);

 private:
  void Notify(unsigned changes, const void* origin);

  Case case_;
  Settings settings_;
  // The standard each mode's season was last shown in.
  UnitStandard coldStandard_ = UnitStandard::ISO;
  UnitStandard heatStandard_ = UnitStandard::ISO;
  std::string path_;
  std::optional<Case> saved_;
  std::function<AnnualInputs()> annualDefaults_;
  mutable std::optional<AnnualInputs> defaultAnnual_;
  struct Subscription {
    int id;
    Listener listener;
    bool active;
  };
  // A deque keeps a running listener in place while another subscribes; entries unsubscribed
  // during a notification are only marked and go when the outermost notification ends.
  std::deque<Subscription> listeners_;
  int notifying_ = 0;
  int nextListener_ = 1;
};

// The input of a slot as typing `baseValue` in the unit `unit` with `decimals` places leaves it:
// the text the edit would show and the value that text reads back as.
CaseInput TypedInput(int slot, const std::string& unit, double baseValue, int decimals);

// The input of a slot as a quantity shows it: base value, unit name and the edit's text.
CaseInput InputOf(const TMetricClass& quantity, std::string text);

}  // namespace zarvik
