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

// Remembers the inputs of each mode when the user leaves it; created with the main window.
class SeasonMemory : public QObject {
  Q_OBJECT
 public:
  explicit SeasonMemory(TZarvikForm& form);

  // The inputs of a season (base units): the window's own for the mode it shows, otherwise those
  // it had when the user last left that mode, or the mode's start values if it was never left.
  [[nodiscard]] SeasonInputs Season(bool cold) const;

 private:
  void Remember();

  TZarvikForm& form_;
  std::array<std::optional<SeasonInputs>, 2> left_;  // [cold, heat]
};

// Appends "Opłacalność roczna ..." and creates the season memory; the dialog itself is created
// on the entry's first use.
void InstallYearEntries(TZarvikForm& form, QList<QAction*>& entries);

}  // namespace zarvik
