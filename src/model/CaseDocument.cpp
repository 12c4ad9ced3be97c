// The case being edited: its changes as commands, the edits' rules applied to the held texts, the
// results and the year computed from it.
#include "CaseDocument.h"

#include <QUndoCommand>
#include <array>
#include <utility>

#include "AnnualDefaults.h"
#include "NumberText.h"
#include "UnitStandards.h"

namespace zarvik {
namespace {

constexpr std::uint32_t Bit(int slot) { return 1U << static_cast<unsigned>(slot); }

// A season left in another standard, as a change of standard leaves the window: every unit at
// the standard's default, the values kept.
std::optional<CaseSeason> InStandard(std::optional<CaseSeason> season, UnitStandard leftIn,
                                     UnitStandard standard) {
  // An absent season stays absent, and one already in the asked standard keeps its units and
  // texts; only a real change of standard reaches the loop.
  if (!season || leftIn == standard) return season;
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    CaseInput& input = season->inputs.at(static_cast<std::size_t>(n));
    input.unit = DefaultUnitName(n, standard);
    // Values are held in base units, so a new unit needs no conversion. The text was written for
    // the old unit and would now show a wrong number, so it is dropped.
    input.text.reset();
  }
  return season;
}

std::int32_t UnitIndexIn(int slot, UnitStandard standard, const std::string& unit) {
  return OfferedUnitIndex(slot, standard, unit)
      .value_or(UnitIndexForItem(slot, DefaultItem(slot, standard), standard));
}

// A change of the case, undone and redone by swapping the document's state with the one kept.
class StateCommand : public QUndoCommand {
 public:
  StateCommand(CaseDocument& document, CaseDocument::State other, const QString& text, int mergeKey)
      : QUndoCommand(text), document_(document), other_(std::move(other)), mergeKey_(mergeKey) {}
  void redo() override {
    if (applied_) {
      applied_ = false;  // pushed after the change was made
      return;
    }
    Swap();
  }
  void undo() override { Swap(); }
  [[nodiscard]] int id() const override { return mergeKey_; }
  // Typing on in the same edit: this command keeps the state before the first keystroke; typing
  // back to that state leaves no command at all.
  bool mergeWith(const QUndoCommand* other) override {
    if (other->id() != mergeKey_) return false;
    if (document_.CurrentStateForUndo() == other_) setObsolete(true);
    return true;
  }

 private:
  void Swap() {
    CaseDocument::State current = document_.CurrentStateForUndo();
    document_.Restore(other_);
    other_ = std::move(current);
  }
  CaseDocument& document_;
  CaseDocument::State other_;
  int mergeKey_;
  bool applied_ = true;
};

// Typing in one edit: only the season shown and the results change, and only they are kept.
class SeasonCommand : public QUndoCommand {
 public:
  SeasonCommand(CaseDocument& document, CaseSeason season, const SeasonResult& results, int slot)
      : QUndoCommand(TypingText(slot)),
        document_(document),
        season_(std::move(season)),
        results_(results),
        slot_(slot) {}
  void redo() override {
    if (applied_) {
      applied_ = false;  // pushed after the change was made
      return;
    }
    document_.SwapShownSeason(season_, results_);
  }
  void undo() override { document_.SwapShownSeason(season_, results_); }
  [[nodiscard]] int id() const override { return slot_; }
  // Typing on in the same edit: this command keeps the season before the first keystroke; typing
  // back to it leaves no command at all.
  bool mergeWith(const QUndoCommand* other) override {
    if (other->id() != slot_) return false;
    // Typing in one edit changes its input and e1, nothing else of the season.
    const CaseSeason& shown = *document_.Value().Season(document_.ColdRecovery());
    const auto slot = static_cast<std::size_t>(slot_);
    if (shown.inputs[slot] == season_.inputs[slot] &&
        shown.inputs[kE1Slot] == season_.inputs[kE1Slot])
      setObsolete(true);
    return true;
  }

 private:
  static QString TypingText(int slot) {
    static const std::array<QString, kLastInputSlot + 1> texts = [] {
      std::array<QString, kLastInputSlot + 1> made;
      for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
        const std::string_view caption = Slot(n).caption;
        made.at(static_cast<std::size_t>(n)) =
            QStringLiteral("wpisanie %1")
                .arg(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()))
                         .trimmed());
      }
      return made;
    }();
    return texts.at(static_cast<std::size_t>(slot));
  }

  CaseDocument& document_;
  CaseSeason season_;
  SeasonResult results_;
  int slot_;
  bool applied_ = true;
};

}  // namespace

