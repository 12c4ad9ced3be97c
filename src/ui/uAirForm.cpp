// The dialog "Powietrze wilgotne": the controls come from uAirForm.ui, the behaviour lives here.
#include "uAirForm.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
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

// Also used for condensation in the supply air and for the text of a site error, so a new value
// here changes more than the frost verdict.
const QColor kFrostColour(200, 0, 0);
const QColor kCondensationColour(190, 100, 0);
const QColor kDryColour(0, 120, 0);
// ShowSupply and ShowFrost start from this colour, so it stays on a verdict that only says why
// nothing could be judged.
const QColor kNeutralColour(90, 90, 90);

const QString kTitle = QStringLiteral("Powietrze wilgotne");

QString Unit(AirQuantity quantity, bool ip) { return ToQString(DisplayUnitName(quantity, ip)); }

// A figure of `quantity` given in its base unit, shown in the standard's unit with its name.
QString Shown(AirQuantity quantity, double base, bool ip) {
  // Both texts go into one arg call, which fills the places in a single pass; with chained calls a
  // percent sign in the first text could be taken for a place.
  return QStringLiteral("%1 %2").arg(
      ShownFixed(ToDisplayUnit(quantity, base, ip), DisplayDecimals(quantity, ip)),
      Unit(quantity, ip));
}

// The text an edit gets for a figure given in its base unit.
QString EditText(AirQuantity quantity, double base, bool ip) {
  // ShowEdit and FieldEdited compare an edit's text with this one to tell a figure merely shown
  // from a figure typed, so both must keep using the same format.
  return ShownFixed(ToDisplayUnit(quantity, base, ip), DisplayDecimals(quantity, ip),
                    kInputPrecision);
}

// The number an edit holds, converted to its base unit.
std::optional<double> EditValue(const QLineEdit& edit, AirQuantity quantity, bool ip) {
  // The text carries no unit: `ip` has to be the standard the reader means, and the same text
  // gives another base figure under the other standard.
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

// The dialog keeps a reference to the document, which must outlive it; `window` is the Qt parent
// and deletes the dialog with itself.
TAirForm::TAirForm(QWidget& window, CaseDocument& document)
    : QDialog(&window), ui(std::make_unique<::Ui::TAirForm>()), document_(document) {
  // Creates the widgets, so it comes before everything below that stores or connects them.
  ui->setupUi(this);
  // The pointers are borrowed; Qt's parent-child tree owns the widgets. The six property labels
  // must stand in the order of `texts` in ShowSide, which fills them by index.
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

  // The lambda reads `keyFilter_` when a key arrives, not now, so it may name the member that this
  // very statement sets. The filter is a child of the dialog and is deleted with it.
  keyFilter_ = new DecimalKeyFilter(
      kScreenNumbers, [this](QObject*, QChar& key) { key = DecimalKey(key, keyFilter_->Style()); },
      this);
  const std::pair<QLineEdit*, Field> edits[] = {
      {ui->edAltitude, Field::Altitude},           {ui->edPressure, Field::Pressure},
      {ui->edOutdoorT, Field::OutdoorTemperature}, {ui->edOutdoorHumidity, Field::OutdoorHumidity},
      {ui->edExhaustT, Field::ExhaustTemperature}, {ui->edExhaustHumidity, Field::ExhaustHumidity}};
  for (const auto& [edit, field] : edits) {
    keyFilter_->Watch(edit);
    // textChanged also fires when the code calls setText, so FieldEdited runs for figures written
    // by ShowEdit too and has to recognise them. `field` is captured by an initialiser because
    // C++17 does not let a lambda capture a structured binding by name.
    connect(edit, &QLineEdit::textChanged, this,
            [this, field = field](const QString& text) { FieldEdited(field, text); });
  }
  connect(ui->rbAltitude, &QRadioButton::toggled, this, &TAirForm::SiteModeChosen);
  // Set before the connection, so the first state of the box does not run the handler.
  ui->chkInsertDensity->setChecked(insertDensity_);
  connect(ui->chkInsertDensity, &QCheckBox::toggled, this, [this](bool checked) {
    insertDensity_ = checked;
    ShowInsertCaption();
  });
  // `activated` comes only from the user's choice; setCurrentIndex in ShowInputs does not emit it
  // and so cannot convert the humidity a second time.
  connect(ui->cbOutdoorKind, &QComboBox::activated, this,
          [this](int item) { KindPicked(kOutdoor, item); });
  connect(ui->cbExhaustKind, &QComboBox::activated, this,
          [this](int item) { KindPicked(kExhaust, item); });
  connect(ui->btnInsert, &QPushButton::clicked, this, &TAirForm::Insert);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TAirForm::reject);
  connect(ui->btnCopyChart, &QPushButton::clicked, this, &TAirForm::CopyChart);
  connect(ui->btnSaveChart, &QPushButton::clicked, this, &TAirForm::SaveChart);
  // CaseReplaced goes first: it clears `unread_`, and a flag left over from the old case would
  // make ShowEdit keep the old text. ShowInputs runs here without `rewrite`, so a text still being
  // typed stays as it is when it reads as the figure held.
  connect(&document_, &CaseDocument::changed, this, [this](const CaseChanges& changes) {
    if (changes.Has(kCaseReplaced)) CaseReplaced();
    if (changes.Has(kAirInputsChanged) && isVisible()) ShowInputs();
    if (changes.Has(kShownInputsChanged | kModeChanged | kCaseReplaced)) ShownCaseChanged();
  });
  InstallInputGuards(*this);
}

