// The dialog "Powietrze wilgotne": the controls come from uAirForm.ui, the behaviour lives here.
#include "uAirForm.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QSignalBlocker>
#include <vector>

#include "Accessibility.h"
#include "AirUnits.h"
#include "CaseDocument.h"
#include "Catalog.h"
#include "ChartColours.h"
#include "ChartExport.h"
#include "DecimalKeyFilter.h"
#include "InputGuards.h"
#include "MollierChart.h"
#include "NumberText.h"
#include "PlainMessage.h"
#include "QtText.h"
#include "SettingsStore.h"
#include "uMetricUnits.h"
#include "ui_uAirForm.h"

namespace zarvik {

namespace {

// The figure of the slot in the season the main window shows, in its base unit.
double ShownBase(const CaseDocument& document, int slot) { return document.ShownInput(slot).value; }

// The chart as exported: logical size and pixel ratio of the PNG.
constexpr QSize kExportSize(800, 800);
constexpr qreal kPngPixelRatio = 2.0;

const QColor kFrostColour(200, 0, 0);
const QColor kCondensationColour(190, 100, 0);
const QColor kDryColour(0, 120, 0);
const QColor kNeutralColour(90, 90, 90);

const QString kTitle = QStringLiteral("Powietrze wilgotne");

QString Unit(AirQuantity quantity, bool ip) { return ToQString(DisplayUnitName(quantity, ip)); }

// A figure of `quantity` given in its base unit, shown in the standard's unit with its name.
QString Shown(AirQuantity quantity, double base, bool ip) {
  return QStringLiteral("%1 %2").arg(
      ShownFixed(ToDisplayUnit(quantity, base, ip), DisplayDecimals(quantity, ip)),
      Unit(quantity, ip));
}

// The text an edit gets for a figure given in its base unit.
QString EditText(AirQuantity quantity, double base, bool ip) {
  return ShownFixed(ToDisplayUnit(quantity, base, ip), DisplayDecimals(quantity, ip),
                    kInputPrecision);
}

// The number an edit holds, converted to its base unit.
std::optional<double> EditValue(const QLineEdit& edit, AirQuantity quantity, bool ip) {
  const std::optional<double> shown = ShownNumber(edit.text());
  if (!shown) return std::nullopt;
  return FromDisplayUnit(quantity, *shown, ip);
}

void SetTextColour(QLabel& label, const QColor& colour) {
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, colour);
  label.setPalette(palette);
}

}  // namespace

TAirForm::TAirForm(QWidget& window, CaseDocument& document)
    : QDialog(&window), ui(std::make_unique<::Ui::TAirForm>()), document_(document) {
  ui->setupUi(this);
  sides_[kOutdoor] = {ui->edOutdoorT,
                      ui->lblOutdoorTUnit,
                      ui->cbOutdoorKind,
                      ui->edOutdoorHumidity,
                      ui->lblOutdoorHumidityUnit,
                      {ui->lblOutdoorRh, ui->lblOutdoorX, ui->lblOutdoorH, ui->lblOutdoorDew,
                       ui->lblOutdoorWet, ui->lblOutdoorRho},
                      ui->lblOutdoorError};
  sides_[kExhaust] = {ui->edExhaustT,
                      ui->lblExhaustTUnit,
                      ui->cbExhaustKind,
                      ui->edExhaustHumidity,
                      ui->lblExhaustHumidityUnit,
                      {ui->lblExhaustRh, ui->lblExhaustX, ui->lblExhaustH, ui->lblExhaustDew,
                       ui->lblExhaustWet, ui->lblExhaustRho},
                      ui->lblExhaustError};

  keyFilter_ = new DecimalKeyFilter(
      kScreenNumbers, [this](QObject*, QChar& key) { key = DecimalKey(key, keyFilter_->Style()); },
      this);
  for (QLineEdit* edit : {ui->edAltitude, ui->edPressure, ui->edOutdoorT, ui->edOutdoorHumidity,
                          ui->edExhaustT, ui->edExhaustHumidity}) {
    keyFilter_->Watch(edit);
    connect(edit, &QLineEdit::textChanged, this, [this] { ReadInputs(); });
  }
  connect(ui->rbAltitude, &QRadioButton::toggled, this, [this] { ReadInputs(); });
  connect(ui->chkInsertDensity, &QCheckBox::toggled, this, &TAirForm::ShowInsertCaption);
  connect(ui->cbOutdoorKind, &QComboBox::activated, this, [this] { KindPicked(kOutdoor); });
  connect(ui->cbExhaustKind, &QComboBox::activated, this, [this] { KindPicked(kExhaust); });
  connect(ui->btnInsert, &QPushButton::clicked, this, &TAirForm::Insert);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TAirForm::reject);
  connect(ui->btnCopyChart, &QPushButton::clicked, this, &TAirForm::CopyChart);
  connect(ui->btnSaveChart, &QPushButton::clicked, this, &TAirForm::SaveChart);
  connect(&document_, &CaseDocument::changed, this, [this](const CaseChanges& changes) {
    // Inputs the tool holds already are its own change: only other ones are shown anew.
    if (changes.Has(kAirInputsChanged | kCaseReplaced) &&
        (changes.Has(kCaseReplaced) || document_.Value().moistAir != inputs_))
      StateChangedElsewhere();
    if (changes.Has(kShownInputsChanged | kModeChanged | kCaseReplaced)) ShownCaseChanged();
  });
  InstallInputGuards(*this);
}

