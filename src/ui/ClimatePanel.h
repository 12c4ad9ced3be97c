// The climate-year panel of the annual dialog: the choice of method, the weather source, the
// schedule, the set point, frost protection, the exhaust air's humidity and the moisture
// efficiency; the year's figures beside the design method's, and its two charts.
#pragma once

#include <QList>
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

  // Shows the document's year; `dialogProblem` is the dialog's own (an edit that does not read as
  // a number), in whose presence there is no year to show.
  void ShowYear(const QString& dialogProblem);

  // What the panel computes from and what it shows (tests read these).
  [[nodiscard]] ClimateInputs Inputs() const;
  [[nodiscard]] const std::optional<ClimateOutcome>& Outcome() const;

  // Reads a weather file as the user's pick of "Wczytaj plik pogodowy ..." does: a file that is
  // refused is named in a message box and changes nothing.
  void LoadWeatherFile(const QString& path);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // An edit of the panel: its number's field, and the name messages give it.
  enum class Field {
    Hours,
    Setpoint,
    ExhaustRh,
    Moisture,
    HeatingLimit,
    WinterRh,
    HumidifierPrice,
    SummerRh,
    HeatPrice
  };

  void FillStations();
  void ConnectControls();
  void ShowInputs();
  void SourceChosen(int index);
  void ChooseWeatherFile();
  void MethodChosen(bool climate);
  void Edited(Field field, const QString& text);
  void Keep(const ClimateInputs& inputs, const QString& what = QString());
  void ShowProblem(const QString& problem);
  void ShowOutcome(const ClimateOutcome& outcome);
  void ShowWeatherFigures(const WeatherSource* weather);
  [[nodiscard]] QString MoneyUnit() const;

  std::unique_ptr<::Ui::ClimatePanel> ui;
  CaseDocument& Document;
  ClimateToolState& State;
  // Edits whose text does not read as a value: the panel asks to mend them, the document keeps
  // the last value that did.
  QList<Field> unread_;
  QString dialogProblem_;
  // The weather year's figures as last shown, computed again only for another year.
  std::shared_ptr<const WeatherYear> figuresOf_;
  QString figuresText_;
  ClimateChartView* monthly_ = nullptr;
  ClimateChartView* duration_ = nullptr;
};

}  // namespace zarvik