// Defaulted here and not in the header, because deleting `ui` needs the complete Ui::TAirForm,
// which the header only declares.
TAirForm::~TAirForm() = default;

MollierChart& TAirForm::Chart() const { return *ui->chart; }

void TAirForm::OpenWithKeptInputs() {
  // An open dialog keeps its `atOpening_`, so "Anuluj" still goes back to the first opening and
  // not to this call.
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  // Storing the proposed inputs makes them the dialog's own figures from now on. They count as
  // entered in the present mode, as if typed.
  if (!document_.HasAirInputs()) {
    document_.SetAirInputs(document_.AirInputsToShow());
    entered_ = Entered{document_.ColdRecovery(), Inputs()};
  }
  // Taken after the first fill above, so cancelling the first opening goes back to the proposed
  // figures.
  atOpening_ = Inputs();
  unread_ = {};
  enteredAtOpening_ = entered_;
  // With `rewrite` every text is written from its held figure, which also removes a text that was
  // no number when the dialog last closed.
  ShowInputs(true);
  show();
  raise();
  activateWindow();
  ui->edOutdoorT->setFocus();
}

AirInputs TAirForm::Inputs() const { return document_.AirInputsToShow(); }

AirStateInput TAirForm::StateInputOf(Side side) const {
  const AirInputs inputs = Inputs();
  return side == kOutdoor ? inputs.outdoor : inputs.exhaust;
}

QString TAirForm::HumidityUnit(HumidityKind kind) const {
  return Unit(QuantityOfHumidity(kind), ip_);
}

// An edit keeps its text while that reads as the figure held, as typed or as written from an
// exact figure; otherwise it shows the figure.
void TAirForm::ShowEdit(QLineEdit& edit, Field field, AirQuantity quantity, double base,
                        bool rewrite) const {
  const QString text = EditText(quantity, base, ip_);
  // Equal text needs no setText, which would move the cursor.
  if (edit.text() == text) return;
  if (!rewrite) {
    // A text that is no number stays in view with its message until it is mended.
    if (unread_.at(static_cast<std::size_t>(field))) return;
    // Example with one decimal: "21,04" typed holds 21.04, whose text is "21,0"; the typed text
    // reads as the same "21,0" and stays, so the digits do not vanish under the user's hands. The
    // text is read in the present unit, so after a change of standard it normally no longer
    // matches and is rewritten.
    const std::optional<double> typed = EditValue(edit, quantity, ip_);
    if (typed && EditText(quantity, *typed, ip_) == text) return;
  }
  // This calls FieldEdited, which clears the field's unread flag and, as the text equals that of
  // the held figure, stores nothing.
  edit.setText(text);
}

