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
struct CaseChanges;
class ClimateToolState;
class TCashFlowChart;
class TClimatePanel;
struct YearEvaluation;

// A view of the case document: both seasons (the one the main window shows is the same season,
// typed here or there), the investment and the climate year's inputs, and the document's one
// evaluation of the year by the case's method: the figures, the sensitivity table and the
// cash-flow chart.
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

  // What the dialog shows right now (tests and the chart read these).
  [[nodiscard]] AnnualInputs Inputs() const;
  [[nodiscard]] const AnnualOutcome& Outcome() const;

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
    QString season;  // "lato", "zima" or "cały rok", as messages name it
  };
  // One investment input: its edit, the field it sets and the caption messages name it by.
  struct InvestmentRow {
    QLineEdit* edit = nullptr;
    int field = 0;  // AnnualField
    QString caption;
  };

  void BuildSeasonRows();
  void FixResultWidths();
  void SetTabOrder();
  void AddSeasonRow(QGridLayout* grid, int block, int slot, const QString& prefix,
                    const QString& season);
  void ConnectControls();
  void DocumentChanged(const CaseChanges& changes);
  void ShowSeasonRow(const SeasonRow& row);
  void SeasonEdited(const SeasonRow& row, const QString& text);
  void InvestmentEdited(const InvestmentRow& row, const QString& text);
  void ShowInvestment();
  void SaveDefaults();
  void SaveChart();
  void ShowYear();
  void ShowOutcome(const AnnualFigures& figures);
  void ShowProblem(const QString& problem);
  void ShowSensitivity(const SensitivityTable& table);
  void ShowChart(const AnnualFigures* figures, const QString& problem = QString());
  [[nodiscard]] QString InputProblem() const;
  [[nodiscard]] QString MoneyUnit() const;
  [[nodiscard]] QString Money(double value) const;

  std::unique_ptr<::Ui::YearForm> ui;
  CaseDocument& Document;
  QList<SeasonRow> Rows;
  QList<InvestmentRow> Investment;
  // Texts typed into the investment edits that do not read as numbers: the dialog asks to mend
  // them, and the document keeps the last value that did.
  QList<int> UnreadInvestment;  // indices into Investment
  QString YearsProblem;         // a lifetime typed outside its range
  TCashFlowChart* Chart = nullptr;
  TClimatePanel* Climate = nullptr;
};

}  // namespace zarvik
