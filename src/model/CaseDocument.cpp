// The case being edited and the notifications of its views.
#include "CaseDocument.h"

#include <algorithm>
#include <utility>

#include "AnnualDefaults.h"
#include "NumberText.h"
#include "UnitStandards.h"

namespace zarvik {
namespace {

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

}  // namespace

CaseDocument::CaseDocument() : CaseDocument(LoadAnnualDefaults) {}

CaseDocument::CaseDocument(std::function<AnnualInputs()> annualDefaults)
    : annualDefaults_(std::move(annualDefaults)) {
  // ShownInput and SetShownInputs dereference the season of the mode shown without a check, so the
  // cold season has to exist from the start.
  case_.cold = CaseSeason{};
  case_.programVersion = std::string(ProgramVersion());
}

int CaseDocument::Subscribe(Listener listener) {
  const int id = nextListener_++;
  listeners_.push_back({id, std::move(listener), true});
  return id;
}

void CaseDocument::Unsubscribe(int id) {
  // Erasing here would destroy or shift entries that a running Notify still refers to, perhaps the
  // very listener that made this call. The entry is only switched off, and the outermost Notify
  // erases it.
  if (notifying_ > 0) {
    for (Subscription& entry : listeners_) {
      if (entry.id == id) entry.active = false;
    }
    return;
  }
  std::erase_if(listeners_, [id](const Subscription& entry) { return entry.id == id; });
}

// A listener may subscribe or unsubscribe others, or itself, while it runs; one subscribed during
// a notification hears the next one.
void CaseDocument::Notify(unsigned changes, const void* origin) {
  // Counts how many notifications are nested. A listener that calls a setter raises notifying_
  // from 1 to 2; when the inner call ends it is 1 again and nothing is erased, and only the return
  // to 0 removes the inactive entries. Being a destructor, the clean-up also runs when a listener
  // throws.
  struct Depth {
    CaseDocument& document;
    explicit Depth(CaseDocument& owner) : document(owner) { ++document.notifying_; }
    ~Depth() {
      if (--document.notifying_ == 0)
        std::erase_if(document.listeners_, [](const Subscription& entry) { return !entry.active; });
    }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
    Depth(Depth&&) = delete;
    Depth& operator=(Depth&&) = delete;
  };
  const Depth depth(*this);
  // The count is fixed before the first call, so entries appended by a listener are outside this
  // pass. The loop uses an index because push_back on a deque invalidates iterators but leaves
  // references to its elements, such as `entry`, valid.
  const std::size_t count = listeners_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Subscription& entry = listeners_[i];
    // Tested right before the call, so a listener switched off by an earlier one in the same pass
    // is no longer called.
    if (entry.active) entry.listener(changes, origin);
  }
}

std::optional<CaseSeason> CaseDocument::Season(bool coldSeason) const {
  // The season shown is in case_.standard by definition. The other one may still be in the
  // standard that SetMode or Open recorded for its mode, and is converted in a copy; case_ keeps
  // it as it was left.
  if (coldSeason == case_.coldRecovery) return case_.Season(coldSeason);
  return InStandard(case_.Season(coldSeason), coldSeason ? coldStandard_ : heatStandard_,
                    case_.standard);
}

SeasonInputs CaseDocument::SeasonValues(bool coldSeason) const {
  // Reads case_ directly instead of going through Season: a change of standard touches units and
  // texts, not the base values wanted here.
  return SeasonValuesOr(
      case_, coldSeason,
      settings_.StartValues.at(static_cast<std::size_t>(coldSeason ? kColdBlock : kHeatBlock)));
}

const CaseInput& CaseDocument::ShownInput(int slot) const {
  // The season of the mode shown must be present; a slot outside the inputs makes at() throw.
  return case_.Season(case_.coldRecovery)->inputs.at(static_cast<std::size_t>(slot));
}

std::int32_t CaseDocument::ShownUnitIndex(int slot) const {
  const std::optional<std::int32_t> unit =
      OfferedUnitIndex(slot, case_.standard, ShownInput(slot).unit);
  return unit.value_or(UnitIndexForItem(slot, DefaultItem(slot, case_.standard), case_.standard));
}

