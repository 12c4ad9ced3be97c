// The annual dialog: a view of both seasons, the investment and the document's evaluation of the
// year, rendered anew on every change the document announces: the figures, the sensitivity table
// and the cash-flow chart.
#include "uYearForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

#include "Accessibility.h"
#include "AnnualChecks.h"
#include "AnnualDefaults.h"
#include "AnnualText.h"
#include "Calculation.h"
#include "CaseDocument.h"
#include "CashFlowChart.h"
#include "ChartExport.h"
#include "ClimatePanel.h"
#include "ErrorReporter.h"
#include "NumberText.h"
#include "PlainMessage.h"
#include "QtText.h"
#include "SaveNotice.h"
#include "SettingsStore.h"
#include "ShownDecimals.h"
#include "UnitStandards.h"
#include "YearEvaluation.h"
#include "ui_uYearForm.h"

namespace zarvik {
namespace {

// The inputs each season shows; the fans' yearly inputs are shown once, with the heat season's.
constexpr std::array kColdRows{kTWewSlot, kTZewSlot, kVSlot,  kGSlot,  kIZewSlot,
                               kINawSlot, kNtSlot,   kX1Slot, kE2Slot, kE3Slot};
constexpr std::array kHeatRows{kTWewSlot, kTZewSlot, kVSlot, kGSlot, kNtSlot, kX1Slot, kE2Slot};
// AddSeasonRow binds these rows to the heat block, but they count even when the heat season is
// unticked. Recompute tests for the same slots by name, so a slot added here has to be added there
// too.
constexpr std::array kFanRows{kX2Slot, kN1Slot, kN2Slot};

constexpr int kMoneySlot = kC3Slot;  // decimals of money figures
constexpr int kEnergySlot = kESlot;  // decimals of energy figures

std::size_t Index(int n) { return static_cast<std::size_t>(n); }

// The chart as exported: its title, its size in pixels of 96 per inch and the pixel ratio of the
// PNG.
const QString kCashFlowTitle = QStringLiteral("Skumulowane zdyskontowane przepływy pieniężne");
constexpr QSize kExportSize(900, 560);
constexpr qreal kPngPixelRatio = 2.0;
constexpr double kExportPixelsPerMillimetre = 96.0 / 25.4;

// Reads the document's settings at each call instead of keeping a copy, so a changed precision
// takes effect the next time a text is written.
int Decimals(const CaseDocument& document, int slot) {
  return ShownDecimals(document.CurrentSettings().Precisions, slot);
}

// The longest texts a result shows, whose width the result column keeps whatever it shows.
const std::array kLongestResults{
    kIrrUndefinedImmediate,
    std::string_view("nie zwraca się (999,9 roku > 100 lat)"),
    std::string_view("nie spełnia: 99999 [W/(m^3/s)] > 300"),
    std::string_view("-999999999,99 [PLN]"),
};

// Recompute runs on every keystroke and rewrites all the results, so an unchanged text returns
// early and is not announced to a screen reader again. The old text is taken before setText
// because the announcement needs it.
void SetText(QLabel* label, const QString& text) {
  const QString old = label->text();
  if (old == text) return;
  label->setText(text);
  AnnounceTextChange(*label, old);
}

}  // namespace

TYearForm::TYearForm(QWidget& window, CaseDocument& document, ClimateToolState& climate)
    : QDialog(&window), ui(new ::Ui::YearForm), Document(document) {
  ui->setupUi(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  Chart = new TCashFlowChart(ui->wgChart);
  Chart->setObjectName(QStringLiteral("chCashFlow"));
  ui->vlChart->addWidget(Chart);
  FixResultWidths();
  // The emission factors' captions wrap within the column the other captions need.
  for (QLabel* caption : {ui->lblGridEmission, ui->lblHeatEmission}) {
    caption->setMaximumWidth(
        caption->fontMetrics().horizontalAdvance(QStringLiteral("Okres eksploatacji N [lata]")));
  }
  Climate = new TClimatePanel(document, climate, this);
  Climate->InsertAsTab(ui->vlChartAndTable);
  BuildSeasonRows();
  Investment = {
      {ui->edInvestment, static_cast<int>(AnnualField::Investment),
       QStringLiteral("Cena sekcji odzysku I")},
      {ui->edYears, static_cast<int>(AnnualField::Years),
       QStringLiteral("Okres eksploatacji N [lata]")},
      {ui->edRate, static_cast<int>(AnnualField::Rate), QStringLiteral("Stopa dyskontowa r [%]")},
      {ui->edEscalation, static_cast<int>(AnnualField::Escalation),
       QStringLiteral("Wzrost cen energii w [%]")},
      {ui->edGridEmission, static_cast<int>(AnnualField::GridEmission),
       QStringLiteral("Wskaźnik emisji energii elektrycznej f el [kg CO2/kWh]")},
      {ui->edHeatEmission, static_cast<int>(AnnualField::HeatEmission),
       QStringLiteral("Wskaźnik emisji ciepła f c [kg CO2/kWh]")},
      {ui->edEer, static_cast<int>(AnnualField::CoolingEer), QStringLiteral("EER chłodzenia")},
  };
  SetTabOrder();
  ConnectControls();
  ShowInvestment();
  for (const SeasonRow& row : Rows) ShowSeasonRow(row);
  ShowYear();
  connect(&Document, &CaseDocument::changed, this,
          [this](const CaseChanges& changes) { DocumentChanged(changes); });
}

TYearForm::~TYearForm() = default;

AnnualInputs TYearForm::Inputs() const { return Document.Annual(); }

const AnnualOutcome& TYearForm::Outcome() const { return Document.Year().Chosen(); }

// What the document changed is shown anew: the seasons' rows, the investment and, while the
// dialog is in view, the year (it is computed when shown again).
void TYearForm::DocumentChanged(const CaseChanges& changes) {
  if (changes.Has(kShownInputsChanged | kOtherSeasonChanged | kModeChanged | kSettingsChanged |
                  kCaseReplaced)) {
    for (const SeasonRow& row : Rows) ShowSeasonRow(row);
  }
  if (changes.Has(kAnnualInputsChanged | kCaseReplaced)) ShowInvestment();
  if (isVisible()) ShowYear();
}

// A result text that changes length moves nothing: the result column is as wide as the longest
// text a result can show, the problem and the warning keep the lines they may need, and the
// sensitivity table shares its width among its columns once.
void TYearForm::FixResultWidths() {
  const QFontMetrics metrics(ui->lblEnergy->font());
  int width = 0;
  // The widest text sets the minimum for all the result labels, measured in the font of one of
  // them. A new or longer result text in ShowOutcome needs its longest form in kLongestResults, or
  // it may be cut off.
  for (const std::string_view text : kLongestResults) {
    width = std::max(width, metrics.horizontalAdvance(ToQString(text)));
  }
  for (QLabel* label : {ui->lblEnergy, ui->lblSaving, ui->lblChiller, ui->lblNetInvestment,
                        ui->lblNpv, ui->lblSimplePayback, ui->lblDiscountedPayback, ui->lblIrr,
                        ui->lblCo2, ui->lblEcodesign, ui->lblSfp}) {
    label->setWordWrap(false);
    label->setMinimumWidth(width + metrics.averageCharWidth());
    // With Ignored the layout disregards the width the text asks for, so only the minimum width
    // set above holds the column open.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }
  for (QLabel* label : {ui->lblProblem, ui->lblWarning}) {
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setFixedHeight(2 * metrics.lineSpacing());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  ui->hlButtons->setStretchFactor(ui->vlMessages, 1);
  QTableWidget* table = ui->tblSensitivity;
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table->setWordWrap(true);
  table->setTextElideMode(Qt::ElideNone);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The row height is set before the total below is summed from rowHeight. Three lines leave room
  // for the line break that ShowSensitivity puts into a cell and for one wrapped line.
  table->verticalHeader()->setDefaultSectionSize(3 * metrics.lineSpacing() + 6);
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Header, the frame at top and bottom, and every row add up to the exact height, which is why
  // the scroll bars can be switched off.
  int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
  for (int row = 0; row < table->rowCount(); ++row) height += table->rowHeight(row);
  table->setFixedHeight(height);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TYearForm::BuildSeasonRows() {
  for (const int slot : kColdRows)
    AddSeasonRow(ui->glCold, kColdBlock, slot, QStringLiteral("edLato"), QStringLiteral("lato"));
  for (const int slot : kHeatRows)
    AddSeasonRow(ui->glHeat, kHeatBlock, slot, QStringLiteral("edZima"), QStringLiteral("zima"));
  for (const int slot : kFanRows) {
    AddSeasonRow(ui->glFans, kHeatBlock, slot, QStringLiteral("edRok"), QStringLiteral("cały rok"));
  }
  // The rows stay together at the top of a box taller than they need, close to each other.
  for (QGridLayout* grid : {ui->glCold, ui->glHeat, ui->glFans}) {
    // Grid rows count from zero, so rowCount() is the index of the first row after the last used
    // one; that empty row takes all the spare height.
    grid->setRowStretch(grid->rowCount(), 1);
    grid->setVerticalSpacing(2);
  }
}

// The keyboard walks the seasons from the top, then the investment, the results and the buttons.
void TYearForm::SetTabOrder() {
  QList<QWidget*> order{ui->gbCold};
  for (const SeasonRow& row : Rows) {
    // The heat group box goes in just before the first heat row. The fan rows also carry the heat
    // block, but their slots differ from the front of kHeatRows, so they do not match.
    if (row.block == kHeatBlock && row.slot == kHeatRows.front() && !order.contains(ui->gbHeat))
      order.append(ui->gbHeat);
    order.append(row.edit);
  }
  order << ui->edInvestment << ui->edYears << ui->edRate << ui->edEscalation << ui->cbExchanger
        << ui->edGridEmission << ui->edHeatEmission << ui->edEer << ui->lblEnergy << ui->lblSaving
        << ui->lblChiller << ui->lblNetInvestment << ui->lblNpv << ui->lblSimplePayback
        << ui->lblDiscountedPayback << ui->lblIrr << ui->lblCo2 << ui->lblEcodesign << ui->lblSfp
        << ui->tblSensitivity << ui->btnSaveChart << ui->btnSaveDefaults << ui->btnClose;
  // Each call places one widget directly after its predecessor, so the chain has to be built from
  // front to back.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TYearForm::AddSeasonRow(QGridLayout* grid, int block, int slot, const QString& prefix,
                             const QString& season) {
  const SlotInfo& info = Slot(slot);
  const QString key = ToQString(info.key);
  const int row = grid->rowCount();
  auto* caption = new QLabel(ToQString(info.caption), this);
  caption->setObjectName(prefix.mid(2).prepend(QStringLiteral("lbl")) + key);
  auto* edit = new QLineEdit(this);
  edit->setObjectName(prefix + key);
  // Room for a season's figure ("16500,00", "-25,0") rather than the toolkit's 17 characters, so
  // that the units of the prices ("PLN/kWh") fit beside both seasons.
  const int frame =
      edit->sizeHint().width() - edit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 17;
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-0000000,000")) +
                        std::max(frame, 0));
  edit->setAccessibleName(ToQString(info.caption) + QStringLiteral(" – ") + season);
  auto* unit = new QLabel(this);
  unit->setObjectName(prefix.mid(2).prepend(QStringLiteral("lbl")) + key + QStringLiteral("Unit"));
  caption->setBuddy(edit);
  if (!info.hint.empty()) {
    caption->setToolTip(ToQString(info.hint));
    edit->setToolTip(ToQString(info.hint));
    edit->setAccessibleDescription(ToQString(info.hint));
  }
  grid->addWidget(caption, row, 0);
  grid->addWidget(edit, row, 1);
  grid->addWidget(unit, row, 2);
  Rows.append(SeasonRow{block, slot, edit, unit, season});
}

void TYearForm::ConnectControls() {
  for (qsizetype i = 0; i < Rows.size(); ++i) {
    connect(Rows[i].edit, &QLineEdit::textChanged, this,
            [this, i](const QString& text) { SeasonEdited(Rows[i], text); });
  }
  for (qsizetype i = 0; i < Investment.size(); ++i) {
    connect(Investment[i].edit, &QLineEdit::textChanged, this,
            [this, i](const QString& text) { InvestmentEdited(Investment[i], text); });
  }
  connect(ui->cbExchanger, &QComboBox::currentIndexChanged, this, [this](int item) {
    AnnualInputs inputs = Document.Annual();
    inputs.exchanger = item == 1 ? ExchangerKind::RunAroundCoil : ExchangerKind::AirToAir;
    Document.SetAnnualInputs(inputs);
  });
  connect(ui->gbCold, &QGroupBox::toggled, this, [this](bool counted) {
    AnnualInputs inputs = Document.Annual();
    inputs.coldSeason = counted;
    Document.SetAnnualInputs(inputs);
  });
  connect(ui->gbHeat, &QGroupBox::toggled, this, [this](bool counted) {
    AnnualInputs inputs = Document.Annual();
    inputs.heatSeason = counted;
    Document.SetAnnualInputs(inputs);
  });
  connect(ui->btnSaveDefaults, &QPushButton::clicked, this, &TYearForm::SaveDefaults);
  connect(ui->btnSaveChart, &QPushButton::clicked, this, &TYearForm::SaveChart);
  connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::close);
}

void TYearForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ShowYear();
}

// A season's input as the document holds it, in the unit the main window shows: the season shown
// with its edit's text, the other with the text typed here when it still reads as its value.
void TYearForm::ShowSeasonRow(const SeasonRow& row) {
  const bool coldSeason = row.block == kColdBlock;
  const CaseInput& shown = Document.ShownInput(row.slot);
  CaseInput input;
  if (coldSeason == Document.ColdRecovery()) {
    input = shown;
  } else if (const std::optional<CaseSeason> season = Document.Season(coldSeason)) {
    input = season->inputs.at(Index(row.slot));
  } else {
    input.value = Document.SeasonValues(coldSeason).at(Index(row.slot));
  }
  if (input.unit != shown.unit) {
    input.unit = shown.unit;
    input.text.reset();
  }
  // An edit keeps what was typed into it while that is what the document holds, or reads as
  // the value; otherwise it shows the value with the slot's decimals.
  const QString typed = row.edit->text();
  const bool kept = (input.text && typed == QString::fromStdString(*input.text)) || [&] {
    const std::optional<double> read = ShownNumber(typed);
    if (!read) return false;
    const std::unique_ptr<TMetricClass> quantity = InputQuantity(row.slot, input);
    quantity->SetValue(*read);
    return quantity->BaseValue == input.value;
  }();
  if (!kept || typed.isEmpty()) {
    // A text that is no number is shown as it is, for the dialog asks to mend it.
    QString text;
    if (input.text && !ParseNumber(*input.text, kScreenNumbers).has_value()) {
      text = QString::fromStdString(*input.text);
    } else {
      const std::unique_ptr<TMetricClass> quantity = InputQuantity(row.slot, input);
      text = ShownFixed(quantity->GetValue(), Decimals(Document, row.slot), kInputPrecision);
    }
    if (typed != text) row.edit->setText(text);
  }
  // A price with its unit of energy or power, as the report gives it ("PLN/kWh", "PLN/kW").
  row.unit->setText(
      QStringLiteral("[%1]").arg(ToQString(QuantityUnitName(row.slot, std::string(shown.unit)))));
}

// A season's input typed: the season shown takes it as if typed into the main window's edit, the
// other season keeps it in the unit shown. A text that reads as the value held changes nothing:
// the dialog writes values with its decimals, the window as typed.
void TYearForm::SeasonEdited(const SeasonRow& row, const QString& text) {
  const bool coldSeason = row.block == kColdBlock;
  if (const std::optional<double> read = ShownNumber(text)) {
    CaseInput held = Document.ShownInput(row.slot);
    if (coldSeason != Document.ColdRecovery()) {
      held.value = Document.SeasonValues(coldSeason).at(Index(row.slot));
    }
    const std::unique_ptr<TMetricClass> quantity = InputQuantity(row.slot, held);
    quantity->SetValue(*read);
    if (quantity->BaseValue == held.value) return;
  }
  ShortUtf8Buffer buffer{};
  QByteArray spill;
  if (coldSeason == Document.ColdRecovery()) {
    Document.TypeInput(row.slot, Utf8View(text, buffer, spill));
  } else {
    Document.SetSeasonText(coldSeason, row.slot, Utf8View(text, buffer, spill));
  }
}

void TYearForm::InvestmentEdited(const InvestmentRow& row, const QString& text) {
  const auto index = static_cast<int>(&row - Investment.data());
  const std::optional<double> value = ShownNumber(text);
  UnreadInvestment.removeAll(index);
  if (row.field == static_cast<int>(AnnualField::Years)) YearsProblem.clear();
  if (!value) {
    UnreadInvestment.append(index);
    std::sort(UnreadInvestment.begin(), UnreadInvestment.end());
    ShowYear();
    return;
  }
  AnnualInputs inputs = Document.Annual();
  switch (static_cast<AnnualField>(row.field)) {
    case AnnualField::Investment: inputs.investment = *value; break;
    case AnnualField::Years:
      // A lifetime outside its range is refused with its message; the kept one stays.
      YearsProblem.clear();
      if (const std::string problem = AnnualRangeProblem(AnnualField::Years, *value);
          !problem.empty()) {
        YearsProblem = ToQString(AnnualFieldName(AnnualField::Years)) + QLatin1Char(' ') +
                       QString::fromStdString(problem);
        ShowYear();
        return;
      }
      inputs.years = static_cast<int>(*value);
      break;
    case AnnualField::Rate: inputs.ratePercent = *value; break;
    case AnnualField::Escalation: inputs.escalationPercent = *value; break;
    case AnnualField::GridEmission: inputs.gridEmission = *value; break;
    case AnnualField::HeatEmission: inputs.heatEmission = *value; break;
    case AnnualField::CoolingEer:
    default: inputs.coolingEer = *value; break;
  }
  Document.SetAnnualInputs(inputs);
  ShowYear();
}

// The investment inputs the document keeps (the settings file's defaults until the dialog or a
// case set them). An edit whose text already reads as the value keeps it as typed.
void TYearForm::ShowInvestment() {
  const AnnualInputs inputs = Document.Annual();
  ui->gbCold->setChecked(inputs.coldSeason);
  ui->gbHeat->setChecked(inputs.heatSeason);
  for (const InvestmentRow& row : Investment) {
    double value = 0.0;
    QString text;
    switch (static_cast<AnnualField>(row.field)) {
      case AnnualField::Investment:
        value = inputs.investment;
        text = ShownFixed(value, Decimals(Document, kMoneySlot), kInputPrecision);
        break;
      case AnnualField::Years:
        value = inputs.years;
        text = QString::number(inputs.years);
        break;
      case AnnualField::Rate: value = inputs.ratePercent; break;
      case AnnualField::Escalation: value = inputs.escalationPercent; break;
      case AnnualField::GridEmission: value = inputs.gridEmission; break;
      case AnnualField::HeatEmission: value = inputs.heatEmission; break;
      case AnnualField::CoolingEer:
      default: value = inputs.coolingEer; break;
    }
    if (text.isEmpty()) text = ShownGeneral(value);
    if (ShownNumber(row.edit->text()) != value) {
      row.edit->setText(text);
      UnreadInvestment.removeAll(static_cast<int>(&row - Investment.data()));
      if (row.field == static_cast<int>(AnnualField::Years)) YearsProblem.clear();
    }
  }
  ui->cbExchanger->setCurrentIndex(inputs.exchanger == ExchangerKind::RunAroundCoil ? 1 : 0);
  // Each factor names the source of its built-in value.
  const auto source = [](QLabel* label, double value, const LabelledFactor& factor) {
    const QString builtIn = ShownGeneral(factor.value);
    label->setText(value == factor.value
                       ? QStringLiteral("źródło: %1").arg(ToQString(factor.source))
                       : QStringLiteral("wartość własna; domyślnie %1 – %2")
                             .arg(builtIn, ToQString(factor.source)));
  };
  source(ui->lblGridEmissionSource, inputs.gridEmission, kDefaultGridEmission);
  source(ui->lblHeatEmissionSource, inputs.heatEmission, kDefaultHeatEmission);
  source(ui->lblEerSource, inputs.coolingEer, kDefaultCoolingEer);
}

// What the dialog's own edits hold that the document cannot take: a season's text that does not
// read as a number, an investment text that does not.
QString TYearForm::InputProblem() const {
  const AnnualInputs inputs = Document.Annual();
  for (const SeasonRow& row : Rows) {
    const bool counted = row.slot == kX2Slot || row.slot == kN1Slot || row.slot == kN2Slot ||
                         (row.block == kColdBlock ? inputs.coldSeason : inputs.heatSeason);
    // The text as the document holds it: the window's edit for the season shown, the text typed
    // here for the other season.
    const bool coldSeason = row.block == kColdBlock;
    std::optional<std::string> held;
    if (coldSeason == Document.ColdRecovery()) {
      held = Document.ShownInput(row.slot).text;
    } else if (const std::optional<CaseSeason> season = Document.Season(coldSeason)) {
      held = season->inputs.at(Index(row.slot)).text;
    }
    if (counted && held && !ParseNumber(*held, kScreenNumbers).has_value()) {
      return QStringLiteral("Popraw: %1 (%2)").arg(ToQString(Slot(row.slot).caption), row.season);
    }
  }
  if (!UnreadInvestment.isEmpty())
    return QStringLiteral("Popraw: ") + Investment.at(UnreadInvestment.front()).caption;
  return YearsProblem;
}

// The document's one evaluation of the year, by the case's method.
void TYearForm::ShowYear() {
  ui->lblInvestmentUnit->setText(QStringLiteral("[%1]").arg(MoneyUnit()));
  ui->gbSensitivity->setTitle(
      QStringLiteral("Wrażliwość: prosty okres zwrotu / NPV [%1]").arg(MoneyUnit()));
  const YearEvaluation& year = Document.Year();
  const QString problem = InputProblem();
  const std::string& warning = year.Warning();
  const QString warningText = warning.empty() || !problem.isEmpty()
                                  ? QString()
                                  : QStringLiteral("Uwaga: ") + QString::fromStdString(warning);
  SetText(ui->lblWarning, warningText);
  ui->lblWarning->setToolTip(warningText);
  if (!problem.isEmpty()) {
    ShowProblem(problem);
  } else if (const AnnualFigures* figures = year.Figures()) {
    ShowOutcome(*figures);
    if (const std::optional<SensitivityTable> table = YearSensitivity(year))
      ShowSensitivity(*table);
    ShowChart(figures);
  } else {
    ShowProblem(QString::fromStdString(year.Problem()));
  }
  Climate->ShowYear(problem);
}

// The currency comes from the unit of kE1Slot as the document shows it, whereas the decimals of
// money figures come from kMoneySlot.
QString TYearForm::MoneyUnit() const { return ToQString(Document.ShownInput(kE1Slot).unit); }

QString TYearForm::Money(double value) const {
  return ShownFixed(value, Decimals(Document, kMoneySlot)) +
         QStringLiteral(" [%1]").arg(MoneyUnit());
}

void TYearForm::ShowOutcome(const AnnualFigures& f) {
  const int years = Document.Annual().years;
  SetText(ui->lblProblem, QString());
  SetText(ui->lblEnergy,
          ShownFixed(f.energyKwh, Decimals(Document, kEnergySlot)) + QStringLiteral(" [kWh]"));
  SetText(ui->lblSaving, Money(f.savingPerYear));
  SetText(ui->lblChiller, Money(f.chillerSaving));
  SetText(ui->lblNetInvestment, Money(f.netInvestment));
  SetText(ui->lblNpv, Money(f.npv));
  SetText(ui->lblSimplePayback, ToQString(PaybackText(f.simplePayback, years, kScreenNumbers)));
  SetText(ui->lblDiscountedPayback,
          ToQString(PaybackText(f.discountedPayback, years, kScreenNumbers)));
  SetText(ui->lblIrr, f.irrPercent.value
                          ? ShownFixed(*f.irrPercent.value, 2) + QStringLiteral(" [%]")
                          : QString::fromStdString(f.irrPercent.reason));
  SetText(ui->lblCo2, ShownFixed(f.co2KgPerYear, 0) + QStringLiteral(" [kg/rok]"));
  SetText(ui->lblEcodesign,
          QStringLiteral("%1: %2 % %3 %4 %")
              .arg(f.ecodesignPassed ? QStringLiteral("spełnia") : QStringLiteral("nie spełnia"),
                   ShownFixed(f.ecodesignEfficiency, 1),
                   f.ecodesignPassed ? QStringLiteral("≥") : QStringLiteral("<"),
                   ShownFixed(f.ecodesignMinimum.value, 0)));
  ui->lblEcodesign->setToolTip(ToQString(f.ecodesignMinimum.source));
  if (f.addedSfp.value) {
    SetText(ui->lblSfp,
            QStringLiteral("%1: %2 [W/(m^3/s)] %3 %4")
                .arg(f.sfpPassed ? QStringLiteral("spełnia") : QStringLiteral("nie spełnia"),
                     ShownFixed(*f.addedSfp.value, 0),
                     f.sfpPassed ? QStringLiteral("≤") : QStringLiteral(">"),
                     ShownFixed(kAddedSfpAllowance.value, 0)));
  } else {
    SetText(ui->lblSfp, QString::fromStdString(f.addedSfp.reason));
  }
  ui->lblSfp->setToolTip(ToQString(kAddedSfpAllowance.source));
}

void TYearForm::ShowProblem(const QString& problem) {
  for (QLabel* label : {ui->lblEnergy, ui->lblSaving, ui->lblChiller, ui->lblNetInvestment,
                        ui->lblNpv, ui->lblSimplePayback, ui->lblDiscountedPayback, ui->lblIrr,
                        ui->lblCo2, ui->lblEcodesign, ui->lblSfp}) {
    SetText(label, QString());
  }
  SetText(ui->lblProblem, problem);
  ui->tblSensitivity->clearContents();
  ShowChart(nullptr, problem);
}

void TYearForm::ShowSensitivity(const SensitivityTable& table) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const QString text = ToQString(SensitivityCellText(
          table.at(Index(i)).at(Index(j)), Document.Annual().years, kScreenNumbers, 0, "\n"));
      QTableWidgetItem* item = ui->tblSensitivity->item(i, j);
      if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        ui->tblSensitivity->setItem(i, j, item);
      }
      if (item->text() != text) {
        item->setText(text);
        item->setToolTip(text);
      }
    }
  }
}