// The edits' rules on the held inputs of the season shown, with the quantity objects that
// convert them: a text that changes is read back as the edit's change notification reads it
// (e1 excepted, which follows e2), and a value shown is written as the edit's text.
class CaseDocument::Edit {
 public:
  Edit(CaseDocument& document, CaseSeason& season)
      : document_(document), season_(season), slots_(document.Slots) {}

  [[nodiscard]] std::uint32_t Touched() const { return touched_; }
  // The change's parts with the inputs touched, in the order they were touched.
  [[nodiscard]] CaseChanges Changes(unsigned parts, std::uint32_t alsoShown = 0) const {
    CaseChanges changes;
    changes.parts = parts;
    changes.inputs = touched_ | alsoShown;
    changes.order = order_;
    changes.ordered = ordered_;
    return changes;
  }
  [[nodiscard]] UnitStandard Standard() const { return document_.state_.value.standard; }

  // The edit's text becomes `text`; a changed text is read back.
  void WriteText(int n, std::string_view text) {
    CaseInput& input = Held(n);
    if (input.text && *input.text == text) return;
    if (input.text) {
      input.text->assign(text);
    } else {
      input.text.emplace(text);
    }
    Touch(n);
    if (Slot(n).changeHandled) ReadBack(n);
  }

  // The value in its unit written into the edit.
  void ShowInput(int n) {
    WriteText(n, FormatFixed(Quantity(n).GetValue(), kInputPrecision, Decimals(n), kScreenNumbers));
  }

  void SetUnitIndex(int n, std::int32_t unit) {
    Quantity(n).UnitIndex = unit;
    const std::string_view name = Quantity(n).UnitName();
    if (Held(n).unit != name) {
      Held(n).unit.assign(name);
      Touch(n);
    }
  }

  void SetBaseValue(int n, double value) {
    Quantity(n).BaseValue = value;
    SyncValue(n);
  }

  // Every unit at the standard's default, each value written in it.
  void ApplyUnitStandard() {
    const UnitStandard standard = Standard();
    for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
      SetUnitIndex(n, UnitIndexForItem(n, DefaultItem(n, standard), standard));
      ShowInput(n);
    }
  }

  void LoadStartValues(bool cold) {
    const auto& block = document_.settings_.StartValues.at(
        static_cast<std::size_t>(cold ? kColdBlock : kHeatBlock));
    for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
      SetBaseValue(n, block.at(static_cast<std::size_t>(n)));
      ShowInput(n);
    }
  }

  // Units, values and texts of a season, as typing its texts in its units would leave them: each
  // value is what its text reads back as (0 when it does not convert), e1 follows e2.
  void ShowSeason(const CaseSeason& season) {
    const UnitStandard standard = Standard();
    for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
      const CaseInput& input = season.inputs.at(static_cast<std::size_t>(n));
      SetUnitIndex(n, UnitIndexIn(n, standard, input.unit));
      const std::string text = InputDisplayText(n, input, Decimals(n));
      if (n != kE1Slot) {
        Quantity(n).SetValue(ParseNumber(text, kScreenNumbers).value_or(0.0));
        SyncValue(n);
      }
      CaseInput& held = Held(n);
      if (held.text != text) {
        held.text = text;
        Touch(n);
      }
    }
    DeriveE1(slots_);
    SyncValue(kE1Slot);
  }

  // Drop-down item `item` picked for slot `n`; false when refused.
  bool PickUnit(int n, int item) {
    const int partner = CoupledPartner(n);
    if (!ShowableInItem(n, item) || (partner != 0 && !ShowableInItem(partner, item))) return false;
    const UnitStandard standard = Standard();
    if (partner != 0 && document_.ShownUnitItem(partner) != item) {
      SetUnitIndex(partner, UnitIndexForItem(partner, item, standard));
      ShowInput(partner);
    }
    SetUnitIndex(n, UnitIndexForItem(n, item, standard));
    ShowInput(n);
    return true;
  }

 private:
  CaseInput& Held(int n) { return season_.inputs[static_cast<std::size_t>(n)]; }
  TMetricClass& Quantity(int n) { return *slots_[static_cast<std::size_t>(n)]; }
  [[nodiscard]] int Decimals(int n) const {
    return document_.settings_.Precisions[static_cast<std::size_t>(n)];
  }

  void SyncValue(int n) {
    CaseInput& input = Held(n);
    if (input.value != Quantity(n).BaseValue) {
      input.value = Quantity(n).BaseValue;
      Touch(n);
    }
  }

  // As the edit's change notification: the text read back into the value, e1 derived from e2.
  void ReadBack(int n) {
    Quantity(n).SetValue(ParseNumber(*Held(n).text, kScreenNumbers).value_or(0.0));
    SyncValue(n);
    DeriveE1(slots_);
    SyncValue(kE1Slot);
    ShowInput(kE1Slot);
  }

  // True when the value shown in the unit of drop-down item `item` gives an edit text that reads
  // back as a number; false when the value in that unit does not fit a double.
  bool ShowableInItem(int n, int item) {
    const int unit = UnitIndexForItem(n, item, Standard());
    if (unit < 0) return false;
    TMetricClass& quantity = Quantity(n);
    const std::int32_t shownUnit = quantity.UnitIndex;
    quantity.UnitIndex = unit;
    const double value = quantity.GetValue();
    quantity.UnitIndex = shownUnit;
    return ParseNumber(FormatFixed(value, kInputPrecision, Decimals(n), kScreenNumbers),
                       kScreenNumbers)
        .has_value();
  }

  CaseDocument& document_;
  CaseSeason& season_;
  SlotArray& slots_;
  void Touch(int n) {
    if ((touched_ & Bit(n)) == 0U) order_.at(ordered_++) = static_cast<std::uint8_t>(n);
    touched_ |= Bit(n);
  }

  std::uint32_t touched_ = 0;
  std::array<std::uint8_t, kLastInputSlot + 1> order_{};
  std::uint8_t ordered_ = 0;
};

