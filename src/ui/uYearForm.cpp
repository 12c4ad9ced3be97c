// The annual dialog: keeps both seasons, follows the season the case document shows live,
// recomputes on every keystroke and shows the figures, the sensitivity table and the cash-flow
// chart.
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
#include <cmath>

#include "Accessibility.h"
#include "AnnualChecks.h"
#include "AnnualDefaults.h"
#include "AnnualText.h"
#include "CaseDocument.h"
#include "CashFlowChart.h"
#include "ChartExport.h"
#include "ClimatePanel.h"
#include "ErrorReporter.h"
#include "NumberText.h"
#include "PlainMessage.h"
#include "QtText.h"
#include "SettingsStore.h"
#include "ShownDecimals.h"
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

// The chart as exported: its size in pixels of 96 per inch and the pixel ratio of the PNG.
constexpr QSize kExportSize(900, 560);
constexpr qreal kPngPixelRatio = 2.0;
// One inch is 25.4 mm, so this comes to about 3.78 pixels per millimetre for a picture laid out at
// 96 pixels per inch.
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

// The order of the steps matters. ShowKeptInvestment already ends in Recompute, which uses the
// chart, the climate panel and both seasons' slots, so these must exist by then. The rows are
// built before the tab order and the connections that walk them, and they stay empty until the
// closing FollowWindow fills them.
TYearForm::TYearForm(QWidget& window, CaseDocument& document, ClimateToolState& climate)
    : QDialog(&window), ui(new ::Ui::YearForm), Document(document) {
  ui->setupUi(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  Chart = new TCashFlowChart(ui->wgChart);
  Chart->setObjectName(QStringLiteral("chCashFlow"));
  ui->vlChart->addWidget(Chart);
  FixResultWidths();
  Climate = new TClimatePanel(document, climate, this);
  Climate->InsertAsTab(ui->vlChartAndTable);
  for (const int block : {kColdBlock, kHeatBlock}) Seasons.at(Index(block)) = CreateSlots();
  StartSeasons();
  BuildSeasonRows();
  SetTabOrder();
  ShowKeptInvestment();
  ConnectControls();
  // The callback captures this dialog; the destructor uses the kept handle to end the
  // subscription, so that the document cannot call into a destroyed object.
  Listener = Document.Subscribe(
      [this](unsigned changes, const void* origin) { DocumentChanged(changes, origin); });
  FollowWindow();
}

TYearForm::~TYearForm() { Document.Unsubscribe(Listener); }

// Both seasons as the document keeps them, in the units of the season it shows.
void TYearForm::StartSeasons() {
  for (const int block : {kColdBlock, kHeatBlock}) {
    const SeasonInputs season = Document.SeasonValues(block == kColdBlock);
    for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
      // Written straight into the slot, not through SetValue, which SeasonEdited uses for a number
      // typed in the shown unit.
      Seasons.at(Index(block))[Index(n)]->BaseValue = season.at(Index(n));
      Seasons.at(Index(block))[Index(n)]->UnitIndex = Document.ShownUnitIndex(n);
    }
  }
  WindowBlock = Document.ColdRecovery() ? kColdBlock : kHeatBlock;
}

// The investment inputs the document keeps (the settings file's defaults until the dialog or a
// case set them).
void TYearForm::ShowKeptInvestment() {
  inputs = Document.Annual();
  // setChecked can emit toggled, and Recompute then copies both tick boxes into inputs. If the
  // kept case has cold off and heat on while the boxes show the reverse, unticking cold would
  // store heat as off before its box is updated. The copy keeps the wanted values through both
  // calls and is put back afterwards.
  const AnnualInputs shown = inputs;
  ui->gbCold->setChecked(shown.coldSeason);
  ui->gbHeat->setChecked(shown.heatSeason);
  inputs = shown;
  ShowDefaults();
}

