// The annual dialog's window-menu entry and the season memory behind it.
#include "YearEntries.h"

#include <QPointer>

#include "AnnualDefaults.h"
#include "CaseEntries.h"
#include "SettingsStore.h"
#include "uYearForm.h"
#include "uZarvikForm.h"

namespace zarvik {

SeasonMemory::SeasonMemory(TZarvikForm& form) : QObject(&form), form_(form) {
  setObjectName(QStringLiteral("YearSeasonMemory"));
  // The session that remembers the season left listens to the window from now on.
  (void)LeftSeason(form_, true);
}

SeasonInputs SeasonMemory::Season(bool cold) const {
  if (form_.IsColdRecovery() == cold) return SeasonInputsOf(form_.CurrentSlots());
  if (const std::optional<CaseSeason> left = LeftSeason(form_, cold)) {
    SeasonInputs remembered{};
    for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
      remembered.at(static_cast<std::size_t>(n)) =
          left->inputs.at(static_cast<std::size_t>(n)).value;
    }
    return remembered;
  }
  SeasonInputs start{};
  const auto& values = StartValues.at(static_cast<std::size_t>(cold ? kColdBlock : kHeatBlock));
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    start.at(static_cast<std::size_t>(n)) = values.at(static_cast<std::size_t>(n));
  }
  return start;
}

namespace {
const char* const kAnnualStateName = "AnnualToolState";
}

AnnualToolState::AnnualToolState(QObject* parent) : QObject(parent) {
  setObjectName(QLatin1String(kAnnualStateName));
}

AnnualInputs AnnualToolState::Inputs() const {
  if (!inputs_) inputs_ = LoadAnnualDefaults();
  return *inputs_;
}

void AnnualToolState::SetInputs(const AnnualInputs& inputs) {
  inputs_ = inputs;
  chosen_ = true;
  emit InputsChanged();
}

AnnualToolState* AnnualToolStateOf(const QObject& form) {
  return form.findChild<AnnualToolState*>(QLatin1String(kAnnualStateName),
                                          Qt::FindDirectChildrenOnly);
}

void InstallYearEntries(TZarvikForm& form, QList<QAction*>& entries) {
  new AnnualToolState(&form);
  auto* memory = new SeasonMemory(form);
  auto* action = new QAction(QStringLiteral("Opłacalność &roczna ..."), &form);
  action->setObjectName(QStringLiteral("actYear"));
  auto dialog = std::make_shared<QPointer<TYearForm>>();
  QObject::connect(action, &QAction::triggered, &form, [&form, memory, dialog] {
    if (dialog->isNull()) *dialog = new TYearForm(form, *memory);
    TYearForm* year = dialog->data();
    year->show();
    year->raise();
    year->activateWindow();
  });
  entries.append(action);
}

}  // namespace zarvik
