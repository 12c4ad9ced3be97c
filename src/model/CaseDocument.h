// The case being edited: the one state of a window and its dialogs, its changes as undoable
// commands, and the results and the year computed from it.
#pragma once

#include <QObject>
#include <QUndoStack>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Annual.h"
#include "Calculation.h"
#include "CaseFile.h"
#include "SettingsStore.h"
#include "YearEvaluation.h"

namespace zarvik {

// What a change touched; a view gets the union of the parts of one change.
enum CaseChange : unsigned {
  kShownInputsChanged = 1U << 0U,    // values, units or texts of the season shown
  kModeChanged = 1U << 1U,           // the mode shown or the unit standard
  kAirInputsChanged = 1U << 2U,      // the moist-air tool's inputs
  kAnnualInputsChanged = 1U << 3U,   // the whole year's inputs
  kFileChanged = 1U << 4U,           // the file, name or notes, or the saved state
  kCaseReplaced = 1U << 5U,          // a whole case was opened or restored: every view shows it
  kClimateInputsChanged = 1U << 6U,  // the climate year's method and inputs
  kSettingsChanged = 1U << 7U,       // the decimal places or the start values
  kResultsChanged = 1U << 8U,        // the results of the season shown
  kOtherSeasonChanged = 1U << 9U,    // the season not shown
  kRecoveryModeChanged = 1U << 10U,  // the mode shown (with kModeChanged)
};

// The parts of one change, and which inputs of the season shown it touched (bit n for slot n).
struct CaseChanges {
  unsigned parts = 0;
  std::uint32_t inputs = 0;
  // The inputs touched, in the order the change touched them (a unit pick moves the partner
  // first); `inputs` may name more (a whole season), to be shown in slot order after these.
  std::array<std::uint8_t, kLastInputSlot + 1> order{};
  std::uint8_t ordered = 0;
  [[nodiscard]] bool Has(unsigned part) const { return (parts & part) != 0U; }
  [[nodiscard]] bool Touched(int slot) const { return ((inputs >> slot) & 1U) != 0U; }
};

inline constexpr std::uint32_t kAllInputs = ((1U << (kLastInputSlot + 1)) - 1U) & ~1U;

// The owner of the case being edited. Views read it through its getters and hand it every change
// through its operations; it recalculates, and announces what changed with `changed`. Every
// change of the case is a command on UndoStack(); the case is modified exactly when a file is
// open and the stack is not at its clean state.
class CaseDocument : public QObject {
  Q_OBJECT
 public:
  // `annualDefaults` gives the whole year's inputs until a view or a case sets them; it is asked
  // once, when they are first needed.
  explicit CaseDocument(QObject* parent = nullptr);
  explicit CaseDocument(std::function<AnnualInputs()> annualDefaults, QObject* parent = nullptr);
  ~CaseDocument() override;
  CaseDocument(const CaseDocument&) = delete;
  CaseDocument& operator=(const CaseDocument&) = delete;
  CaseDocument(CaseDocument&&) = delete;
  CaseDocument& operator=(CaseDocument&&) = delete;

  // --- the case as held ---------------------------------------------------------------------
  // The season shown in the current standard, the other season in the standard it was left in
  // (Season gives it in the current one).
  [[nodiscard]] const Case& Value() const { return state_.value; }
  [[nodiscard]] bool ColdRecovery() const { return state_.value.coldRecovery; }
  [[nodiscard]] UnitStandard Standard() const { return state_.value.standard; }
  // A season in the current standard: the shown one, the one last left in that mode (its units
  // at the standard's defaults when it was left in the other standard), or nullopt.
  [[nodiscard]] std::optional<CaseSeason> Season(bool coldSeason) const;
  // The base-unit values of a season: as Season gives it, else the mode's start values.
  [[nodiscard]] SeasonInputs SeasonValues(bool coldSeason) const;
  // One input of the season shown: its base value, unit name and edit text.
  [[nodiscard]] const CaseInput& ShownInput(int slot) const;
  // The unit of an input of the season shown as an index of its quantity's units, and as the
  // item of the standard's drop-down.
  [[nodiscard]] std::int32_t ShownUnitIndex(int slot) const;
  [[nodiscard]] int ShownUnitItem(int slot) const;

  // --- what is computed from it ---------------------------------------------------------------
  // The last run of the calculation on the season shown: its verdict and the results in base
  // units (a failed check or an overflow leaves the results of the run before).
  [[nodiscard]] const SeasonResult& Results() const { return state_.results; }
  // The base values of the season shown's inputs and of the last results.
  [[nodiscard]] SlotValues ShownValues() const;
  // A result in the unit it is shown in, as "<value> [<unit>]" with the slot's decimal places.
  [[nodiscard]] std::string ResultText(int slot) const;
  // The whole year by the case's method, computed when first asked after a change.
  [[nodiscard]] const YearEvaluation& Year() const;
  // The weather year of the climate inputs' source (a station or a file), read when the source
  // changes.
  [[nodiscard]] const WeatherSource& Weather() const;

