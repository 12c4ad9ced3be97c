// The settings dialog "Ustawienia": start values and decimal places.
#pragma once

#include <QColor>
#include <QDialog>

#include <array>
#include <memory>

#include "Catalog.h"
#include "SettingsStore.h"

class QEvent;
class QChar;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QPaintEvent;

namespace zarvik {

class Canvas;
class DecimalKeyFilter;

namespace Ui {
class TCfgForm;
}

// Edits a copy of `settings` (Precisions, StartValues) for one opening and writes it back into
// `settings` whenever it applies its values ("Ok", "Zapisz"); `settings` outlives the dialog.
// Ends with Accepted after "Ok" or "Zapisz" applied the values, with Rejected after "Anuluj", the
// close button or Escape.
class TCfgForm : public QDialog {
  Q_OBJECT
 public:
  explicit TCfgForm(Settings& settings, QWidget* parent = nullptr);
  ~TCfgForm() override;
  // With a case file open the dialog says that the case keeps its inputs.
  void SetCaseOpen(bool open);
  TCfgForm(const TCfgForm&) = delete;
  TCfgForm& operator=(const TCfgForm&) = delete;
  TCfgForm(TCfgForm&&) = delete;
  TCfgForm& operator=(TCfgForm&&) = delete;

  // Takes the list boxes into Precisions and the 28 edits into StartValues of the copy, and the
  // copy into the settings the dialog was given. An edit that does not convert gets the focus and
  // a message (at most one per block); then nothing is written back and the result is false.
  bool ApplyChanges();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DeclareFormDetails();
  void FormCreate();
  void Paint(Canvas& canvas);

  // A typed "." or "," becomes the key filter's decimal separator; other keys pass unchanged.
  void edKeyPress(QObject* sender, QChar& key);
  void lblbtnMouseEnter(QLabel* sender);
  void lblbtnMouseLeave(QLabel* sender);
  void lblbtnClick(QLabel* sender);
  // Moves the selection of a one-item list box by one item per wheel step.
  bool lbWheel(QListWidget* sender, QEvent* event);

  std::unique_ptr<Ui::TCfgForm> ui;
  Settings& Target;  // where applied values go
  Settings Edited;   // the values the controls were filled from and last applied
  // Fill colours of the painted bands.
  QColor PanelColor;
  QColor BarColor;
  // [kColdBlock / kHeatBlock][input slot 1..14]
  std::array<std::array<QLineEdit*, kLastInputSlot + 1>, 2> ValueEdits{};
  // [slot 1..23]
  std::array<QListWidget*, kLastSlot + 1> PrecisionLists{};
  DecimalKeyFilter* keyFilter = nullptr;
  QLabel* pressedButton = nullptr;
  int wheelRemainder = 0;
};

}  // namespace zarvik