TAirForm::~TAirForm() = default;

AirInputs TAirForm::KeptInputs() const { return document_.Value().moistAir.value_or(AirInputs{}); }

MollierChart& TAirForm::Chart() const { return *ui->chart; }

void TAirForm::OpenWithKeptInputs() {
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  if (!document_.HasAirInputs()) {
    document_.SetAirInputs(document_.AirInputsToShow());
    enteredCold_ = document_.ColdRecovery();
  }
  inputs_ = KeptInputs();
  atOpening_ = inputs_;
  enteredColdAtOpening_ = enteredCold_;
  ShowInputs();
  show();
  raise();
  activateWindow();
  ui->edOutdoorT->setFocus();
}

AirStateInput& TAirForm::StateInputOf(Side side) {
  return side == kOutdoor ? inputs_.outdoor : inputs_.exhaust;
}

QString TAirForm::HumidityUnit(HumidityKind kind) const {
  return Unit(QuantityOfHumidity(kind), ip_);
}

void TAirForm::ShowInputs() {
  ip_ = (document_.Standard() == UnitStandard::IP);
  {
    std::vector<QSignalBlocker> blockers;
    for (QObject* control : std::initializer_list<QObject*>{
             ui->edAltitude, ui->edPressure, ui->rbAltitude, ui->rbPressure, ui->edOutdoorT,
             ui->edOutdoorHumidity, ui->cbOutdoorKind, ui->edExhaustT, ui->edExhaustHumidity,
             ui->cbExhaustKind}) {
      blockers.emplace_back(control);
    }
    ui->rbAltitude->setChecked(inputs_.site.byAltitude);
    ui->rbPressure->setChecked(!inputs_.site.byAltitude);
    ui->edAltitude->setText(EditText(AirQuantity::Altitude, inputs_.site.altitude, ip_));
    ui->edPressure->setText(EditText(AirQuantity::Pressure, inputs_.site.pressure, ip_));
    ui->lblAltitudeUnit->setText(Unit(AirQuantity::Altitude, ip_));
    ui->lblPressureUnit->setText(Unit(AirQuantity::Pressure, ip_));
    for (const Side side : {kOutdoor, kExhaust}) {
      const AirStateInput& stateInput = StateInputOf(side);
      SideControls& controls = sides_.at(side);
      controls.temperature->setText(EditText(AirQuantity::Temperature, stateInput.dryBulb, ip_));
      controls.temperatureUnit->setText(Unit(AirQuantity::Temperature, ip_));
      controls.kind->setCurrentIndex(static_cast<int>(stateInput.kind));
      controls.humidity->setText(
          EditText(QuantityOfHumidity(stateInput.kind), stateInput.humidity, ip_));
      controls.humidityUnit->setText(HumidityUnit(stateInput.kind));
    }
  }
  ui->edAltitude->setEnabled(inputs_.site.byAltitude);
  ui->edPressure->setReadOnly(inputs_.site.byAltitude);
  ui->lblIpNote->setVisible(ip_);
  textErrors_ = {};
  siteTextError_.clear();
  Recompute();
}