void TAirForm::ShowInputs(bool rewrite) {
  // Must come before any edit is written: setText leads to FieldEdited, which formats the held
  // figure with `ip_`. With the old unit the texts would differ and the converted text would be
  // stored as a new figure.
  ip_ = (document_.Standard() == UnitStandard::IP);
  const AirInputs inputs = Inputs();
  ui->rbAltitude->setChecked(inputs.site.byAltitude);
  ui->rbPressure->setChecked(!inputs.site.byAltitude);
  ShowEdit(*ui->edAltitude, Field::Altitude, AirQuantity::Altitude, inputs.site.altitude, rewrite);
  // In the altitude mode the pressure edit is left to Recompute, which writes the computed
  // pressure into it.
  if (!inputs.site.byAltitude) {
    ShowEdit(*ui->edPressure, Field::Pressure, AirQuantity::Pressure, inputs.site.pressure,
             rewrite);
  }
  ui->lblAltitudeUnit->setText(Unit(AirQuantity::Altitude, ip_));
  ui->lblPressureUnit->setText(Unit(AirQuantity::Pressure, ip_));
  for (const Side side : {kOutdoor, kExhaust}) {
    const AirStateInput& stateInput = side == kOutdoor ? inputs.outdoor : inputs.exhaust;
    SideControls& controls = sides_.at(side);
    const bool outdoor = side == kOutdoor;
    ShowEdit(*controls.temperature, outdoor ? Field::OutdoorTemperature : Field::ExhaustTemperature,
             AirQuantity::Temperature, stateInput.dryBulb, rewrite);
    controls.temperatureUnit->setText(Unit(AirQuantity::Temperature, ip_));
    // The items of the box must stand in the order of HumidityKind; KindPicked casts the index
    // back the same way.
    controls.kind->setCurrentIndex(static_cast<int>(stateInput.kind));
    ShowEdit(*controls.humidity, outdoor ? Field::OutdoorHumidity : Field::ExhaustHumidity,
             QuantityOfHumidity(stateInput.kind), stateInput.humidity, rewrite);
    controls.humidityUnit->setText(HumidityUnit(stateInput.kind));
  }
  ui->edAltitude->setEnabled(inputs.site.byAltitude);
  // Read-only rather than disabled, since in the altitude mode the edit still serves to show the
  // computed pressure.
  ui->edPressure->setReadOnly(inputs.site.byAltitude);
  ui->lblIpNote->setVisible(ip_);
  // Called even though written edits have already recomputed: when no text changed, no edit has
  // notified, yet the unit or the kind may be new.
  Recompute();
}

// One edit typed: a text that shows the figure held changes nothing (an exact figure stays
// exact); a text that is no number is named, and the figure before it stays.
void TAirForm::FieldEdited(Field field, const QString& text) {
  // A copy of the document's inputs; `target` points into it, so nothing reaches the document
  // until SetAirInputs.
  AirInputs inputs = Inputs();
  const auto index = static_cast<std::size_t>(field);
  double* target = nullptr;
  AirQuantity quantity = AirQuantity::Temperature;
  switch (field) {
    case Field::Altitude:
      target = &inputs.site.altitude;
      quantity = AirQuantity::Altitude;
      break;
    case Field::Pressure:
      // In the altitude mode the pressure edit shows the computed pressure, which is no input.
      if (inputs.site.byAltitude) return;
      target = &inputs.site.pressure;
      quantity = AirQuantity::Pressure;
      break;
    // The temperature cases keep the quantity set before the switch.
    case Field::OutdoorTemperature: target = &inputs.outdoor.dryBulb; break;
    case Field::ExhaustTemperature: target = &inputs.exhaust.dryBulb; break;
    case Field::OutdoorHumidity:
      target = &inputs.outdoor.humidity;
      quantity = QuantityOfHumidity(inputs.outdoor.kind);
      break;
    case Field::ExhaustHumidity:
    default:
      target = &inputs.exhaust.humidity;
      quantity = QuantityOfHumidity(inputs.exhaust.kind);
      break;
  }
  const std::optional<double> shown = ShownNumber(text);
  // Set before Recompute, which turns the flag into the message for this field.
  unread_.at(index) = !shown.has_value();
  // An exact 13.74 shown as "13,7" keeps its second decimal here, because the text equals the one
  // its figure would get. Storing the number of every shown text would round the figure each time
  // it is displayed.
  if (shown && text != EditText(quantity, *target, ip_)) {
    *target = FromDisplayUnit(quantity, *shown, ip_);
    // Another text can still mean the same figure, as "21" and "21,0" do; then the document is not
    // touched and `entered_` keeps the mode in which the figure was really typed.
    if (inputs != Inputs()) {
      document_.SetAirInputs(inputs);
      // Read back from the document, because ShowSeasonNote later compares this copy with Inputs()
      // and shows its note only while the two are equal.
      entered_ = Entered{document_.ColdRecovery(), Inputs()};
    }
  }
  Recompute();
}

