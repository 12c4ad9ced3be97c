// The moist-air tool's window-menu entry and its inputs, kept for the run of the program.
#pragma once

#include <QAction>
#include <QList>
#include <QObject>

#include "AirInputs.h"

namespace zarvik {

class TZarvikForm;

// The inputs of the "Powietrze wilgotne" dialog (base units), owned by the main window.
class AirToolState : public QObject {
  Q_OBJECT
 public:
  explicit AirToolState(QObject* parent = nullptr);

  [[nodiscard]] const AirInputs& Inputs() const { return inputs_; }
  // Replaces the inputs; an open dialog shows them at once. Inputs set here count as chosen, so
  // the dialog no longer takes its temperatures from the main window. InputsChanged is emitted
  // only when something changed.
  void SetInputs(const AirInputs& inputs);
  // False until the temperatures were taken from the main window or inputs were set.
  [[nodiscard]] bool HasInputs() const { return hasInputs_; }

 signals:
  void InputsChanged();

 private:
  AirInputs inputs_;
  bool hasInputs_ = false;
};

// The inputs the dialog shows when opened: the kept ones once chosen; before that the tool's
// defaults with the temperatures of T zew and T wew (and summer humidities in cold recovery).
AirInputs AirInputsToShow(const TZarvikForm& form, const AirToolState& state);

// The tool's state of `form`, or nullptr when the entries were not installed on it.
AirToolState* AirToolStateOf(const TZarvikForm& form);

// Appends "Powietrze wilgotne ..." and creates the tool's state; the dialog is created on the
// entry's first use.
void InstallAirEntries(TZarvikForm& form, QList<QAction*>& entries);

}  // namespace zarvik
