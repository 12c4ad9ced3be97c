// The moist-air tool's window-menu entry and the inputs it keeps for the run of the program.
#include "AirEntries.h"

#include <QPointer>
#include <memory>

#include "uAirForm.h"
#include "uZarvikForm.h"

namespace zarvik {

namespace {
const char* const kStateName = "AirToolState";
// The main window's temperatures the first opening starts from.
constexpr int kTWewSlot = 1;
constexpr int kTZewSlot = 2;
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
  inputs.outdoor.dryBulb = form.CurrentSlots()[kTZewSlot]->BaseValue;
  inputs.exhaust.dryBulb = form.CurrentSlots()[kTWewSlot]->BaseValue;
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