// The site by altitude or by pressure; the typed pressure starts from the computed one.
void TAirForm::SiteModeChosen(bool byAltitude) {
  AirInputs inputs = Inputs();
  // ShowInputs sets the radio buttons from the document, which also lands here; the mode is then
  // already the held one and nothing is written.
  if (inputs.site.byAltitude == byAltitude) return;
  inputs.site.byAltitude = byAltitude;
  if (!byAltitude && pressure_) {
    // The pressure goes through its shown text, so the figure stored is the rounded one the user
    // sees in the edit and not a hidden longer one. Without a valid pressure the one kept earlier
    // stays.
    const QString shown = EditText(AirQuantity::Pressure, *pressure_, ip_);
    inputs.site.pressure =
        FromDisplayUnit(AirQuantity::Pressure, ShownNumber(shown).value_or(0.0), ip_);
  }
  ui->edAltitude->setEnabled(byAltitude);
  ui->edPressure->setReadOnly(byAltitude);
  document_.SetAirInputs(inputs);
  entered_ = Entered{document_.ColdRecovery(), Inputs()};
  Recompute();
}

void TAirForm::KindPicked(Side side, int item) {
  const auto kind = static_cast<HumidityKind>(item);
  AirInputs inputs = Inputs();
  AirStateInput& stateInput = side == kOutdoor ? inputs.outdoor : inputs.exhaust;
  // Picking the present item again leaves the figure and its text alone.
  if (kind == stateInput.kind) return;
  // The same air described the new way, when the old way described real air; an edit that holds
  // no number stands for the last figure it held.
  std::optional<AirProperties> air = air_.at(side);
  // `air_` is empty while a text of this side is no number, so the state is worked out from the
  // figures the document still holds. When that fails too, the number stays and only its meaning
  // changes with the kind.
  if (!air && pressure_) air = ComputeAir(stateInput, *pressure_).properties;
  if (air) {
    switch (kind) {
      case HumidityKind::RelativeHumidity: stateInput.humidity = air->relativeHumidity; break;
      // Air without a wet bulb gets its dry bulb as the figure, and air without a dew point, in
      // the next case, the lowest saturation temperature, so the new kind always has a number to
      // start from.
      case HumidityKind::WetBulb: stateInput.humidity = air->wetBulb.value_or(air->dryBulb); break;
      case HumidityKind::DewPoint:
        stateInput.humidity = air->dewPoint.value_or(kMinSaturationTemperature);
        break;
      case HumidityKind::HumidityRatio:
      // The input is a thousand times the ratio in AirProperties: 0.0075 becomes 7.5.
      default: stateInput.humidity = air->humidityRatio * 1000.0; break;
    }
  }
  // Changed only after the conversion, since ComputeAir above has to read the old figure by its
  // old kind.
  stateInput.kind = kind;
  // The exact figure is kept, so that going on to a third item does not add up rounding.
  unread_.at(static_cast<std::size_t>(side == kOutdoor ? Field::OutdoorHumidity
                                                       : Field::ExhaustHumidity)) = false;
  document_.SetAirInputs(inputs);
  entered_ = Entered{document_.ColdRecovery(), Inputs()};
  // With the flag cleared above, ShowEdit may now replace a humidity text that was no number.
  ShowInputs();
}

