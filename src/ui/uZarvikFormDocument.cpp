// The main window as a view of its case document: what the user changes is written to the
// document, and what the document changes from elsewhere (an opened case, a tool) is shown by the
// same routines that show the values of a unit pick or a mode switch.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "CaseDocument.h"
#include "NumberText.h"
#include "QtText.h"
#include "SettingsStore.h"
#include "UnitStandards.h"
#include "uZarvikForm.h"
#include "ui_uZarvikForm.h"

namespace zarvik {

void TZarvikForm::AttachDocument() {
  documentListener_ = document_->Subscribe(
      [this](unsigned changes, const void* origin) { DocumentChanged(changes, origin); });
}

void TZarvikForm::DocumentChanged(unsigned changes, const void* origin) {
  if (origin != this) {
    if ((changes & kCaseReplaced) != 0U) {
      ShowCase();
    } else if ((changes & kShownInputsChanged) != 0U && DocumentShowsWindowMode()) {
      ShowSeason(*document_->Season(ColdRecovery));
      Recalculate();
      // What the edits show now, read back as typed values are.
      document_->SetShownSeason(ShownSeason(), this);
    }
  }
  ShowFileState();
}

// The caption names an open case and marks its unsaved changes.
void TZarvikForm::ShowFileState() {
  const QString suffix = document_->HasFile()
                             ? QStringLiteral(" – %1[*]")
                                   .arg(ToQString(CaseTitle(document_->Value(), document_->Path())))
                             : QString();
  if (suffix != CaptionSuffix) {
    CaptionSuffix = suffix;
    ApplyModeLayout();
  }
  // Setting the mark costs a caption update even when it does not change, on every keystroke.
  if (isWindowModified() != document_->Modified()) setWindowModified(document_->Modified());
}

bool TZarvikForm::DocumentShowsWindowMode() const {
  const UnitStandard standard = IPStandard() ? UnitStandard::IP : UnitStandard::ISO;
  return document_->ColdRecovery() == ColdRecovery && document_->Standard() == standard;
}

// The UTF-8 of what an input's edit shows (empty without an edit), held by `buffer` or `spill`.
std::string_view TZarvikForm::EditText(int slot, ShortUtf8Buffer& buffer, QByteArray& spill) const {
  const auto* edit = qobject_cast<const QLineEdit*>(ValueControls[static_cast<std::size_t>(slot)]);
  return edit != nullptr ? Utf8View(edit->text(), buffer, spill) : std::string_view();
}

CaseInput TZarvikForm::ShownInput(int slot) const {
  ShortUtf8Buffer buffer{};
  QByteArray spill;
  return InputOf(*Slots[static_cast<std::size_t>(slot)],
                 std::string(EditText(slot, buffer, spill)));
}

CaseSeason TZarvikForm::ShownSeason() const {
  CaseSeason season;
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n)
    season.inputs[static_cast<std::size_t>(n)] = ShownInput(n);
  return season;
}

// While a switch of mode or standard is under way the document still holds the other one: the
// switch writes the whole season once it is done.
void TZarvikForm::PublishInputs(std::initializer_list<int> changed) {
  if (!DocumentShowsWindowMode()) return;
  // At most three inputs change together: a value, its partner and e1.
  constexpr std::size_t kMostChanged = 3;
  std::array<CaseDocument::ShownInputView, kMostChanged> inputs{};
  std::array<ShortUtf8Buffer, kMostChanged> buffers{};
  std::array<QByteArray, kMostChanged> spills;
  std::size_t count = 0;
  for (const int n : changed) {
    if (!IsInputSlot(n) || count == kMostChanged) continue;
    const TMetricClass& quantity = *Slots[static_cast<std::size_t>(n)];
    inputs[count] = {n, quantity.BaseValue, quantity.UnitName(),
                     EditText(n, buffers[count], spills[count])};
    ++count;
  }
  document_->SetShownInputs(std::span(inputs.data(), count), this);
}

void TZarvikForm::PublishMode() {
  document_->SetMode(ColdRecovery, IPStandard() ? UnitStandard::IP : UnitStandard::ISO,
                     ShownSeason(), this);
}

// Units, values and texts of a season, as typing its texts in its units would leave them: each
// value is what its text reads back as (0 when it does not convert), e1 follows e2, and the
// calculation runs once afterwards.
void TZarvikForm::ShowSeason(const CaseSeason& season) {
  const UnitStandard standard = IPStandard() ? UnitStandard::IP : UnitStandard::ISO;
  std::vector<std::unique_ptr<QSignalBlocker>> quiet;
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n)
    quiet.push_back(std::make_unique<QSignalBlocker>(ValueControls[static_cast<std::size_t>(n)]));
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    const auto index = static_cast<std::size_t>(n);
    const CaseInput& input = season.inputs.at(index);
    TMetricClass& quantity = *Slots[index];
    const std::optional<std::int32_t> unit = OfferedUnitIndex(n, standard, input.unit);
    quantity.UnitIndex = unit.value_or(UnitIndexForItem(n, DefaultItem(n, standard), standard));
    UnitBoxes[index]->setCurrentIndex(ShownItem(n));
    const std::string text =
        InputDisplayText(n, input, document_->CurrentSettings().Precisions[index]);
    if (n != kE1Slot) quantity.SetValue(ParseNumber(text, kScreenNumbers).value_or(0.0));
    qobject_cast<QLineEdit*>(ValueControls[index])->setText(QString::fromStdString(text));
  }
  DeriveE1(Slots);
}

// A mode and its season, without the start values a switch by the user loads.
void TZarvikForm::ShowMode(bool cold, const CaseSeason& season) {
  const bool ip = document_->Standard() == UnitStandard::IP;
  {
    const QSignalBlocker coldBox(ui->cbOdzyskChlodu);
    const QSignalBlocker heatBox(ui->cbOdzyskCiepla);
    const QSignalBlocker isoBox(ui->cbISO);
    const QSignalBlocker ipBox(ui->cbIP);
    ui->cbOdzyskChlodu->setChecked(cold);
    ui->cbOdzyskCiepla->setChecked(!cold);
    ui->cbISO->setChecked(!ip);
    ui->cbIP->setChecked(ip);
  }
  ColdRecovery = cold;
  ApplyModeLayout();
  {
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n)
      quiet.push_back(std::make_unique<QSignalBlocker>(ValueControls[static_cast<std::size_t>(n)]));
    ApplyUnitStandard();  // fills the drop-downs of the standard
  }
  ShowSeason(season);
  Recalculate();
  update();
}

// An opened case: the season not shown runs first, in its own mode, so that the labels the shown
// mode hides hold what that season computed, as when the user left it.
void TZarvikForm::ShowCase() {
  const Case& value = document_->Value();
  const bool other = !value.coldRecovery;
  if (const std::optional<CaseSeason>& season = value.Season(other)) ShowMode(other, *season);
  ShowMode(value.coldRecovery, *value.Season(value.coldRecovery));
}

}  // namespace zarvik