CaseDocument::CaseDocument(QObject* parent) : CaseDocument(LoadAnnualDefaults, parent) {}

CaseDocument::CaseDocument(std::function<AnnualInputs()> annualDefaults, QObject* parent)
    : QObject(parent), annualDefaults_(std::move(annualDefaults)) {
  state_.value.cold = CaseSeason{};
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n)
    state_.value.cold->inputs[static_cast<std::size_t>(n)].unit =
        DefaultUnitName(n, UnitStandard::ISO);
  state_.value.programVersion = std::string(ProgramVersion());
  Slots = CreateSlots();
  RebuildWork();
  connect(&undo_, &QUndoStack::cleanChanged, this, [this] {
    if (HasFile()) Announce({kFileChanged, 0});
  });
}

CaseDocument::~CaseDocument() {
  // The commands go first, and a document that goes announces nothing more.
  disconnect(&undo_, nullptr, this, nullptr);
  undo_.clear();
}

std::optional<CaseSeason> CaseDocument::Season(bool coldSeason) const {
  const Case& value = state_.value;
  if (coldSeason == value.coldRecovery) return value.Season(coldSeason);
  return InStandard(value.Season(coldSeason),
                    coldSeason ? state_.coldStandard : state_.heatStandard, value.standard);
}

SeasonInputs CaseDocument::SeasonValues(bool coldSeason) const {
  return SeasonValuesOr(
      state_.value, coldSeason,
      settings_.StartValues.at(static_cast<std::size_t>(coldSeason ? kColdBlock : kHeatBlock)));
}

const CaseInput& CaseDocument::ShownInput(int slot) const {
  return state_.value.Season(state_.value.coldRecovery)->inputs.at(static_cast<std::size_t>(slot));
}

std::int32_t CaseDocument::ShownUnitIndex(int slot) const {
  return Slots[static_cast<std::size_t>(slot)]->UnitIndex;
}

int CaseDocument::ShownUnitItem(int slot) const {
  const UnitStandard standard = Standard();
  const std::int32_t unit = ShownUnitIndex(slot);
  const std::string_view mask =
      UnitMasks[static_cast<std::size_t>(slot)][static_cast<std::size_t>(standard)];
  int item = 0;
  for (std::size_t k = 0; k < mask.size(); ++k) {
    if (mask[k] != '1') continue;
    if (static_cast<std::int32_t>(k) == unit) return item;
    ++item;
  }
  return DefaultItem(slot, standard);
}