void TAirForm::Recompute() {
  // The figures come from the document and never from the edits; the edits matter here only
  // through `unread_`.
  const AirInputs inputs = Inputs();
  const auto unread = [this](Field field) { return unread_.at(static_cast<std::size_t>(field)); };
  QString siteTextError;
  // Only the field of the chosen mode counts: a broken altitude text does not stop work with a
  // typed pressure.
  if (inputs.site.byAltitude && unread(Field::Altitude)) {
    siteTextError = QStringLiteral("Wysokość n.p.m. nie jest liczbą.");
  } else if (!inputs.site.byAltitude && unread(Field::Pressure)) {
    siteTextError = QStringLiteral("Ciśnienie barometryczne nie jest liczbą.");
  }
  std::array<QString, 2> textErrors;
  for (const Side side : {kOutdoor, kExhaust}) {
    // One message per side; a bad temperature is named before a bad humidity.
    if (unread(side == kOutdoor ? Field::OutdoorTemperature : Field::ExhaustTemperature)) {
      textErrors.at(side) = QStringLiteral("Temperatura t nie jest liczbą.");
    } else if (unread(side == kOutdoor ? Field::OutdoorHumidity : Field::ExhaustHumidity)) {
      textErrors.at(side) = QStringLiteral("Wartość wilgotności nie jest liczbą.");
    }
  }
  // Both air states depend on this pressure, so an old one must not survive an error in the site.
  pressure_.reset();
  siteError_ = siteTextError;
  if (siteError_.isEmpty()) {
    const PressureOutcome site = SitePressure(inputs.site);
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
    // Shown, not typed: the edit's notification leaves the altitude mode's pressure alone.
    if (inputs.site.byAltitude)
      ui->edPressure->setText(EditText(AirQuantity::Pressure, *pressure_, ip_));
  } else {
    ui->lblSitePressure->setText(siteError_);
    SetTextColour(*ui->lblSitePressure, kFrostColour);
  }
  for (const Side side : {kOutdoor, kExhaust}) {
    air_.at(side).reset();
    airErrors_.at(side) = textErrors.at(side);
    // Without a pressure the side stays empty and has no message of its own; the site label
    // already gives the reason.
    if (airErrors_.at(side).isEmpty() && pressure_) {
      const AirOutcome outcome = ComputeAir(StateInputOf(side), *pressure_);
      air_.at(side) = outcome.properties;
      airErrors_.at(side) = QString::fromStdString(outcome.error);
    }
    ShowSide(side);
  }
  // The order matters: all of these read `air_`, and ShowChart also draws the `supply_` that
  // ShowSupply sets.
  ShowSupply();
  ShowFrost();
  ShowChart();
  ShowSeasonNote();
  ShowInsertCaption();
  // The same condition under which InsertedValues returns anything.
  ui->btnInsert->setEnabled(air_[kOutdoor].has_value() && air_[kExhaust].has_value());
}

void TAirForm::ShowSupply() {
  // Stays empty on every path without a result, and the chart then leaves out the supply point.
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
  // Read before the new text is set, so that a changed verdict is announced once and an unchanged
  // one is not repeated at each keystroke.
  const QString previous = ui->lblSupplyVerdict->text();
  ui->lblSupplyVerdict->setText(verdict);
  SetTextColour(*ui->lblSupplyVerdict, colour);
  ui->lblSupplyDetail->setText(detail);
  if (previous != verdict) AnnounceTextChange(*ui->lblSupplyVerdict, previous);
}

void TAirForm::ShowSeasonNote() {
  const bool cold = document_.ColdRecovery();
  // The claim holds for the states as they were typed here, not for states set since elsewhere.
  const bool other = entered_ && entered_->inputs == Inputs() && entered_->cold != cold;
  // Typed in heat recovery and then switched to cold recovery, the same states show the note;
  // switching back hides it, and so does any change of the states from elsewhere.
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
  // A wrapped label in a grid gets the height of one line unless it asks for its lines.
  // It spans its group's grid, whose width the hidden label may not have been given yet.
  QLabel* note = ui->lblSeasonNote;
  const QWidget* group = note->parentWidget();
  const QMargins margins =
      group->layout() != nullptr ? group->layout()->contentsMargins() : QMargins();
  // A group 400 wide with margins of 9 on both sides leaves 382. The larger of this and the
  // label's own width is used for the height, after the text is set, because the height depends on
  // it.
  const int width = group->contentsRect().width() - margins.left() - margins.right();
  note->setMinimumHeight(note->heightForWidth(std::max(width, note->width())));
}

// Must name the slots that InsertedValues returns, in the same order, or the button promises
// something else than Insert writes.
void TAirForm::ShowInsertCaption() {
  QStringList names;
  for (const int slot : {kTZewSlot, kTWewSlot}) names << ToQString(Slot(slot).caption);
  if (document_.ColdRecovery()) {
    for (const int slot : {kIZewSlot, kINawSlot}) names << ToQString(Slot(slot).caption);
  }
  if (insertDensity_) names << ToQString(Slot(kGSlot).caption);
  ui->btnInsert->setText(QStringLiteral("&Wstaw %1").arg(names.join(QStringLiteral(", "))));
}

