// The moist-air tool's window-menu entry and what the tool reads and keeps of the case document.
#pragma once

#include <QAction>
#include <QList>
#include <QObject>

#include "AirInputs.h"

namespace zarvik {

class CaseDocument;
class TZarvikForm;

// The inputs of the "Powietrze wilgotne" dialog (base units), held by the case document.
class AirToolState : public QObject {
  Q_OBJECT
 public:
  AirToolState(CaseDocument& document, QObject* parent);
  ~AirToolState() override;
  AirToolState(const AirToolState&) = delete;
  AirToolState& operator=(const AirToolState&) = delete;
  AirToolState(AirToolState&&) = delete;
  AirToolState& operator=(AirToolState&&) = delete;

  [[nodiscard]] AirInputs Inputs() const;
  // Replaces the inputs; an open dialog shows them at once. Inputs set here count as chosen, so
  // the dialog no longer takes its temperatures from the main window. InputsChanged is emitted
  // only when something changed.
  void SetInputs(const AirInputs& inputs);
  // False until the temperatures were taken from the main window or inputs were set.
  [[nodiscard]] bool HasInputs() const;
  // The inputs the dialog shows when opened: the kept ones once chosen; before that the tool's
  // defaults with the temperatures of T zew and T wew (and summer humidities in cold recovery).
  [[nodiscard]] AirInputs InputsToShow() const;

 signals:
  void InputsChanged();

 private:
  CaseDocument& document_;
  int listener_ = 0;
};

// Appends "Powietrze wilgotne ..."; the dialog is created on the entry's first use.
void InstallAirEntries(TZarvikForm& window, CaseDocument& document, QList<QAction*>& entries);

}  // namespace zarvik