void TAirForm::ReadInputs(std::optional<Side> exactHumidity) {
  textErrors_ = {};
  siteTextError_.clear();
  SiteInput& site = inputs_.site;
  site.byAltitude = ui->rbAltitude->isChecked();
  ui->edAltitude->setEnabled(site.byAltitude);
  ui->edPressure->setReadOnly(site.byAltitude);
  if (const auto altitude = EditValue(*ui->edAltitude, AirQuantity::Altitude, ip_)) {
    site.altitude = *altitude;
  } else if (site.byAltitude) {
    siteTextError_ = QStringLiteral("Wysokość n.p.m. nie jest liczbą.");
  }
  // In the altitude mode the pressure edit shows the computed pressure, which is no input; the
  // typed pressure starts from it when the mode changes.
  if (!site.byAltitude) {
    if (const auto pressure = EditValue(*ui->edPressure, AirQuantity::Pressure, ip_)) {
      site.pressure = *pressure;
    } else {
      siteTextError_ = QStringLiteral("Ciśnienie barometryczne nie jest liczbą.");
    }
  }
  for (const Side side : {kOutdoor, kExhaust}) {
    AirStateInput& stateInput = StateInputOf(side);
    const SideControls& controls = sides_.at(side);
    if (const auto t = EditValue(*controls.temperature, AirQuantity::Temperature, ip_)) {
      stateInput.dryBulb = *t;
    } else {
      textErrors_.at(side) = QStringLiteral("Temperatura t nie jest liczbą.");
    }
    if (side == exactHumidity) {
      // Just written from the exact figure, which stays.
    } else if (const auto humidity =
                   EditValue(*controls.humidity, QuantityOfHumidity(stateInput.kind), ip_)) {
      stateInput.humidity = *humidity;
    } else if (textErrors_.at(side).isEmpty()) {
      textErrors_.at(side) = QStringLiteral("Wartość wilgotności nie jest liczbą.");
    }
  }
  document_.SetAirInputs(inputs_);
  enteredCold_ = document_.ColdRecovery();
  Recompute();
}

void TAirForm::KindPicked(Side side) {
  SideControls& controls = sides_.at(side);
  const auto kind = static_cast<HumidityKind>(controls.kind->currentIndex());
  AirStateInput& stateInput = StateInputOf(side);
  if (kind == stateInput.kind) return;
  // The same air described the new way, when the old way described real air; an edit that holds
  // no number stands for the last figure it held.
  std::optional<AirProperties> air = air_.at(side);
  if (!air && pressure_) air = ComputeAir(stateInput, *pressure_).properties;
  if (air) {
    switch (kind) {
      case HumidityKind::RelativeHumidity: stateInput.humidity = air->relativeHumidity; break;
      case HumidityKind::WetBulb: stateInput.humidity = air->wetBulb.value_or(air->dryBulb); break;
      case HumidityKind::DewPoint:
        stateInput.humidity = air->dewPoint.value_or(kMinSaturationTemperature);
        break;
      case HumidityKind::HumidityRatio:
      default: stateInput.humidity = air->humidityRatio * 1000.0; break;
    }
  }
  stateInput.kind = kind;
  {
    const QSignalBlocker blocker(controls.humidity);
    controls.humidity->setText(EditText(QuantityOfHumidity(kind), stateInput.humidity, ip_));
  }
  controls.humidityUnit->setText(HumidityUnit(kind));
  // The exact figure is kept, so that going on to a third item does not add up rounding.
  ReadInputs(side);
}

void TAirForm::Recompute() {
  pressure_.reset();
  siteError_ = siteTextError_;
  if (siteError_.isEmpty()) {
    const PressureOutcome site = SitePressure(inputs_.site);
    if (site.pressure) {
      pressure_ = site.pressure;
    } else {
      siteError_ = QString::fromStdString(site.error);
    }
  }
  if (pressure_) {
    ui->lblSitePressure->setText(
        QStringLiteral("p = %1").arg(Shown(AirQuantity::Pressure, *pressure_, ip_)));
    SetTextColour(*ui->lblSitePressure, Qt::black);
    if (inputs_.site.byAltitude) {
      const QSignalBlocker blocker(ui->edPressure);
      ui->edPressure->setText(EditText(AirQuantity::Pressure, *pressure_, ip_));
    }
  } else {
    ui->lblSitePressure->setText(siteError_);
    SetTextColour(*ui->lblSitePressure, kFrostColour);
  }
  for (const Side side : {kOutdoor, kExhaust}) {
    air_.at(side).reset();
    airErrors_.at(side) = textErrors_.at(side);
    if (airErrors_.at(side).isEmpty() && pressure_) {
      const AirOutcome outcome = ComputeAir(StateInputOf(side), *pressure_);
      air_.at(side) = outcome.properties;
      airErrors_.at(side) = QString::fromStdString(outcome.error);
    }
    ShowSide(side);
  }
  ShowSupply();
  ShowFrost();
  ShowChart();
  ShowSeasonNote();
  ShowInsertCaption();
  ui->btnInsert->setEnabled(air_[kOutdoor].has_value() && air_[kExhaust].has_value());
}

