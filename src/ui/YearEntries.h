// The annual dialog's window-menu entry and the memory of the season the window last left.
#pragma once

#include <QAction>
#include <QList>
#include <QObject>
#include <array>
#include <optional>

#include "Annual.h"

namespace zarvik {

class TZarvikForm;

// The seasons the annual dialog starts from; what the window left is remembered by the case
// session (LeftSeason), one memory for both features. Created with the main window.
class SeasonMemory : public QObject {
  Q_OBJECT
 public:
  explicit SeasonMemory(TZarvikForm& form);

  // The inputs of a season (base units): the window's own for the mode it shows, otherwise those
  // it had when the user last left that mode, or the mode's start values if it was never left.
  [[nodiscard]] SeasonInputs Season(bool cold) const;

 private:
  TZarvikForm& form_;
};

// The investment inputs of the annual dialog, kept for the run of the program (owned by the main
// window) so that a case holds them whether or not the dialog was opened.
class AnnualToolState : public QObject {
  Q_OBJECT
 public:
  explicit AnnualToolState(QObject* parent = nullptr);

  // The kept inputs; until the dialog or a case set them, the defaults of the settings file.
  [[nodiscard]] AnnualInputs Inputs() const;
  // Keeps what the dialog computes from.
  void Keep(const AnnualInputs& inputs) {
    inputs_ = inputs;
    chosen_ = true;
    emit InputsKept();
  }
  // True once the dialog kept inputs or a case set them: the defaults alone do not count.
  [[nodiscard]] bool HasInputs() const { return chosen_; }
  // Replaces the inputs from elsewhere (a case); an open dialog shows them at once.
  void SetInputs(const AnnualInputs& inputs);

 signals:
  void InputsChanged();  // set from elsewhere: the dialog shows them
  void InputsKept();     // the dialog's own change

 private:
  mutable std::optional<AnnualInputs> inputs_;  // the settings file is read once, when first asked
  bool chosen_ = false;
};

// The annual inputs of `form`, or nullptr when the entries were not installed on it.
AnnualToolState* AnnualToolStateOf(const QObject& form);

// Appends "Opłacalność roczna ..." and creates the season memory; the dialog itself is created
// on the entry's first use.
void InstallYearEntries(TZarvikForm& form, QList<QAction*>& entries);

}  // namespace zarvik