// What another view or an opened case changed: a whole case restarts both seasons and shows its
// investment; the season shown follows while the dialog is in view (and when it is shown again).
void TYearForm::DocumentChanged(unsigned changes, const void* origin) {
  // Recompute passes this dialog as the origin when it stores its inputs; without this test, a
  // notification of that change would start the next recomputation.
  if (origin == this) return;
  if ((changes & kCaseReplaced) != 0U) {
    // The seasons are reloaded before ShowKeptInvestment, whose Recompute calculates from them.
    // Every row is rewritten here because FollowWindow may leave the other season's rows as they
    // are.
    StartSeasons();
    for (SeasonRow& row : Rows) ShowSeasonRow(row);
  }
  if ((changes & (kAnnualInputsChanged | kCaseReplaced)) != 0U) ShowKeptInvestment();
  // A hidden dialog skips this step, and showEvent catches up by calling FollowWindow itself.
  if ((changes & (kShownInputsChanged | kModeChanged | kSettingsChanged | kCaseReplaced)) != 0U &&
      isVisible())
    FollowWindow();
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
  // mid(2) drops the "ed" of the prefix: "edLato" becomes "lblLato" plus the key for the caption,
  // and the unit label adds "Unit" to that.
  caption->setObjectName(prefix.mid(2).prepend(QStringLiteral("lbl")) + key);
  auto* edit = new QLineEdit(this);
  edit->setObjectName(prefix + key);
  // Recompute cuts the season back out of this name at the same separator, so "caption – lato"
  // yields "lato" in its message. Change the separator in both places, and keep it out of the
  // captions.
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
  // A new row counts as valid although its edit is still empty, so the Recompute that runs during
  // construction is not stopped by it.
  Rows.append(SeasonRow{block, slot, edit, unit, true});
}

void TYearForm::ConnectControls() {
  for (qsizetype i = 0; i < Rows.size(); ++i) {
    // The lambda keeps the row's index, not a reference, because a growing list may move its
    // elements. The rows must therefore keep their order once connected.
    connect(Rows[i].edit, &QLineEdit::textChanged, this, [this, i] { SeasonEdited(Rows[i]); });
  }
  // textChanged also fires when the program sets a text, so code that fills these edits raises
  // Writing first to keep the handler out.
  for (QLineEdit* edit : {ui->edInvestment, ui->edYears, ui->edRate, ui->edEscalation,
                          ui->edGridEmission, ui->edHeatEmission, ui->edEer}) {
    connect(edit, &QLineEdit::textChanged, this, &TYearForm::InvestmentEdited);
  }
  connect(ui->cbExchanger, &QComboBox::currentIndexChanged, this, &TYearForm::InvestmentEdited);
  connect(ui->gbCold, &QGroupBox::toggled, this, &TYearForm::Recompute);
  connect(ui->gbHeat, &QGroupBox::toggled, this, &TYearForm::Recompute);
  connect(ui->btnSaveDefaults, &QPushButton::clicked, this, &TYearForm::SaveDefaults);
  connect(ui->btnSaveChart, &QPushButton::clicked, this, &TYearForm::SaveChart);
  connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::close);
}

void TYearForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FollowWindow();
}

// The season the document shows takes its inputs; both seasons take its units.
void TYearForm::FollowWindow() {
  const int block = Document.ColdRecovery() ? kColdBlock : kHeatBlock;
  bool unitsChanged = false;
  // Only the unit index changes; the base value stays, and the rows are rewritten from GetValue in
  // the new unit.
  for (SlotArray& season : Seasons) {
    for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
      const std::int32_t unit = Document.ShownUnitIndex(n);
      if (season[Index(n)]->UnitIndex == unit) continue;
      season[Index(n)]->UnitIndex = unit;
      unitsChanged = true;
    }
  }
  // The document's inputs overwrite the season it shows, while the other season keeps the values
  // typed here.
  SlotArray& current = Seasons.at(Index(block));
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    current[Index(n)]->BaseValue = Document.ShownInput(n).value;
  }
  for (SeasonRow& row : Rows) {
    // If the document shows heat and no unit changed, the summer rows keep their text, even one
    // that does not convert. Empty edits are filled in either season, which is also how the rows
    // get their first texts.
    if (row.block == block || unitsChanged || row.edit->text().isEmpty()) ShowSeasonRow(row);
  }
  WindowBlock = block;
  ui->lblInvestmentUnit->setText(QStringLiteral("[%1]").arg(MoneyUnit()));
  ui->gbSensitivity->setTitle(
      QStringLiteral("Wrażliwość: prosty okres zwrotu / NPV [%1]").arg(MoneyUnit()));
  Recompute();
}

