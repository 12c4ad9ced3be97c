// The climate-year inputs of the annual dialog as the case document keeps them: created with the
// window-menu entries, so that a case holds them whether or not the dialog was ever opened.
#pragma once

#include <QObject>

#include "ClimateYear.h"

namespace zarvik {

class CaseDocument;

class ClimateToolState : public QObject {
 public:
  ClimateToolState(CaseDocument& document, QObject* parent);

  // The case's inputs: the built-in defaults (the design method) until the dialog or a case set
  // them.
  [[nodiscard]] ClimateInputs Inputs() const;
  // Keeps what the dialog computes from, as a change named `what` (empty: the tab's inputs);
  // inputs the case is counted with already change nothing.
  void Keep(const ClimateInputs& inputs, const QString& what = QString());

 private:
  CaseDocument& document_;
};

}  // namespace zarvik