std::string CaseDocument::ResultText(int slot) const {
  const auto index = static_cast<std::size_t>(slot);
  TMetricClass& quantity = *Slots[index];
  const int source = DisplayUnitSource(slot);
  quantity.UnitIndex = source == 0 ? 0 : Slots[static_cast<std::size_t>(source)]->UnitIndex;
  quantity.BaseValue = state_.results.values[index];
  return zarvik::ResultText(quantity, settings_.Precisions[index], kScreenNumbers);
}

SlotValues CaseDocument::ShownValues() const {
  SlotValues values = state_.results.values;
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n)
    values[static_cast<std::size_t>(n)] = Slots[static_cast<std::size_t>(n)]->BaseValue;
  return values;
}

void CaseDocument::Recalculate(unsigned& parts) {
  const SeasonResult result = ComputeSeason(ShownValues(), ColdRecovery());
  parts |= kResultsChanged;
  if (result.overflowed) {
    // The results stored before the step that overflowed stay, as on quantity objects.
    state_.results.values = result.values;
    state_.results.overflowed = true;
    emit calculationFailed(QString::fromUtf8(FloatingPointOverflow().what()));
    return;
  }
  state_.results = result;
}

void CaseDocument::RebuildWork() {
  const Case& value = state_.value;
  const CaseSeason& season = *value.Season(value.coldRecovery);
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    const auto index = static_cast<std::size_t>(n);
    const CaseInput& input = season.inputs.at(index);
    Slots[index]->UnitIndex = UnitIndexIn(n, value.standard, input.unit);
    Slots[index]->BaseValue = input.value;
  }
}

void CaseDocument::Announce(CaseChanges changes) {
  if ((changes.parts &
       (kShownInputsChanged | kModeChanged | kAnnualInputsChanged | kClimateInputsChanged |
        kSettingsChanged | kCaseReplaced | kOtherSeasonChanged)) != 0U)
    year_.reset();
  emit changed(changes);
}

CaseDocument::State CaseDocument::CurrentStateForUndo() const { return state_; }

void CaseDocument::Restore(const State& state) {
  // Name and notes belong to the file, not to the commands.
  std::string name = std::move(state_.value.name);
  std::string notes = std::move(state_.value.notes);
  state_ = state;
  settings_.Precisions = state_.decimals;
  state_.value.name = std::move(name);
  state_.value.notes = std::move(notes);
  RebuildWork();
  Announce({kShownInputsChanged | kModeChanged | kRecoveryModeChanged | kAirInputsChanged |
                kAnnualInputsChanged | kClimateInputsChanged | kResultsChanged |
                kOtherSeasonChanged | kSettingsChanged,
            kAllInputs});
}

void CaseDocument::Change(const QString& what, int mergeKey,
                          const std::function<unsigned(Edit&)>& change) {
  State before = state_;
  Edit edit(*this, *state_.value.Season(state_.value.coldRecovery));
  unsigned parts = change(edit);
  if (parts == 0) return;  // nothing changed
  if ((parts & (kShownInputsChanged | kModeChanged)) != 0U) Recalculate(parts);
  undo_.push(new StateCommand(*this, std::move(before), what, mergeKey));
  Announce(edit.Changes(parts));
}

void CaseDocument::TypeInput(int slot, std::string_view text) {
  if (!IsInputSlot(slot)) return;
  const CaseInput& held = ShownInput(slot);
  if (held.text && *held.text == text) return;  // what the edit shows already
  // A keystroke copies the season shown and the results only, and not even those when it goes on
  // the typing of the command before, which keeps the season before its first keystroke.
  CaseSeason& shown = *state_.value.Season(ColdRecovery());
  const int index = undo_.index();
  const QUndoCommand* last = index > 0 ? undo_.command(index - 1) : nullptr;
  const bool typingOn = last != nullptr && last->id() == slot && index != undo_.cleanIndex();
  CaseSeason before = typingOn ? CaseSeason{} : shown;
  const SeasonResult results = state_.results;
  Edit edit(*this, shown);
  edit.WriteText(slot, text);
  unsigned parts = kShownInputsChanged;
  Recalculate(parts);
  undo_.push(new SeasonCommand(*this, std::move(before), results, slot));
  Announce(edit.Changes(parts));
}

void CaseDocument::SwapShownSeason(CaseSeason& season, SeasonResult& results) {
  std::swap(*state_.value.Season(ColdRecovery()), season);
  std::swap(state_.results, results);
  RebuildWork();
  Announce({kShownInputsChanged | kResultsChanged, kAllInputs});
}

