// The climate inputs live in one child object of the main window, found by its name.
#include "ClimateState.h"

#include "CaseDocument.h"
#include "uZarvikForm.h"

namespace zarvik {
namespace {
const char* const kClimateStateName = "ClimateToolState";
}

ClimateToolState::ClimateToolState(CaseDocument& document, QObject* parent)
    : QObject(parent), document_(document) {
  setObjectName(QLatin1String(kClimateStateName));
  if (document_.Value().climate) inputs_ = *document_.Value().climate;
  listener_ = document_.Subscribe([this](unsigned changes, const void* origin) {
    if (origin == this || (changes & (kCaseReplaced | kClimateInputsChanged)) == 0) return;
    if (const std::optional<ClimateInputs>& climate = document_.Value().climate)
      SetInputs(*climate);
  });
}

ClimateToolState::~ClimateToolState() { document_.Unsubscribe(listener_); }

void ClimateToolState::Keep(const ClimateInputs& inputs) {
  if (inputs == inputs_ && document_.Value().climate == inputs) return;
  inputs_ = inputs;
  // The defaults of a case that never used the climate year are not written into it.
  if (document_.Value().climate || inputs != ClimateInputs{})
    document_.SetClimateInputs(inputs, this);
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

ClimateToolState& ClimateToolStateFor(TZarvikForm& form) {
  if (ClimateToolState* state = ClimateToolStateOf(form)) return *state;
  return *new ClimateToolState(form.Document(), &form);
}

}  // namespace zarvik