void TYearForm::ShowSeasonRow(SeasonRow& row) {
  const TMetricClass& slot = *Seasons.at(Index(row.block))[Index(row.slot)];
  const QString text = ShownFixed(slot.GetValue(), Decimals(Document, row.slot), kInputPrecision);
  // The text may carry fewer digits than the stored value. Without the flag, SeasonEdited would
  // read it back and replace the value with the rounded one.
  Writing = true;
  // Setting an equal text would still move the cursor to the end of the edit.
  if (row.edit->text() != text) row.edit->setText(text);
  Writing = false;
  row.valid = true;
  row.unit->setText(QStringLiteral("[%1]").arg(ToQString(slot.UnitName())));
}

// A text that does not convert leaves the slot at its last good value and marks the row invalid,
// which makes Recompute stop if the row counts.
void TYearForm::SeasonEdited(SeasonRow& row) {
  if (Writing) return;
  const std::optional<double> value = ShownNumber(row.edit->text());
  row.valid = value.has_value();
  if (value) {
    SlotArray& season = Seasons.at(Index(row.block));
    season[Index(row.slot)]->SetValue(*value);
    // There is no row for e1, so it is derived here, and only for the season that was edited.
    if (row.slot == kE2Slot) DeriveE1(season);  // e1 follows e2 as in the window
  }
  Recompute();
}

void TYearForm::ShowDefaults() {
  // The flag covers the whole group. Otherwise the first setText would run InvestmentEdited, which
  // reads the edits not yet filled and overwrites inputs with their old contents. The single call
  // at the end then validates everything at once.
  Writing = true;
  ui->edInvestment->setText(
      ShownFixed(inputs.investment, Decimals(Document, kMoneySlot), kInputPrecision));
  ui->edYears->setText(QString::number(inputs.years));
  ui->edRate->setText(ShownGeneral(inputs.ratePercent));
  ui->edEscalation->setText(ShownGeneral(inputs.escalationPercent));
  // The list index stands for the exchanger kind: 1 is RunAroundCoil and 0 is AirToAir.
  // InvestmentEdited decodes it the same way, so the order of the items has to match both.
  ui->cbExchanger->setCurrentIndex(inputs.exchanger == ExchangerKind::RunAroundCoil ? 1 : 0);
  ui->edGridEmission->setText(ShownGeneral(inputs.gridEmission));
  ui->edHeatEmission->setText(ShownGeneral(inputs.heatEmission));
  ui->edEer->setText(ShownGeneral(inputs.coolingEer));
  Writing = false;
  InvestmentEdited();
}