void TYearForm::ShowChart(const AnnualFigures* figures, const QString& problem) {
  CashFlowPicture picture;
  picture.moneyUnit = MoneyUnit();
  if (figures != nullptr) {
    const AnnualFigures& f = *figures;
    picture.cumulative = f.cumulativeDiscounted;
    if (f.discountedPayback.value) {
      picture.paybackYear = *f.discountedPayback.value;
      picture.paybackText = QStringLiteral("zwrot zdyskontowany: %1")
                                .arg(ToQString(PaybackText(
                                    f.discountedPayback, Document.Annual().years, kScreenNumbers)));
    }
  } else {
    picture.emptyText = problem;
  }
  Chart->SetPicture(picture);
}

void TYearForm::SaveDefaults() {
  QString problem;
  if (!UnreadInvestment.isEmpty()) {
    problem = QStringLiteral("Popraw: ") + Investment.at(UnreadInvestment.front()).caption;
  } else {
    problem = QString::fromStdString(CheckAnnualInputs(Document.Annual()));
  }
  if (!problem.isEmpty()) {
    QMessageBox::warning(this, windowTitle(),
                         QStringLiteral("Popraw dane inwestycji przed zapisem: %1.").arg(problem));
    return;
  }
  if (!SaveAnnualDefaults(Document.Annual())) {
    ReportApplicationError(QStringLiteral("Nie można zapisać pliku ustawień %1")
                               .arg(QString::fromStdString(SettingsFilePath().string())));
    return;
  }
  ShowSavedNotice(*ui->btnSaveDefaults, QStringLiteral("dane inwestycji jako domyślne"));
}

bool TYearForm::SaveChartTo(const QString& path, QString* error) const {
  const CashFlowPicture& picture = Chart->Picture();
  const QFont font = Chart->font();
  return SaveChartFile(
      path, kExportSize, kPngPixelRatio, kCashFlowTitle,
      [&picture, &font](QPainter& painter) {
        PaintCashFlow(painter, QRectF(QPointF(0, 0), QSizeF(kExportSize)), picture, font,
                      kExportPixelsPerMillimetre);
      },
      error);
}

void TYearForm::SaveChart() {
  const QString path = AskChartFileName(this, QStringLiteral("Zapisz wykres przepływów"),
                                        QStringLiteral("przeplywy.png"));
  // An empty name means there is nothing to save, so the method ends without a message.
  if (path.isEmpty()) return;
  QString error;
  if (!SaveChartTo(path, &error)) ShowPlainWarning(this, windowTitle(), error);
}

}  // namespace zarvik
