// The dialog "Powietrze wilgotne": two air states, their properties, the frost check, the chart.
#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "AirInputs.h"
#include "AirUnits.h"
#include "FrostCheck.h"
#include "SupplyAir.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace Ui {
class TAirForm;
}

namespace zarvik {

class DecimalKeyFilter;
class MollierChart;
class CaseDocument;

// Every keystroke recomputes both states, the supply air after the exchanger (n t of the main
// window) with its condensation check, the frost verdict and the chart in the main window's unit
// standard. "Wstaw" types what the main window's mode reads (InsertedValues) and closes; "Anuluj"
// (and Escape, and the close button) closes and puts the inputs back as they were at opening.
class TAirForm : public QDialog {
  Q_OBJECT
 public:
  // A view of the moist-air inputs of `document`; `window` is its parent.
  TAirForm(QWidget& window, CaseDocument& document);
  ~TAirForm() override;
  TAirForm(const TAirForm&) = delete;
  TAirForm& operator=(const TAirForm&) = delete;
  TAirForm(TAirForm&&) = delete;
  TAirForm& operator=(TAirForm&&) = delete;

  // Shows the dialog with the kept inputs; the first time, the temperatures come from T zew and
  // T wew of the main window. An open dialog is only raised.
  void OpenWithKeptInputs();

  [[nodiscard]] MollierChart& Chart() const;

  // One value "Wstaw" types into the main window: the slot and the value in its base unit.
  struct InsertedValue {
    int slot = 0;
    double base = 0.0;
  };
  // What "Wstaw" types, in this order: T zew and T wew; in cold recovery also i zew and i naw;
  // g from the outdoor air's density when the box is ticked. Empty while a state is not valid.
  [[nodiscard]] std::vector<InsertedValue> InsertedValues() const;
  // Writes the chart as PNG, or as SVG when `path` ends in ".svg"; false with a Polish `error`.
  bool SaveChartTo(const QString& path, QString* error) const;

  void reject() override;

 private:
  enum Side { kOutdoor = 0, kExhaust = 1 };
  struct SideControls {
    QLineEdit* temperature = nullptr;
    QLabel* temperatureUnit = nullptr;
    QComboBox* kind = nullptr;
    QLineEdit* humidity = nullptr;
    QLabel* humidityUnit = nullptr;
    std::array<QLabel*, 6> properties{};  // φ, x, i, t r, t m, ρ
    QLabel* error = nullptr;
  };

  // The edits of the dialog, in the order of `unread_`.
  enum class Field {
    Altitude,
    Pressure,
    OutdoorTemperature,
    OutdoorHumidity,
    ExhaustTemperature,
    ExhaustHumidity
  };

  // The document's inputs in the edits; `rewrite` writes every figure anew (the dialog opens).
  void ShowInputs(bool rewrite = false);
  void ShowEdit(QLineEdit& edit, Field field, AirQuantity quantity, double base,
                bool rewrite) const;
  void FieldEdited(Field field, const QString& text);
  void SiteModeChosen(bool byAltitude);
  void KindPicked(Side side, int item);
  void Recompute();
  void ShowSide(Side side);
  void ShowSupply();
  void ShowFrost();
  void ShowSeasonNote();
  void ShowInsertCaption();
  void ShowChart();
  void Insert();
  void CopyChart();
  void SaveChart();
  void CaseReplaced();
  void ShownCaseChanged();
  // The inputs the document keeps for the tool.
  [[nodiscard]] AirInputs Inputs() const;
  [[nodiscard]] AirStateInput StateInputOf(Side side) const;
  [[nodiscard]] QString HumidityUnit(HumidityKind kind) const;

  std::unique_ptr<::Ui::TAirForm> ui;
  CaseDocument& document_;
  DecimalKeyFilter* keyFilter_ = nullptr;
  std::array<SideControls, 2> sides_;

  AirInputs atOpening_;  // put back by "Anuluj"
  // Edits whose text is no number: the dialog names them, the document keeps the figure before.
  std::array<bool, 6> unread_{};
  bool insertDensity_ = false;  // "Wstaw" writes the outdoor density into g too
  bool ip_ = false;
  std::optional<double> pressure_;
  QString siteError_;
  std::array<std::optional<AirProperties>, 2> air_;
  std::array<QString, 2> airErrors_;
  std::optional<FrostVerdict> frost_;  // heat recovery with both states valid only
  std::optional<SupplyAir> supply_;    // both states valid and n t usable
  // The mode of the main window when the states were last typed here; unknown for states set
  // from elsewhere (a case file). The states serve both seasons, and the dialog says so when the
  // main window has since switched to the other one.
  struct Entered {
    bool cold = false;
    AirInputs inputs;  // the states as they were typed
  };
  std::optional<Entered> entered_;
  std::optional<Entered> enteredAtOpening_;
};

}  // namespace zarvik