void TYearForm::InvestmentEdited() {
  if (Writing) return;
  InvestmentProblem.clear();
  // Every edit is read even after a failure, so the good ones still reach inputs. A bad one leaves
  // its target unchanged, and only the first bad caption is reported.
  const auto read = [this](QLineEdit* edit, QLabel* caption, double& target) {
    const std::optional<double> value = ShownNumber(edit->text());
    if (value) {
      target = *value;
    } else if (InvestmentProblem.isEmpty()) {
      InvestmentProblem = QStringLiteral("Popraw: ") + caption->text();
    }
  };
  read(ui->edInvestment, ui->lblInvestment, inputs.investment);
  double years = inputs.years;
  read(ui->edYears, ui->lblYears, years);
  // The range is checked before the cast, because converting a double that does not fit into an
  // int is undefined behaviour. A refused number leaves the earlier years in place.
  if (AnnualRangeProblem(AnnualField::Years, years).empty()) inputs.years = static_cast<int>(years);
  read(ui->edRate, ui->lblRate, inputs.ratePercent);
  read(ui->edEscalation, ui->lblEscalation, inputs.escalationPercent);
  read(ui->edGridEmission, ui->lblGridEmission, inputs.gridEmission);
  read(ui->edHeatEmission, ui->lblHeatEmission, inputs.heatEmission);
  read(ui->edEer, ui->lblEer, inputs.coolingEer);
  inputs.exchanger =
      ui->cbExchanger->currentIndex() == 1 ? ExchangerKind::RunAroundCoil : ExchangerKind::AirToAir;
  if (InvestmentProblem.isEmpty()) {
    AnnualInputs checked = inputs;
    // After a refused entry inputs.years still holds, say, the earlier 20, and checking that would
    // judge a number the user no longer sees. The copy carries 0 in its place.
    checked.years = AnnualRangeProblem(AnnualField::Years, years).empty() ? inputs.years : 0;
    InvestmentProblem = QString::fromStdString(CheckAnnualInputs(checked));
  }
  // Each factor names the source of its built-in value.
  const auto source = [](QLabel* label, double value, const LabelledFactor& factor) {
    const QString builtIn = ShownGeneral(factor.value);
    // The comparison is exact, so even a tiny difference makes the label call the value the user's
    // own and quote the built-in one beside it.
    label->setText(value == factor.value
                       ? QStringLiteral("źródło: %1").arg(ToQString(factor.source))
                       : QStringLiteral("wartość własna; domyślnie %1 – %2")
                             .arg(builtIn, ToQString(factor.source)));
  };
  source(ui->lblGridEmissionSource, inputs.gridEmission, kDefaultGridEmission);
  source(ui->lblHeatEmissionSource, inputs.heatEmission, kDefaultHeatEmission);
  source(ui->lblEerSource, inputs.coolingEer, kDefaultCoolingEer);
  Recompute();
}

void TYearForm::Recompute() {
  inputs.coldSeason = ui->gbCold->isChecked();
  inputs.heatSeason = ui->gbHeat->isChecked();
  // Stored before the checks below, so the document gets the tick boxes and the last good numbers
  // even when a bad entry stops the calculation.
  Document.SetAnnualInputs(inputs, this);
  for (const SeasonRow& row : Rows) {
    // A bad summer entry does not matter while the cold season is unticked, but the fan inputs
    // count for the whole year whatever is ticked.
    const bool counted = row.slot == kX2Slot || row.slot == kN1Slot || row.slot == kN2Slot ||
                         (row.block == kColdBlock ? inputs.coldSeason : inputs.heatSeason);
    if (!row.valid && counted) {
      const QString season = row.edit->accessibleName().section(QStringLiteral(" – "), 1);
      ShowProblem(QStringLiteral("Popraw: %1 (%2)").arg(ToQString(Slot(row.slot).caption), season));
      return;
    }
  }
  if (!InvestmentProblem.isEmpty()) {
    ShowProblem(InvestmentProblem);
    return;
  }
  const SeasonInputs cold = SeasonInputsOf(Seasons.at(Index(kColdBlock)));
  const SeasonInputs heat = SeasonInputsOf(Seasons.at(Index(kHeatBlock)));
  outcome = ComputeAnnual(cold, heat, inputs, kScreenNumbers);
  Climate->Follow(cold, heat, inputs);
  SetText(ui->lblWarning, outcome.warning.empty() ? QString()
                                                  : QStringLiteral("Uwaga: ") +
                                                        QString::fromStdString(outcome.warning));
  ui->lblWarning->setToolTip(ui->lblWarning->text());
  // ShowProblem also tells the climate panel about the problem, after Follow has already given it
  // the inputs.
  if (!outcome.figures) {
    ShowProblem(QString::fromStdString(outcome.problem));
    return;
  }
  ShowOutcome();
  ShowSensitivity(ComputeSensitivity(cold, heat, inputs));
  ShowChart();
}

// The currency comes from the unit of kE1Slot as the document shows it, whereas the decimals of
// money figures come from kMoneySlot.
QString TYearForm::MoneyUnit() const { return ToQString(Document.ShownInput(kE1Slot).unit); }

QString TYearForm::Money(double value) const {
  return ShownFixed(value, Decimals(Document, kMoneySlot)) +
         QStringLiteral(" [%1]").arg(MoneyUnit());
}

