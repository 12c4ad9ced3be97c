// The annual dialog "Opłacalność roczna": both seasons, the investment and every annual figure.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <memory>

#include "Annual.h"

class QGridLayout;
class QLabel;
class QLineEdit;

namespace Ui {
class YearForm;
}

namespace zarvik {

class CaseDocument;
class ClimateToolState;
class TCashFlowChart;
class TClimatePanel;

// A view of the case document: the season the main window shows follows the document live, the
// other season starts from what the document keeps of it, and both can be edited here without
// touching the window. The investment is kept in the document, the climate year's inputs through
// `climate`.
class TYearForm : public QDialog {
  Q_OBJECT
 public:
  // `window` is the dialog's parent.
  TYearForm(QWidget& window, CaseDocument& document, ClimateToolState& climate);
  ~TYearForm() override;
  TYearForm(const TYearForm&) = delete;
  TYearForm& operator=(const TYearForm&) = delete;
  TYearForm(TYearForm&&) = delete;
  TYearForm& operator=(TYearForm&&) = delete;

  // What the dialog computes from right now (tests and the chart read these).
  [[nodiscard]] const AnnualInputs& Inputs() const { return inputs; }
  [[nodiscard]] const AnnualOutcome& Outcome() const { return outcome; }

  // Writes the cash-flow chart as PNG or, for a name ending in .svg, as SVG; false with a Polish
  // `error` when it cannot.
  bool SaveChartTo(const QString& path, QString* error) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // One input of a season shown in the dialog.
  struct SeasonRow {
    int block = 0;  // kColdBlock or kHeatBlock
    int slot = 0;
    QLineEdit* edit = nullptr;
    QLabel* unit = nullptr;
    bool valid = true;
  };

  void BuildSeasonRows();
  void FixResultWidths();
  void SetTabOrder();
  void AddSeasonRow(QGridLayout* grid, int block, int slot, const QString& prefix,
                    const QString& season);
  void ConnectControls();
  void DocumentChanged(unsigned changes, const void* origin);
  void StartSeasons();
  void ShowKeptInvestment();
  void FollowWindow();
  void ShowSeasonRow(SeasonRow& row);
  void SeasonEdited(SeasonRow& row);
  void InvestmentEdited();
  void SaveDefaults();
  void SaveChart();
  void ShowDefaults();
  void Recompute();
  void ShowOutcome();
  void ShowProblem(const QString& problem);
  void ShowSensitivity(const SensitivityTable& table);
  void ShowChart();
  [[nodiscard]] QString MoneyUnit() const;
  [[nodiscard]] QString Money(double value) const;

  std::unique_ptr<::Ui::YearForm> ui;
  CaseDocument& Document;
  int Listener = 0;
  std::array<SlotArray, 2> Seasons;  // [kColdBlock, kHeatBlock], the window's units
  QList<SeasonRow> Rows;
  int WindowBlock = -1;  // the season the window showed at the last update
  bool Writing = false;  // the dialog writes its own edits: their changes are not typing
  QString InvestmentProblem;
  AnnualInputs inputs;
  AnnualOutcome outcome;
  TCashFlowChart* Chart = nullptr;
  TClimatePanel* Climate = nullptr;
};

}  // namespace zarvik