  // --- changes the user makes (each one command) ----------------------------------------------
  // The whole text of an input's edit, as typed.
  void TypeInput(int slot, std::string_view text);
  // A pick of drop-down item `item` for an input (its coupled partner follows). False, and
  // nothing changes, when the value in that unit would not fit a double.
  bool PickUnit(int slot, int item);
  void SwitchMode(bool coldRecovery);
  void SwitchStandard(UnitStandard standard);
  // Puts a whole season into the season shown ("Wstaw"), as typing its texts would.
  void InsertShownSeason(const CaseSeason& season, const QString& what);
  // One input of the season not shown typed in a tool, in the unit the season shown has: the
  // season keeps the text and the value it reads as (0 when it does not), e1 following e2.
  void SetSeasonText(bool coldSeason, int slot, std::string_view text);
  // The moist-air tool: kept inputs once chosen; before that, the tool's defaults with the shown
  // season's temperatures (and summer humidities in cold recovery).
  [[nodiscard]] bool HasAirInputs() const { return state_.value.moistAir.has_value(); }
  [[nodiscard]] AirInputs AirInputsToShow() const;
  void SetAirInputs(const AirInputs& inputs);
  // The whole year's inputs: kept, else the defaults.
  [[nodiscard]] AnnualInputs Annual() const;
  void SetAnnualInputs(const AnnualInputs& inputs);
  // The climate year's method and inputs: kept, else those of a new case (NewCaseClimate). A case
  // opened from a file keeps what it holds; one saved without a method, the design method.
  [[nodiscard]] ClimateInputs Climate() const;
  void SetClimateInputs(const ClimateInputs& inputs, const QString& what = QString());
  // The settings dialog was confirmed: without a case file the start values of the mode are
  // loaded; with one the case stays as it is and only the decimal places apply.
  void ApplyConfirmedSettings(const Settings& settings);

  // --- settings (not part of the case) --------------------------------------------------------
  [[nodiscard]] const Settings& CurrentSettings() const { return settings_; }
  // Loaded or changed: another document's settings stay as they are. With a case file open a
  // change of the decimal places is a change of the case (one command).
  void SetSettings(const Settings& settings);
  // The mode's start values, as a switch into a mode shows them (one command).
  void LoadStartValues();

  // --- the file -------------------------------------------------------------------------------
  // Which tools' inputs a snapshot holds: all of them (a file keeps what each tool would show),
  // or only those a tool or a case set (a report prints only the tools that were used).
  enum class Tools { All, Used };
  // The case as a file holds it: both seasons in the current standard, the tools' inputs, the
  // decimal places and the program's version.
  [[nodiscard]] Case Snapshot(Tools tools = Tools::All) const;
  // Name and notes as they would be saved; the document changes only when the save succeeds.
  [[nodiscard]] Case SnapshotNamed(const std::string& name, const std::string& notes,
                                   Tools tools = Tools::All) const;
  // Replaces the whole case (its decimal places become the document's) and forgets the undo
  // history.
  void Open(const Case& value, const std::string& path);
  // The case was saved to `path` under `name` with `notes`: it now holds what the file holds.
  void MarkSaved(const std::string& path, const std::string& name, const std::string& notes);
  [[nodiscard]] bool HasFile() const { return !path_.empty(); }
  [[nodiscard]] const std::string& Path() const { return path_; }
  [[nodiscard]] bool Modified() const { return HasFile() && !undo_.isClean(); }
  // Forget the unsaved changes: what the case holds now counts as saved.
  void DiscardChanges();
  // The season a mode switch shows while a case file is open: the case's own; otherwise nullopt.
  [[nodiscard]] std::optional<CaseSeason> SeasonToShowOnSwitch(bool coldSeason) const;

  [[nodiscard]] QUndoStack& UndoStack() { return undo_; }

 signals:
  void changed(zarvik::CaseChanges changes);
  // A result did not fit a double: the action that computed it is reported once.
  void calculationFailed(const QString& message);

 public:
  // Everything a command restores.
  struct State {
    Case value;
    // The standard each mode's season was last shown in.
    UnitStandard coldStandard = UnitStandard::ISO;
    UnitStandard heatStandard = UnitStandard::ISO;
    SeasonResult results;
    // The decimal places the case is shown with (the settings' own until a case brings its own).
    PrecisionTable decimals = BuiltInPrecisions();
    bool operator==(const State&) const = default;
  };
  // Puts `state` in place and tells the views (undo and redo of a command).
  void Restore(const State& state);
  [[nodiscard]] State CurrentStateForUndo() const;
  // Swaps the season shown and the results with the ones given (undo and redo of typing).
  void SwapShownSeason(CaseSeason& season, SeasonResult& results);

 private:
  class Edit;
  friend class Edit;
  // Runs `change` on the held state as one command named `what`; commands with the same
  // `mergeKey` (>= 0) that follow each other become one.
  void Change(const QString& what, int mergeKey, const std::function<unsigned(Edit&)>& change);
  void Recalculate(unsigned& parts);
  void Announce(CaseChanges changes);
  void RebuildWork();

  State state_;
  // The season shown as quantity objects (unit indices and base values, always those of the held
  // inputs), and the results' converters for display.
  mutable SlotArray Slots;
  Settings settings_;
  std::string path_;
  QUndoStack undo_;
  std::function<AnnualInputs()> annualDefaults_;
  mutable std::optional<AnnualInputs> defaultAnnual_;
  // The year and the weather it was computed from, kept until the basis changes.
  mutable std::optional<YearEvaluation> year_;
  mutable std::optional<ClimateInputs> weatherKey_;
  mutable WeatherSource weather_;
};

// The station a new case's whole year is counted at, hour by hour over its synthetic year.
inline constexpr std::string_view kNewCaseStation = "Warszawa";
// The climate inputs of a new case: the climate year at kNewCaseStation, until the user picks the
// design method.
ClimateInputs NewCaseClimate();

// The input of a slot as typing `baseValue` in the unit `unit` with `decimals` places leaves it:
// the text the edit would show and the value that text reads back as.
CaseInput TypedInput(int slot, const std::string& unit, double baseValue, int decimals);

}  // namespace zarvik
