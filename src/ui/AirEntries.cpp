// The moist-air tool's window-menu entry and the inputs it keeps for the run of the program.
#include "AirEntries.h"

#include <QPointer>
#include <memory>

#include "uAirForm.h"
#include "uZarvikForm.h"

namespace zarvik {

namespace {
const char* const kStateName = "AirToolState";
}

AirToolState::AirToolState(QObject* parent) : QObject(parent) {
  setObjectName(QLatin1String(kStateName));
}

void AirToolState::SetInputs(const AirInputs& inputs) {
  inputs_ = inputs;
  hasInputs_ = true;
  emit InputsChanged();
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
