// The climate inputs live in one child object of the main window, found by its name.
#include "ClimateState.h"

namespace zarvik {
namespace {
const char* const kClimateStateName = "ClimateToolState";
}

ClimateToolState::ClimateToolState(QObject* parent) : QObject(parent) {
  setObjectName(QLatin1String(kClimateStateName));
}

void ClimateToolState::Keep(const ClimateInputs& inputs) {
  if (inputs == inputs_) return;
  inputs_ = inputs;
  emit InputsKept();
}

void ClimateToolState::SetInputs(const ClimateInputs& inputs) {
  inputs_ = inputs;
  emit InputsChanged();
}

ClimateToolState* ClimateToolStateOf(const QObject& form) {
  return form.findChild<ClimateToolState*>(QLatin1String(kClimateStateName),
                                           Qt::FindDirectChildrenOnly);
}

ClimateToolState& ClimateToolStateFor(QObject& form) {
  if (ClimateToolState* state = ClimateToolStateOf(form)) return *state;
  return *new ClimateToolState(&form);
}

}  // namespace zarvik
