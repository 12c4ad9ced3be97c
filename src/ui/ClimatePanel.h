// The climate-year panel of the annual dialog: the choice of method, the weather source, the
// schedule, the set point, frost protection, the exhaust air's humidity and the moisture
// efficiency; the year's figures beside the design method's, and its two charts.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "Annual.h"
#include "ClimateYear.h"

class QBoxLayout;
class QLineEdit;

namespace Ui {
class ClimatePanel;
}

namespace zarvik {

class CaseDocument;
class ClimateChartView;
class ClimateToolState;

// A view of the climate year's inputs of the case document, kept through `state`; a case opened
// later, or another view's change, shows at once.
class TClimatePanel : public QWidget {
  Q_OBJECT
 public:
  TClimatePanel(CaseDocument& document, ClimateToolState& state, QWidget* parent);
  ~TClimatePanel() override;
  TClimatePanel(const TClimatePanel&) = delete;
  TClimatePanel& operator=(const TClimatePanel&) = delete;
  TClimatePanel(TClimatePanel&&) = delete;
  TClimatePanel& operator=(TClimatePanel&&) = delete;

  // Moves whatever `column` holds into a first tab and puts the panel into a second one,
  // "Rok klimatyczny", of a tab widget that takes the column's place.
  void InsertAsTab(QBoxLayout* column);

  // The dialog's seasons (base units) and investment changed: the year is computed again.
  void Follow(const SeasonInputs& cold, const SeasonInputs& heat, const AnnualInputs& annual);
  // The dialog's inputs give no figures: neither does the panel.
  void FollowProblem();

  // What the panel computes from and what it shows (tests read these).
  [[nodiscard]] const ClimateInputs& Inputs() const { return inputs_; }
  [[nodiscard]] const std::optional<ClimateOutcome>& Outcome() const { return outcome_; }

  // Reads a weather file as the user's pick of "Wczytaj plik pogodowy ..." does: a file that is
  // refused is named in a message box and changes nothing.
  void LoadWeatherFile(const QString& path);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillStations();
  void ConnectControls();
  void ShowInputs();
  void SourceChosen(int index);
  void ChooseWeatherFile();
  void MethodChosen();
  void EditChanged();
  void ReloadWeather();
  void KeepInputs();
  void Recompute();
  void ShowProblem(const QString& problem);
  void ShowOutcome();
  [[nodiscard]] QString MoneyUnit() const;

  std::unique_ptr<::Ui::ClimatePanel> ui;
  CaseDocument& Document;
  ClimateToolState& State;
  int Listener = 0;
  ClimateInputs inputs_;
  std::optional<ClimateOutcome> outcome_;
  // The weather year of the current source, with its message when there is none.
  std::shared_ptr<const WeatherYear> weather_;
  QString weatherError_;
  QString weatherNotice_;
  // The dialog's last inputs; none while the dialog shows a problem.
  std::optional<SeasonInputs> cold_;
  std::optional<SeasonInputs> heat_;
  AnnualInputs annual_;
  QString editProblem_;
  bool writing_ = false;  // the panel writes its own controls: their changes are not the user's
  ClimateChartView* monthly_ = nullptr;
  ClimateChartView* duration_ = nullptr;
};

}  // namespace zarvik