void TAirForm::ShowSupply() {
  supply_.reset();
  QString verdict;
  QString detail;
  QColor colour = kNeutralColour;
  const double efficiency = ShownBase(document_, kNtSlot);
  if (!air_[kOutdoor] || !air_[kExhaust]) {
    verdict = QStringLiteral("Popraw dane obu stanów powietrza, aby ocenić nawiew.");
  } else if (const SupplyAirOutcome outcome =
                 SupplyAfterRecovery(*air_[kOutdoor], air_[kExhaust]->dryBulb, efficiency);
             !outcome.supply) {
    verdict = QString::fromStdString(outcome.error);
  } else {
    supply_ = outcome.supply;
    const SupplyAir& supply = *outcome.supply;
    const AirProperties& outdoor = *air_[kOutdoor];
    if (supply.saturated) {
      colour = kFrostColour;
      verdict = QStringLiteral(
          "Kondensacja w nawiewie: powietrze ochładza się do nasycenia, potrzebny odpływ "
          "skroplin.");
    } else {
      colour = kDryColour;
      verdict = QStringLiteral("Nawiew bez kondensacji.");
    }
    detail = QStringLiteral("Nawiew: t = %1, φ = %2, x = %3 przy n t = %4 %.")
                 .arg(Shown(AirQuantity::Temperature, supply.dryBulb, ip_),
                      Shown(AirQuantity::Humidity, supply.relativeHumidity, ip_),
                      Shown(AirQuantity::HumidityRatio, supply.humidityRatio * 1000.0, ip_),
                      ShownFixed(efficiency, 1));
    if (supply.saturated) {
      detail += QStringLiteral(" Punkt rosy powietrza zewnętrznego %1, wykrapla się %2.")
                    .arg(outdoor.dewPoint ? Shown(AirQuantity::Temperature, *outdoor.dewPoint, ip_)
                                          : QStringLiteral("brak"),
                         Shown(AirQuantity::HumidityRatio, supply.condensate * 1000.0, ip_));
    }
  }
  const QString previous = ui->lblSupplyVerdict->text();
  ui->lblSupplyVerdict->setText(verdict);
  SetTextColour(*ui->lblSupplyVerdict, colour);
  ui->lblSupplyDetail->setText(detail);
  if (previous != verdict) AnnounceTextChange(*ui->lblSupplyVerdict, previous);
}

void TAirForm::ShowSeasonNote() {
  const bool cold = document_.ColdRecovery();
  const bool other = enteredCold_.has_value() && *enteredCold_ != cold;
  ui->lblSeasonNote->setVisible(other);
  if (!other) {
    ui->lblSeasonNote->clear();
    return;
  }
  ui->lblSeasonNote->setText(
      cold ? QStringLiteral("Stany powietrza są wspólne dla obu sezonów: wpisano je przy odzysku "
                            "ciepła (zima), a okno główne liczy teraz odzysk chłodu (lato). "
                            "Popraw je, jeśli mają opisywać lato.")
           : QStringLiteral("Stany powietrza są wspólne dla obu sezonów: wpisano je przy odzysku "
                            "chłodu (lato), a okno główne liczy teraz odzysk ciepła (zima). "
                            "Popraw je, jeśli mają opisywać zimę."));
}

void TAirForm::ShowInsertCaption() {
  QStringList names;
  for (const int slot : {kTZewSlot, kTWewSlot}) names << ToQString(Slot(slot).caption);
  if (document_.ColdRecovery()) {
    for (const int slot : {kIZewSlot, kINawSlot}) names << ToQString(Slot(slot).caption);
  }
  if (ui->chkInsertDensity->isChecked()) names << ToQString(Slot(kGSlot).caption);
  ui->btnInsert->setText(QStringLiteral("&Wstaw %1").arg(names.join(QStringLiteral(", "))));
}

