// The climate-year inputs of the annual dialog, kept beside the main window for the run of the
// program, so that a case holds them whether or not the dialog is open.
#pragma once

#include <QObject>

#include "ClimateYear.h"

namespace zarvik {

class CaseDocument;
class TZarvikForm;

class ClimateToolState : public QObject {
  Q_OBJECT
 public:
  // Keeps the inputs in `document` too, and shows those of a case opened into it.
  ClimateToolState(CaseDocument& document, QObject* parent);
  ~ClimateToolState() override;
  ClimateToolState(const ClimateToolState&) = delete;
  ClimateToolState& operator=(const ClimateToolState&) = delete;
  ClimateToolState(ClimateToolState&&) = delete;
  ClimateToolState& operator=(ClimateToolState&&) = delete;

  // The kept inputs: the built-in defaults (the design method) until the dialog or a case set them.
  [[nodiscard]] const ClimateInputs& Inputs() const { return inputs_; }
  // Keeps what the dialog computes from.
  void Keep(const ClimateInputs& inputs);
  // Replaces the inputs from elsewhere (a case); an open dialog shows them at once.
  void SetInputs(const ClimateInputs& inputs);

 signals:
  void InputsChanged();  // set from elsewhere: the dialog shows them
  void InputsKept();     // the dialog's own change

 private:
  CaseDocument& document_;
  int listener_ = 0;
  ClimateInputs inputs_;
};

// The climate inputs kept on `form`, created there on first use.
ClimateToolState& ClimateToolStateFor(TZarvikForm& form);
// The same, or nullptr when nothing has asked for them yet.
ClimateToolState* ClimateToolStateOf(const QObject& form);

}  // namespace zarvik