bool CaseDocument::PickUnit(int slot, int item) {
  if (!IsInputSlot(slot)) return false;
  bool accepted = true;
  Change(QStringLiteral("zmiana jednostki"), -1, [&](Edit& edit) {
    accepted = edit.PickUnit(slot, item);
    return edit.Touched() != 0U ? unsigned{kShownInputsChanged} : 0U;
  });
  return accepted;
}

void CaseDocument::SwitchMode(bool coldRecovery) {
  if (coldRecovery == ColdRecovery()) return;
  const std::optional<CaseSeason> caseSeason = SeasonToShowOnSwitch(coldRecovery);
  State before = state_;
  Case& value = state_.value;
  const bool left = value.coldRecovery;
  // The switch works on the season left and shows the result as the season of the new mode;
  // the season left stays as it was.
  CaseSeason working = *value.Season(left);
  unsigned parts = kModeChanged | kRecoveryModeChanged | kShownInputsChanged | kOtherSeasonChanged;
  CaseChanges changes;
  {
    Edit edit(*this, working);
    edit.ApplyUnitStandard();
    if (caseSeason) {
      edit.ShowSeason(*caseSeason);
    } else {
      edit.LoadStartValues(coldRecovery);
    }
    changes = edit.Changes(0, kAllInputs);
  }
  (left ? state_.coldStandard : state_.heatStandard) = value.standard;
  value.coldRecovery = coldRecovery;
  value.Season(coldRecovery) = std::move(working);
  Recalculate(parts);
  undo_.push(new StateCommand(
      *this, std::move(before),
      coldRecovery ? QStringLiteral("odzysk chłodu") : QStringLiteral("odzysk ciepła"), -1));
  changes.parts = parts;
  Announce(changes);
}

void CaseDocument::SwitchStandard(UnitStandard standard) {
  if (standard == Standard()) return;
  Change(standard == UnitStandard::IP ? QStringLiteral("jednostki IP")
                                      : QStringLiteral("jednostki ISO"),
         -1, [this, standard](Edit& edit) {
           state_.value.standard = standard;
           (ColdRecovery() ? state_.coldStandard : state_.heatStandard) = standard;
           edit.ApplyUnitStandard();
           return unsigned{kModeChanged | kShownInputsChanged};
         });
}

void CaseDocument::InsertShownSeason(const CaseSeason& season, const QString& what) {
  Change(what, -1, [&season](Edit& edit) {
    edit.ShowSeason(season);
    return edit.Touched() != 0U ? unsigned{kShownInputsChanged} : 0U;
  });
}

void CaseDocument::LoadStartValues() {
  Change(QStringLiteral("wartości startowe"), -1, [this](Edit& edit) {
    edit.LoadStartValues(ColdRecovery());
    return edit.Touched() != 0U ? unsigned{kShownInputsChanged} : 0U;
  });
}

void CaseDocument::SetSeasonText(bool coldSeason, int slot, std::string_view text) {
  if (!IsInputSlot(slot)) return;
  if (coldSeason == ColdRecovery()) {
    TypeInput(slot, text);
    return;
  }
  // The season as the current standard shows it, else the mode's start values in the units of
  // the season shown.
  CaseSeason season;
  if (const std::optional<CaseSeason> held = Season(coldSeason)) {
    season = *held;
  } else {
    const SeasonInputs start = SeasonValues(coldSeason);
    for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
      CaseInput& input = season.inputs[static_cast<std::size_t>(n)];
      input.value = start[static_cast<std::size_t>(n)];
      input.unit = ShownInput(n).unit;
    }
  }
  CaseInput& input = season.inputs[static_cast<std::size_t>(slot)];
  if (input.text == text && input.unit == ShownInput(slot).unit) return;
  const std::unique_ptr<TMetricClass> quantity = Slot(slot).create();
  quantity->UnitIndex = ShownUnitIndex(slot);
  quantity->SetValue(ParseNumber(text, kScreenNumbers).value_or(0.0));
  input.value = quantity->BaseValue;
  input.unit = ShownInput(slot).unit;
  input.text = std::string(text);
  if (slot == kE2Slot) {
    SlotArray quantities = CreateSlots();
    quantities[kE2Slot]->BaseValue = input.value;
    DeriveE1(quantities);
    season.inputs[kE1Slot].value = quantities[kE1Slot]->BaseValue;
    season.inputs[kE1Slot].text.reset();
  }
  Change(QStringLiteral("dane sezonu"), 100 + slot, [this, coldSeason, &season](Edit&) {
    state_.value.Season(coldSeason) = season;
    // The season now holds units of the current standard.
    (coldSeason ? state_.coldStandard : state_.heatStandard) = Standard();
    return unsigned{kOtherSeasonChanged};
  });
}