Case CaseDocument::Snapshot(Tools tools) const {
  return SnapshotNamed(case_.name, case_.notes, tools);
}

Case CaseDocument::SnapshotNamed(const std::string& name, const std::string& notes,
                                 Tools tools) const {
  Case value = case_;  // whatever else a case holds, as held
  value.name = name;
  value.notes = notes;
  value.coldRecovery = case_.coldRecovery;
  value.standard = case_.standard;
  value.decimals = settings_.Precisions;  // the decimal places the case is shown with
  value.programVersion = std::string(ProgramVersion());
  value.formatMajor = kCaseFormatMajor;
  value.formatMinor = kCaseFormatMinor;
  // The copy of case_ may hold the hidden season in an older standard. Season brings both into the
  // one standard the snapshot names.
  value.cold = Season(true);
  value.heat = Season(false);
  value.climate = case_.climate;
  if (tools == Tools::All) {
    // Fills in what the tools would show even if nobody has set it, but only in the snapshot:
    // case_.moistAir stays empty, so HasAirInputs still answers false.
    value.moistAir = AirInputsToShow();
    value.annual = Annual();
  } else {
    value.moistAir = case_.moistAir;
    value.annual = case_.annual;
  }
  return value;
}

void CaseDocument::SetShownSeason(const CaseSeason& season, const void* origin) {
  std::optional<CaseSeason>& held = case_.Season(case_.coldRecovery);
  if (held == season) return;
  held = season;
  Notify(kShownInputsChanged, origin);
}

void CaseDocument::SetShownInputs(std::span<const ShownInputView> inputs, const void* origin) {
  bool changed = false;
  CaseSeason& shown = *case_.Season(case_.coldRecovery);
  for (const ShownInputView& input : inputs) {
    // Views for other slots are skipped silently, before at() is reached.
    if (!IsInputSlot(input.slot)) continue;
    CaseInput& held = shown.inputs.at(static_cast<std::size_t>(input.slot));
    if (held.value != input.value) {
      held.value = input.value;
      changed = true;
    }
    if (held.unit != input.unit) {
      held.unit.assign(input.unit);
      changed = true;
    }
    // The text is absent after a change of standard, for example. Giving it one counts as a change
    // even when the value and unit are equal.
    if (!held.text) {
      held.text.emplace(input.text);
      changed = true;
    } else if (*held.text != input.text) {
      held.text->assign(input.text);
      changed = true;
    }
  }
  // Sent after the loop, so that no listener sees some inputs new and others still old.
  if (changed) Notify(kShownInputsChanged, origin);
}

// The standard of the mode being left must be recorded before case_.coldRecovery and
// case_.standard are overwritten, since both are read for it. Leaving cold recovery in ISO for
// heating in another standard keeps ISO in coldStandard_, so a later Season(true) knows that the
// units need replacing.
void CaseDocument::SetMode(bool coldRecovery, UnitStandard standard, CaseSeason season,
                           const void* origin) {
  (case_.coldRecovery ? coldStandard_ : heatStandard_) = case_.standard;
  case_.coldRecovery = coldRecovery;
  case_.standard = standard;
  case_.Season(coldRecovery) = std::move(season);
  (coldRecovery ? coldStandard_ : heatStandard_) = standard;
  Notify(kModeChanged | kShownInputsChanged, origin);
}

std::optional<CaseSeason> CaseDocument::SeasonToShowOnSwitch(bool coldSeason) const {
  if (!HasFile() || coldSeason == case_.coldRecovery) return std::nullopt;
  return Season(coldSeason);
}

AirInputs CaseDocument::AirInputsToShow() const {
  if (case_.moistAir) return *case_.moistAir;
  AirInputs inputs;
  if (case_.coldRecovery) {  // humid summer air outdoors, a conditioned room
    inputs.outdoor.humidity = 40.0;
    inputs.exhaust.humidity = 50.0;
  }
  // The result is not stored, so these temperatures follow the season shown until SetAirInputs is
  // called.
  inputs.outdoor.dryBulb = ShownInput(kTZewSlot).value;
  inputs.exhaust.dryBulb = ShownInput(kTWewSlot).value;
  return inputs;
}