void TAirForm::ShowSide(Side side) {
  const SideControls& controls = sides_.at(side);
  const std::optional<AirProperties>& air = air_.at(side);
  controls.error->setText(airErrors_.at(side));
  if (!air) {
    for (QLabel* label : controls.properties) label->clear();
    return;
  }
  const auto temperature = [this](const std::optional<double>& t, const QString& absent) {
    return t ? Shown(AirQuantity::Temperature, *t, ip_) : absent;
  };
  const std::array<QString, 6> texts{
      Shown(AirQuantity::Humidity, air->relativeHumidity, ip_),
      Shown(AirQuantity::HumidityRatio, air->humidityRatio * 1000.0, ip_),
      Shown(AirQuantity::Enthalpy, air->enthalpy, ip_),
      temperature(air->dewPoint, ToQString(kNoDewPointText)),
      temperature(air->wetBulb, ToQString(kNoWetBulbText)),
      Shown(AirQuantity::Density, air->density, ip_),
  };
  for (std::size_t i = 0; i < texts.size(); ++i) controls.properties.at(i)->setText(texts.at(i));
}

void TAirForm::ShowFrost() {
  QString verdict;
  QString detail;
  QColor colour = kNeutralColour;
  frost_.reset();
  const auto temperature = [this](double t) { return Shown(AirQuantity::Temperature, t, ip_); };
  if (document_.ColdRecovery()) {
    verdict = QStringLiteral(
        "Szronienie sprawdza się przy odzysku ciepła; okno główne liczy teraz odzysk chłodu.");
  } else if (!air_[kOutdoor] || !air_[kExhaust]) {
    verdict = QStringLiteral("Popraw dane obu stanów powietrza, aby ocenić szronienie.");
  } else {
    const AirProperties& exhaust = *air_[kExhaust];
    const double efficiency = ShownBase(document_, kNtSlot);
    const FrostOutcome outcome =
        CheckFrost(exhaust.dryBulb, exhaust.dewPoint, efficiency, air_[kOutdoor]->dryBulb);
    if (!outcome.verdict) {
      verdict = QString::fromStdString(outcome.error);
    } else {
      frost_ = outcome.verdict;
      const FrostVerdict& frost = *outcome.verdict;
      if (frost.frostRisk) {
        colour = kFrostColour;
        verdict = QStringLiteral(
            "Ryzyko szronienia: powietrze wywiewane ochładza się w wymienniku poniżej punktu "
            "rosy i poniżej 0 °C.");
      } else if (frost.condensation) {
        colour = kCondensationColour;
        verdict = QStringLiteral(
            "Kondensacja bez szronienia: powietrze wywiewane ochładza się poniżej punktu rosy, "
            "ale nie poniżej 0 °C.");
      } else {
        colour = kDryColour;
        verdict = QStringLiteral("Bez kondensacji i szronienia.");
      }
      detail = QStringLiteral("Wywiew za wymiennikiem: t_l = %1 przy n t = %2 %.")
                   .arg(temperature(frost.leavingTemperature), ShownFixed(efficiency, 1));
      if (exhaust.dewPoint) {
        detail += QStringLiteral(" Punkt rosy wywiewu: %1.").arg(temperature(*exhaust.dewPoint));
      }
      if (frost.frostOnsetOutdoor) {
        detail +=
            QStringLiteral(" Szronienie zaczyna się przy temperaturze zewnętrznej poniżej %1.")
                .arg(temperature(*frost.frostOnsetOutdoor));
      } else if (!exhaust.dewPoint) {
        detail += QStringLiteral(" Powietrze wywiewane jest suche: szronienie nie grozi.");
      } else if (efficiency <= 0.0) {
        detail += QStringLiteral(" Wymiennik nie odzyskuje ciepła.");
      } else {
        detail += QStringLiteral(" Do temperatury zewnętrznej %1 szronienie nie grozi.")
                      .arg(temperature(kMinDryBulb));
      }
    }
  }
  const QString previous = ui->lblFrostVerdict->text();
  ui->lblFrostVerdict->setText(verdict);
  SetTextColour(*ui->lblFrostVerdict, colour);
  ui->lblFrostDetail->setText(detail);
  ui->lblFrostDetail->setHidden(detail.isEmpty());
  ui->lblFrostNote->setHidden(document_.ColdRecovery());
  if (previous != verdict) AnnounceTextChange(*ui->lblFrostVerdict, previous);
}