AirInputs CaseDocument::AirInputsToShow() const {
  if (state_.value.moistAir) return *state_.value.moistAir;
  AirInputs inputs;
  if (ColdRecovery()) {  // humid summer air outdoors, a conditioned room
    inputs.outdoor.humidity = 40.0;
    inputs.exhaust.humidity = 50.0;
  }
  inputs.outdoor.dryBulb = ShownInput(kTZewSlot).value;
  inputs.exhaust.dryBulb = ShownInput(kTWewSlot).value;
  return inputs;
}

void CaseDocument::SetAirInputs(const AirInputs& inputs) {
  if (state_.value.moistAir == inputs) return;
  Change(QStringLiteral("powietrze wilgotne"), -1, [this, &inputs](Edit&) {
    state_.value.moistAir = inputs;
    return unsigned{kAirInputsChanged};
  });
}

AnnualInputs CaseDocument::Annual() const {
  if (state_.value.annual) return *state_.value.annual;
  if (!defaultAnnual_) defaultAnnual_ = annualDefaults_ ? annualDefaults_() : AnnualInputs{};
  return *defaultAnnual_;
}

void CaseDocument::SetAnnualInputs(const AnnualInputs& inputs) {
  if (state_.value.annual == inputs) return;
  Change(QStringLiteral("dane inwestycji"), -2, [this, &inputs](Edit&) {
    state_.value.annual = inputs;
    return unsigned{kAnnualInputsChanged};
  });
}

ClimateInputs CaseDocument::Climate() const {
  if (state_.value.climate) return *state_.value.climate;
  return NewCaseClimate();
}

ClimateInputs NewCaseClimate() {
  ClimateInputs inputs;
  inputs.method = YearMethod::Climate;
  inputs.station = std::string(kNewCaseStation);
  return inputs;
}

void CaseDocument::SetClimateInputs(const ClimateInputs& inputs, const QString& what) {
  if (state_.value.climate == inputs) return;
  Change(what.isEmpty() ? QStringLiteral("rok klimatyczny") : what, what.isEmpty() ? -3 : -1,
         [this, &inputs](Edit&) {
           state_.value.climate = inputs;
           return unsigned{kClimateInputsChanged};
         });
}

const YearEvaluation& CaseDocument::Year() const {
  YearBasis basis;
  basis.cold = SeasonValues(true);
  basis.heat = SeasonValues(false);
  basis.annual = Annual();
  basis.climate = Climate();
  if (year_ && year_->basis == basis) return *year_;
  const WeatherSource* weather = basis.climate.method == YearMethod::Climate ? &Weather() : nullptr;
  year_ = EvaluateYear(basis, weather, kScreenNumbers);
  return *year_;
}

const WeatherSource& CaseDocument::Weather() const {
  const ClimateInputs climate = Climate();
  ClimateInputs key;
  key.station = climate.station;
  key.weatherPath = climate.weatherPath;
  key.weatherChecksum = climate.weatherChecksum;
  if (weatherKey_ != key) {
    weather_ = LoadWeatherSource(climate);
    weatherKey_ = key;
  }
  return weather_;
}

void CaseDocument::SetSettings(const Settings& settings) {
  if (settings_ == settings) return;
  if (HasFile() && settings_.Precisions != settings.Precisions) {
    settings_.StartValues = settings.StartValues;
    Change(QStringLiteral("dokładność obliczeń"), -1, [this, &settings](Edit&) {
      settings_.Precisions = settings.Precisions;
      state_.decimals = settings.Precisions;
      return unsigned{kSettingsChanged | kResultsChanged};
    });
    return;
  }
  settings_ = settings;
  state_.decimals = settings.Precisions;
  Announce({kSettingsChanged | kResultsChanged, 0});
}

void CaseDocument::ApplyConfirmedSettings(const Settings& settings) {
  SetSettings(settings);
  if (!HasFile()) LoadStartValues();
}

