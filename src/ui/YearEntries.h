// The annual dialog's window-menu entry and what the dialog reads of the case document.
#pragma once

#include <QAction>
#include <QList>
#include <QObject>

#include "Annual.h"

namespace zarvik {

class CaseDocument;
class TZarvikForm;

// The seasons the annual dialog starts from, as the case document holds them.
class SeasonMemory : public QObject {
  Q_OBJECT
 public:
  SeasonMemory(CaseDocument& document, QObject* parent);

  // The inputs of a season (base units): the window's own for the mode it shows, otherwise those
  // it had when the user last left that mode (or the case holds), else the mode's start values.
  [[nodiscard]] SeasonInputs Season(bool cold) const;

 private:
  CaseDocument& document_;
};

// The whole year's inputs of the case document, as the annual dialog reads and keeps them.
class AnnualToolState : public QObject {
  Q_OBJECT
 public:
  AnnualToolState(CaseDocument& document, QObject* parent);
  ~AnnualToolState() override;
  AnnualToolState(const AnnualToolState&) = delete;
  AnnualToolState& operator=(const AnnualToolState&) = delete;
  AnnualToolState(AnnualToolState&&) = delete;
  AnnualToolState& operator=(AnnualToolState&&) = delete;

  // The case's inputs; until the dialog or a case set them, the defaults of the settings file.
  [[nodiscard]] AnnualInputs Inputs() const;
  // Keeps what the dialog computes from.
  void Keep(const AnnualInputs& inputs);

 signals:
  void InputsChanged();  // set from elsewhere (a case): the dialog shows them
  void InputsKept();     // the dialog's own change

 private:
  CaseDocument& document_;
  int listener_ = 0;
};

// Appends "Opłacalność &roczna ..."; the dialog itself is created on the entry's first use.
void InstallYearEntries(TZarvikForm& window, CaseDocument& document, QList<QAction*>& entries);

}  // namespace zarvik