void TAirForm::ShowSide(Side side) {
  const SideControls& controls = sides_.at(side);
  const std::optional<AirProperties>& air = air_.at(side);
  controls.error->setText(airErrors_.at(side));
  // Clears all six labels, so figures of an earlier valid state never stand beside an error.
  if (!air) {
    for (QLabel* label : controls.properties) label->clear();
    return;
  }
  const auto temperature = [this](const std::optional<double>& t, const QString& absent) {
    return t ? Shown(AirQuantity::Temperature, *t, ip_) : absent;
  };
  // The order is that of the labels listed in the constructor.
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
  // Tested before the states, so in cold recovery the user is not asked to mend data for a check
  // that does not apply; `frost_` stays empty.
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
      // Frost is tested before condensation, because its verdict already tells of cooling below
      // the dew point; the other way round it could be hidden by the milder text.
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
      // Without an onset temperature the branches give the reason in turn: dry exhaust air, then
      // an exchanger that recovers nothing, and otherwise no frost down to the lowest temperature
      // the dialog names.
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
      // The pair holds indices into `markers`: outdoor is 0 and supply 1. That is true only while
      // these two are appended first, before the exhaust air.
      joins.append({0, 1});
    }
  }
  if (const auto& exhaust = air_[kExhaust]) {
    markers.append(
        {QStringLiteral("wywiewane"), exhaust->humidityRatio, exhaust->dryBulb, kExhaustColour});
  }
  // With no valid pressure there are no markers either, and the empty chart is drawn for the
  // standard pressure.
  ui->chart->SetContent(pressure_.value_or(kStandardPressure), ip_, markers, joins);
}

std::vector<TAirForm::InsertedValue> TAirForm::InsertedValues() const {
  // All or nothing: one invalid state means that not even the other temperature is offered.
  if (!air_[kOutdoor] || !air_[kExhaust]) return {};
  const AirProperties& outdoor = *air_[kOutdoor];
  const AirProperties& exhaust = *air_[kExhaust];
  std::vector<InsertedValue> values{{kTZewSlot, outdoor.dryBulb}, {kTWewSlot, exhaust.dryBulb}};
  if (document_.ColdRecovery()) {
    values.push_back({kIZewSlot, outdoor.enthalpy});
    values.push_back({kINawSlot, exhaust.enthalpy});
  }
  if (insertDensity_) values.push_back({kGSlot, outdoor.density});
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
    // `input.unit` is read before the assignment, so the slot keeps its unit while its figure is
    // replaced by the one typed with the window's precision.
    input = TypedInput(slot, input.unit, value.base,
                       document_.CurrentSettings().Precisions.at(static_cast<std::size_t>(slot)));
  }
  document_.InsertShownSeason(season, QStringLiteral("Wstaw"));
  // What was inserted becomes the state to go back to, together with the record of the mode it was
  // typed in.
  atOpening_ = Inputs();
  enteredAtOpening_ = entered_;
  accept();
}

void TAirForm::reject() {
  // Cleared before the inputs go back: the dialog is still open, and a set flag would make
  // ShowEdit keep the unreadable text if the change is shown.
  unread_ = {};
  document_.SetAirInputs(atOpening_);
  // Goes back together with the inputs, since the season note holds only for the states it was
  // recorded with.
  entered_ = enteredAtOpening_;
  QDialog::reject();
}

// Another case: its inputs are what "Anuluj" goes back to, and no mode typed them here.
void TAirForm::CaseReplaced() {
  atOpening_ = Inputs();
  unread_ = {};
  entered_.reset();
  enteredAtOpening_.reset();
  if (isVisible()) ShowInputs();
}

void TAirForm::ShownCaseChanged() {
  // A hidden dialog needs no update, because OpenWithKeptInputs shows everything anew.
  if (!isVisible()) return;
  // A new unit standard touches every text. Otherwise only the parts that read the main window's
  // figures or mode are redone; the air states do not depend on them and are kept.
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
  // Rendered at the size on screen with the screen's pixel ratio, unlike the saved file, which has
  // a fixed size.
  QGuiApplication::clipboard()->setImage(
      ui->chart->Render(ui->chart->size(), ui->chart->devicePixelRatioF()));
}

bool TAirForm::SaveChartTo(const QString& path, QString* error) const {
  const MollierChart* chart = ui->chart;
  return SaveChartFile(
      path, kExportSize, kPngPixelRatio, QStringLiteral("Wykres i-x"),
      [chart](QPainter& painter) {
        // Drawn into the fixed export square, so the file does not depend on the size of the
        // dialog.
        chart->Draw(painter, QRectF(QPointF(0, 0), QSizeF(kExportSize)));
      },
      error);
}

void TAirForm::SaveChart() {
  const QString path =
      AskChartFileName(this, QStringLiteral("Zapisz wykres i-x"), QStringLiteral("wykres-ix.png"));
  // An empty name ends the command without a message.
  if (path.isEmpty()) return;
  QString error;
  if (!SaveChartTo(path, &error)) ShowPlainWarning(this, kTitle, error);
}

}  // namespace zarvik
