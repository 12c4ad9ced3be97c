// The moist-air tool's window-menu entry and its inputs in the case document.
#include "AirEntries.h"

#include <QPointer>
#include <memory>

#include "CaseDocument.h"
#include "uAirForm.h"
#include "uZarvikForm.h"

namespace zarvik {

AirToolState::AirToolState(CaseDocument& document, QObject* parent)
    : QObject(parent), document_(document) {
  setObjectName(QStringLiteral("AirToolState"));
  listener_ = document_.Subscribe([this](unsigned changes, const void* /*origin*/) {
    if ((changes & (kAirInputsChanged | kCaseReplaced)) != 0) emit InputsChanged();
  });
}

AirToolState::~AirToolState() { document_.Unsubscribe(listener_); }

AirInputs AirToolState::Inputs() const { return document_.Value().moistAir.value_or(AirInputs{}); }

void AirToolState::SetInputs(const AirInputs& inputs) { document_.SetAirInputs(inputs, this); }

bool AirToolState::HasInputs() const { return document_.HasAirInputs(); }

AirInputs AirToolState::InputsToShow() const { return document_.AirInputsToShow(); }

void InstallAirEntries(TZarvikForm& window, CaseDocument& document, QList<QAction*>& entries) {
  auto* state = new AirToolState(document, &window);
  auto* action = new QAction(QStringLiteral("Powietrze wil&gotne ..."), &window);
  action->setObjectName(QStringLiteral("actAir"));
  auto dialog = std::make_shared<QPointer<TAirForm>>();
  QObject::connect(action, &QAction::triggered, &window, [&window, state, dialog] {
    if (dialog->isNull()) *dialog = new TAirForm(window, *state);
    dialog->data()->OpenWithKeptInputs();
  });
  entries.append(action);
}

}  // namespace zarvik