void TAirForm::ShowChart() {
  QList<MollierChart::Marker> markers;
  QList<QPair<int, int>> joins;
  if (const auto& outdoor = air_[kOutdoor]) {
    markers.append(
        {QStringLiteral("zewnętrzne"), outdoor->humidityRatio, outdoor->dryBulb, kOutdoorColour});
    // The supply air after the exchanger, from the dialog's own states and n t.
    if (supply_) {
      markers.append({QStringLiteral("nawiew po odzysku"), supply_->humidityRatio, supply_->dryBulb,
                      kSupplyColour});
      joins.append({0, 1});
    }
  }
  if (const auto& exhaust = air_[kExhaust]) {
    markers.append(
        {QStringLiteral("wywiewane"), exhaust->humidityRatio, exhaust->dryBulb, kExhaustColour});
  }
  ui->chart->SetContent(pressure_.value_or(kStandardPressure), ip_, markers, joins);
}

std::vector<TAirForm::InsertedValue> TAirForm::InsertedValues() const {
  if (!air_[kOutdoor] || !air_[kExhaust]) return {};
  const AirProperties& outdoor = *air_[kOutdoor];
  const AirProperties& exhaust = *air_[kExhaust];
  std::vector<InsertedValue> values{{kTZewSlot, outdoor.dryBulb}, {kTWewSlot, exhaust.dryBulb}};
  if (document_.ColdRecovery()) {
    values.push_back({kIZewSlot, outdoor.enthalpy});
    values.push_back({kINawSlot, exhaust.enthalpy});
  }
  if (ui->chkInsertDensity->isChecked()) values.push_back({kGSlot, outdoor.density});
  return values;
}

void TAirForm::Insert() {
  const std::vector<InsertedValue> values = InsertedValues();
  if (values.empty()) return;
  // Each value as typed in the unit its edit shows, with the window's decimals; one change of
  // the case, which the main window shows.
  CaseSeason season = *document_.Season(document_.ColdRecovery());
  for (const InsertedValue& value : values) {
    const int slot = value.slot;
    CaseInput& input = season.inputs.at(static_cast<std::size_t>(slot));
    input = TypedInput(slot, input.unit, value.base,
                       document_.CurrentSettings().Precisions.at(static_cast<std::size_t>(slot)));
  }
  document_.InsertShownSeason(season, QStringLiteral("Wstaw"));
  atOpening_ = inputs_;
  enteredColdAtOpening_ = enteredCold_;
  accept();
}

void TAirForm::reject() {
  inputs_ = atOpening_;
  enteredCold_ = enteredColdAtOpening_;
  document_.SetAirInputs(atOpening_);
  QDialog::reject();
}

void TAirForm::StateChangedElsewhere() {
  inputs_ = KeptInputs();
  atOpening_ = inputs_;
  enteredCold_.reset();
  enteredColdAtOpening_.reset();
  if (isVisible()) ShowInputs();
}

void TAirForm::ShownCaseChanged() {
  if (!isVisible()) return;
  if (ip_ != (document_.Standard() == UnitStandard::IP)) {
    ShowInputs();
  } else {
    ShowSupply();
    ShowFrost();
    ShowChart();
    ShowSeasonNote();
    ShowInsertCaption();
  }
}

void TAirForm::CopyChart() {
  QGuiApplication::clipboard()->setImage(
      ui->chart->Render(ui->chart->size(), ui->chart->devicePixelRatioF()));
}

bool TAirForm::SaveChartTo(const QString& path, QString* error) const {
  const MollierChart* chart = ui->chart;
  return SaveChartFile(
      path, kExportSize, kPngPixelRatio, QStringLiteral("Wykres i-x"),
      [chart](QPainter& painter) {
        chart->Draw(painter, QRectF(QPointF(0, 0), QSizeF(kExportSize)));
      },
      error);
}

void TAirForm::SaveChart() {
  const QString path =
      AskChartFileName(this, QStringLiteral("Zapisz wykres i-x"), QStringLiteral("wykres-ix.png"));
  if (path.isEmpty()) return;
  QString error;
  if (!SaveChartTo(path, &error)) ShowPlainWarning(this, kTitle, error);
}

}  // namespace zarvik