Case CaseDocument::Snapshot(Tools tools) const {
  return SnapshotNamed(state_.value.name, state_.value.notes, tools);
}

Case CaseDocument::SnapshotNamed(const std::string& name, const std::string& notes,
                                 Tools tools) const {
  Case value = state_.value;  // whatever else a case holds, as held
  value.name = name;
  value.notes = notes;
  value.decimals = settings_.Precisions;  // the decimal places the case is shown with
  value.programVersion = std::string(ProgramVersion());
  value.formatMajor = kCaseFormatMajor;
  value.formatMinor = kCaseFormatMinor;
  value.cold = Season(true);
  value.heat = Season(false);
  if (tools == Tools::All) {
    value.moistAir = AirInputsToShow();
    value.annual = Annual();
  }
  // The year is counted by the method the document counts it by, also for a new case that never
  // chose one.
  value.climate = Climate();
  return value;
}

void CaseDocument::Open(const Case& value, const std::string& path) {
  undo_.clear();
  // The case as the file holds it, and nothing of the case before: a tool whose inputs it lacks
  // starts from its defaults.
  state_.value = value;
  Case& held = state_.value;
  // A case saved without a method was counted by the design method, and still is.
  if (!held.climate) held.climate = ClimateInputs{};
  state_.coldStandard = value.standard;
  state_.heatStandard = value.standard;
  // A case's decimal places apply to this document from now on, as the settings dialog's "Ok"
  // does; the start values and the settings file stay as they are.
  settings_.Precisions = value.decimals;
  state_.decimals = value.decimals;
  path_ = path;
  // The season not shown runs first, in its own mode, so that the results the shown mode does
  // not compute are that season's, as when the user left it; then the season shown, as typing
  // its texts in its units leaves it.
  unsigned parts = 0;
  for (const bool cold : {!value.coldRecovery, value.coldRecovery}) {
    const std::optional<CaseSeason>& season = value.Season(cold);
    if (!season) continue;
    held.coldRecovery = cold;
    CaseSeason working = *season;
    Edit edit(*this, working);
    edit.ShowSeason(*season);
    if (cold == value.coldRecovery) held.Season(cold) = std::move(working);
    Recalculate(parts);
  }
  held.coldRecovery = value.coldRecovery;
  RebuildWork();
  undo_.clear();
  undo_.setClean();
  Announce({kCaseReplaced | kFileChanged | kShownInputsChanged | kModeChanged |
                kRecoveryModeChanged | kResultsChanged | kAirInputsChanged | kAnnualInputsChanged |
                kClimateInputsChanged | kSettingsChanged | kOtherSeasonChanged,
            kAllInputs});
}

void CaseDocument::MarkSaved(const std::string& path, const std::string& name,
                             const std::string& notes) {
  state_.value.name = name;
  state_.value.notes = notes;
  // The case holds what its file now holds: every tool's inputs.
  if (!state_.value.moistAir) state_.value.moistAir = AirInputsToShow();
  if (!state_.value.annual) state_.value.annual = Annual();
  if (!state_.value.climate) state_.value.climate = Climate();
  path_ = path;
  undo_.setClean();
  Announce({kFileChanged, 0});
}

void CaseDocument::DiscardChanges() {
  if (!HasFile()) return;
  undo_.setClean();
  Announce({kFileChanged, 0});
}

std::optional<CaseSeason> CaseDocument::SeasonToShowOnSwitch(bool coldSeason) const {
  if (!HasFile() || coldSeason == ColdRecovery()) return std::nullopt;
  return Season(coldSeason);
}

CaseInput TypedInput(int slot, const std::string& unit, double baseValue, int decimals) {
  CaseInput input;
  input.unit = unit;
  input.value = baseValue;
  const std::unique_ptr<TMetricClass> quantity = InputQuantity(slot, input);
  std::string text = FormatFixed(quantity->GetValue(), kInputPrecision, decimals, kScreenNumbers);
  // The value is read back from the rounded text, so that the two agree: with one decimal place,
  // 21.37 in the given unit is shown as 21.4, and the base value of 21.4 is stored. Text that does
  // not parse gives 0.
  quantity->SetValue(ParseNumber(text, kScreenNumbers).value_or(0.0));
  input.value = quantity->BaseValue;
  input.text = std::move(text);
  return input;
}

}  // namespace zarvik
