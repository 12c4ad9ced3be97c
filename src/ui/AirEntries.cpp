// The moist-air tool's window-menu entry and the inputs it keeps for the run of the program.
#include "AirEntries.h"

#include <QPointer>
#include <memory>

#include "Catalog.h"
#include "uAirForm.h"
#include "uZarvikForm.h"

namespace zarvik {

namespace {
const char* const kStateName = "AirToolState";

// The main window's figure of the slot with the catalogue's key, in its base unit.
double BaseOf(const TZarvikForm& form, std::string_view key) {
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    if (Slot(n).key == key) return form.CurrentSlots().at(static_cast<std::size_t>(n))->BaseValue;
  }
  return 0.0;
}
}  // namespace

AirToolState::AirToolState(QObject* parent) : QObject(parent) {
  setObjectName(QLatin1String(kStateName));
}

void AirToolState::SetInputs(const AirInputs& inputs) {
  if (hasInputs_ && inputs == inputs_) return;
  inputs_ = inputs;
  hasInputs_ = true;
  emit InputsChanged();
}

AirInputs AirInputsToShow(const TZarvikForm& form, const AirToolState& state) {
  AirInputs inputs = state.Inputs();
  if (state.HasInputs()) return inputs;
  if (form.IsColdRecovery()) {  // humid summer air outdoors, a conditioned room
    inputs.outdoor.humidity = 40.0;
    inputs.exhaust.humidity = 50.0;
  }
  inputs.outdoor.dryBulb = BaseOf(form, "TZew");
  inputs.exhaust.dryBulb = BaseOf(form, "TWew");
  return inputs;
}

AirToolState* AirToolStateOf(const TZarvikForm& form) {
  return form.findChild<AirToolState*>(QLatin1String(kStateName), Qt::FindDirectChildrenOnly);
}

void InstallAirEntries(TZarvikForm& form, QList<QAction*>& entries) {
  auto* state = new AirToolState(&form);
  auto* action = new QAction(QStringLiteral("Powietrze wil&gotne ..."), &form);
  action->setObjectName(QStringLiteral("actAir"));
  auto dialog = std::make_shared<QPointer<TAirForm>>();
  QObject::connect(action, &QAction::triggered, &form, [&form, state, dialog] {
    if (dialog->isNull()) *dialog = new TAirForm(form, *state);
    dialog->data()->OpenWithKeptInputs();
  });
  entries.append(action);
}

}  // namespace zarvik