void CaseDocument::SetAirInputs(const AirInputs& inputs, const void* origin) {
  // An empty optional differs from every value, so inputs equal to the defaults on show are still
  // stored the first time.
  if (case_.moistAir == inputs) return;
  case_.moistAir = inputs;
  Notify(kAirInputsChanged, origin);
}

AnnualInputs CaseDocument::Annual() const {
  if (case_.annual) return *case_.annual;
  // Kept after the first request, so that successive snapshots agree; defaults asked for anew
  // could differ and make Modified report an edit nobody made. An empty function gives plain
  // AnnualInputs.
  if (!defaultAnnual_) defaultAnnual_ = annualDefaults_ ? annualDefaults_() : AnnualInputs{};
  return *defaultAnnual_;
}

void CaseDocument::SetAnnualInputs(const AnnualInputs& inputs, const void* origin) {
  if (case_.annual == inputs) return;
  case_.annual = inputs;
  Notify(kAnnualInputsChanged, origin);
}

ClimateInputs CaseDocument::Climate() const { return case_.climate.value_or(ClimateInputs{}); }

void CaseDocument::SetClimateInputs(const ClimateInputs& inputs, const void* origin) {
  if (case_.climate == inputs) return;
  case_.climate = inputs;
  Notify(kClimateInputsChanged, origin);
}

void CaseDocument::SetSettings(const Settings& settings, const void* origin) {
  if (settings_ == settings) return;
  settings_ = settings;
  Notify(kSettingsChanged, origin);
}

void CaseDocument::Open(const Case& value, const std::string& path, const void* origin) {
  const std::optional<AirInputs> keptAir = case_.moistAir;
  const std::optional<AnnualInputs> keptAnnual = case_.annual;
  const std::optional<ClimateInputs> keptClimate = case_.climate;
  case_ = value;
  // A case from before the tools leaves their inputs as they are.
  if (!case_.moistAir) case_.moistAir = keptAir;
  if (!case_.annual) case_.annual = keptAnnual;
  if (!case_.climate) case_.climate = keptClimate;
  // A case names one standard for both seasons, so neither needs converting until the standard
  // changes.
  coldStandard_ = value.standard;
  heatStandard_ = value.standard;
  // A case's decimal places apply to this document from now on, as the settings dialog's "Ok"
  // does; the start values and the settings file stay as they are.
  settings_.Precisions = value.decimals;
  path_ = path;
  // Taken from the document and not from `value`, because the kept tool inputs, the defaults and
  // the program version may differ from the file's and would make a case just opened look
  // modified. It must follow the assignments above, which Snapshot reads.
  saved_ = Snapshot();
  Notify(kCaseReplaced | kFileChanged, origin);
}

void CaseDocument::MarkSaved(const std::string& path, const std::string& name,
                             const std::string& notes, const void* origin) {
  case_.name = name;
  case_.notes = notes;
  path_ = path;
  saved_ = Snapshot();
  Notify(kFileChanged, origin);
}

// Compares whole snapshots instead of keeping a flag, so an edit that is taken back leaves the
// case unmodified again.
bool CaseDocument::Modified() const { return HasFile() && saved_ && Snapshot() != *saved_; }

void CaseDocument::DiscardChanges(const void* origin) {
  if (!HasFile()) return;
  saved_ = Snapshot();
  Notify(kFileChanged, origin);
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

// Unlike TypedInput, this takes value and text as given; the caller must pass a text that matches
// the quantity.
CaseInput InputOf(const TMetricClass& quantity, std::string text) {
  CaseInput input;
  input.value = quantity.BaseValue;
  input.unit = std::string(quantity.UnitName());
  input.text = std::move(text);
  return input;
}

}  // namespace zarvik