// Requires outcome.figures to be set; Recompute returns through ShowProblem when it is not.
void TYearForm::ShowOutcome() {
  const AnnualFigures& f = *outcome.figures;
  SetText(ui->lblProblem, QString());
  SetText(ui->lblEnergy,
          ShownFixed(f.energyKwh, Decimals(Document, kEnergySlot)) + QStringLiteral(" [kWh]"));
  SetText(ui->lblSaving, Money(f.savingPerYear));
  SetText(ui->lblChiller, Money(f.chillerSaving));
  SetText(ui->lblNetInvestment, Money(f.netInvestment));
  SetText(ui->lblNpv, Money(f.npv));
  SetText(ui->lblSimplePayback,
          ToQString(PaybackText(f.simplePayback, inputs.years, kScreenNumbers)));
  SetText(ui->lblDiscountedPayback,
          ToQString(PaybackText(f.discountedPayback, inputs.years, kScreenNumbers)));
  // A figure that may be undefined carries either a value or a reason, and the reason is then
  // shown in its place. The added SFP below works the same way.
  SetText(ui->lblIrr, f.irrPercent.value
                          ? ShownFixed(*f.irrPercent.value, 2) + QStringLiteral(" [%]")
                          : QString::fromStdString(f.irrPercent.reason));
  SetText(ui->lblCo2, ShownFixed(f.co2KgPerYear, 0) + QStringLiteral(" [kg/rok]"));
  // The verdict comes from the flag in the figures and not from comparing the rounded numbers
  // shown. A "%" followed by a space is plain text to arg().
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
  // This text has to be set before ShowChart, which reads it from the label as the message for the
  // empty chart.
  SetText(ui->lblProblem, problem);
  Climate->FollowProblem();
  ui->tblSensitivity->clearContents();
  // Recompute can arrive here before calculating anything new, with the figures of the previous
  // run still present; dropping them makes ShowChart take its empty branch.
  outcome.figures.reset();
  ShowChart();
}

void TYearForm::ShowSensitivity(const SensitivityTable& table) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const QString text = ToQString(SensitivityCellText(table.at(Index(i)).at(Index(j)),
                                                         inputs.years, kScreenNumbers, 0, "\n"));
      QTableWidgetItem* item = ui->tblSensitivity->item(i, j);
      // clearContents in ShowProblem deletes the cells' items, so they are created again on
      // demand. The table owns each item passed to setItem.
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

void TYearForm::ShowChart() {
  CashFlowPicture picture;
  picture.moneyUnit = MoneyUnit();
  if (outcome.figures) {
    const AnnualFigures& f = *outcome.figures;
    picture.cumulative = f.cumulativeDiscounted;
    // Without a discounted payback the curve is still drawn, and the picture's payback fields keep
    // their defaults.
    if (f.discountedPayback.value) {
      picture.paybackYear = *f.discountedPayback.value;
      picture.paybackText =
          QStringLiteral("zwrot zdyskontowany: %1")
              .arg(ToQString(PaybackText(f.discountedPayback, inputs.years, kScreenNumbers)));
    }
  } else {
    picture.emptyText = ui->lblProblem->text();
  }
  Chart->SetPicture(picture);
}

void TYearForm::SaveDefaults() {
  // Only the investment inputs are saved as defaults, so a bad season entry does not block saving.
  if (!InvestmentProblem.isEmpty()) {
    QMessageBox::warning(
        this, windowTitle(),
        QStringLiteral("Popraw dane inwestycji przed zapisem: %1.").arg(InvestmentProblem));
    return;
  }
  if (!SaveAnnualDefaults(inputs)) {
    ReportApplicationError(QStringLiteral("Nie można zapisać pliku ustawień %1")
                               .arg(QString::fromStdString(SettingsFilePath().string())));
  }
}

// Exports the picture the chart currently holds at a fixed size, whatever the size of the dialog.
// The painting callback refers to that picture and to the local font, so it must not be kept
// beyond this call.
bool TYearForm::SaveChartTo(const QString& path, QString* error) const {
  const CashFlowPicture& picture = Chart->Picture();
  const QFont font = Chart->font();
  return SaveChartFile(
      path, kExportSize, kPngPixelRatio, Chart->accessibleName(),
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
