// The climate inputs live in the case document; this object only decides what is written there.
#include "ClimateState.h"

#include "CaseDocument.h"

namespace zarvik {

ClimateToolState::ClimateToolState(CaseDocument& document, QObject* parent)
    : QObject(parent), document_(document) {
  setObjectName(QStringLiteral("ClimateToolState"));
}

ClimateInputs ClimateToolState::Inputs() const { return document_.Climate(); }

void ClimateToolState::Keep(const ClimateInputs& inputs, const QString& what) {
  if (inputs == document_.Climate()) return;  // what the case is counted with already
  document_.SetClimateInputs(inputs, what);
}

}  // namespace zarvik
