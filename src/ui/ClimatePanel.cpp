// The climate panel keeps its inputs in the case document (through ClimateToolState), reloads the
// weather year only when its source changes, and computes the year again on every keystroke of its
// own edits or the dialog's.
#include "ClimatePanel.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableWidget>
#include <cmath>
#include <utility>

#include "Accessibility.h"
#include "AnnualText.h"
#include "CaseDocument.h"
#include "ClimateChartView.h"
#include "ClimateState.h"
#include "NumberText.h"
#include "QtText.h"
#include "SettingsStore.h"
#include "ShownDecimals.h"
#include "Stations.h"
#include "WeatherYear.h"
#include "ui_ClimatePanel.h"

namespace zarvik {
namespace {

// Turns the panel's inputs, a loaded weather year and the dialog's two seasons into one result,
// shown in a table, a summary line and two charts. The user's changes go into inputs_, which
// KeepInputs passes on to the case before Recompute checks everything and ends in ShowProblem or
// ShowOutcome. Changes made elsewhere arrive through the document subscription and travel the
// other way, from the case into the controls. The flag writing_ keeps the two directions apart.
// When the source changes, weather_ has to be renewed before Recompute, which only reads it.
constexpr int kMoneySlot = kC3Slot;  // decimals of money figures, as the dialog shows them
constexpr int kEnergySlot = kESlot;  // decimals of energy figures
constexpr int kMoneySlotOfUnit = kE1Slot;
const char* const kDefaultStation = "Warszawa";

// The rows of the comparison table.
enum Row { kHeatRow, kColdRow, kEnergyRow, kSavingRow, kNpvRow, kPaybackRow, kIrrRow, kCo2Row };
// Has to equal the number of Row values above: the loops over the table's cells run up to it, so a
// new row needs both changed.
constexpr int kRows = 8;

// The item data of the source list: a station's name, or this mark for the weather file.
constexpr int kFileItem = Qt::UserRole + 1;

// Reads the settings at each call, so a changed precision takes effect the next time the figures
// are shown.
int Decimals(const CaseDocument& document, int slot) {
  return ShownDecimals(document.CurrentSettings().Precisions, slot);
}

// A rate without a value shows its reason in the same cell instead of a number.
QString Rate(const OptionalFigure& figure) {
  return figure.value ? ShownFixed(*figure.value, 2) : QString::fromStdString(figure.reason);
}

// Equal text returns early, so a recomputation that changes nothing announces nothing. The label
// takes the new text before the announcement, which is given the old one.
void SetText(QLabel* label, const QString& text) {
  const QString old = label->text();
  if (old == text) return;
  label->setText(text);
  AnnounceTextChange(*label, old);
}

// The indexes follow the order of the entries in cbDays, and IndexOfDays is the inverse; both have
// to change together. An index of -1, no selection, counts as every day.
ScheduleDays DaysOfIndex(int index) {
  switch (index) {
    case 0: return ScheduleDays::MondayToFriday;
    case 1: return ScheduleDays::MondayToSaturday;
    default: return ScheduleDays::EveryDay;
  }
}

int IndexOfDays(ScheduleDays days) {
  switch (days) {
    case ScheduleDays::MondayToFriday: return 0;
    case ScheduleDays::MondayToSaturday: return 1;
    case ScheduleDays::EveryDay: return 2;
  }
  return 2;
}

}  // namespace

// The order of steps matters: the station list is filled before ShowInputs looks up the case's
// station in it, and the cells and charts exist before Recompute writes to them. No seasons are
// known yet, so the first Recompute cannot show figures; they come after the dialog calls Follow.
TClimatePanel::TClimatePanel(CaseDocument& document, ClimateToolState& state, QWidget* parent)
    : QWidget(parent),
      ui(new ::Ui::ClimatePanel),
      Document(document),
      State(state),
      inputs_(State.Inputs()) {
  ui->setupUi(this);
  monthly_ = new ClimateChartView(MonthlyEnergyChart{}, ui->tabMonthly);
  monthly_->setObjectName(QStringLiteral("chMonthly"));
  monthly_->setAccessibleName(QStringLiteral("Energia odzyskana w miesiącach"));
  ui->vlMonthly->addWidget(monthly_);
  duration_ = new ClimateChartView(DurationCurveChart{}, ui->tabDuration);
  duration_->setObjectName(QStringLiteral("chDuration"));
  duration_->setAccessibleName(QStringLiteral("Uporządkowany wykres temperatury zewnętrznej"));
  ui->vlDuration->addWidget(duration_);
  ui->tblClimate->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  ui->tblClimate->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < 2; ++column) {
      // Every cell gets its item here, because ShowProblem and ShowOutcome use item(row, column)
      // without checking for null.
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      ui->tblClimate->setItem(row, column, item);
    }
  }
  // Close rows: the dialog's third column must hold the whole panel on a 1280x720 screen.
  ui->vlClimate->setContentsMargins(4, 4, 4, 4);
  ui->vlClimate->setSpacing(4);
  ui->glClimate->setVerticalSpacing(3);
  ui->cbStation->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ui->cbStation->setMinimumContentsLength(14);
  FillStations();
  ShowInputs();
  ReloadWeather();
  ConnectControls();
  // A case opened while the panel exists shows its own inputs at once.
  Listener = Document.Subscribe([this](unsigned changes, const void* origin) {
    // KeepInputs passes `this` as the origin, so the panel's own writes are skipped here and do
    // not rewrite the edit the user is typing in.
    if (origin == this || (changes & (kClimateInputsChanged | kCaseReplaced)) == 0U) return;
    const ClimateInputs kept = State.Inputs();
    // Equal inputs need no work after a plain change, but a replaced case goes on even then, so
    // its weather source is loaded afresh.
    if (kept == inputs_ && (changes & kCaseReplaced) == 0U) return;
    inputs_ = kept;
    ShowInputs();
    ReloadWeather();
    Recompute();
  });
  Recompute();
}

// The subscribed callback captures `this`, so it has to be removed before the panel is gone.
TClimatePanel::~TClimatePanel() { Document.Unsubscribe(Listener); }

// The user's own change, kept in the case.
void TClimatePanel::KeepInputs() { State.Keep(inputs_, this); }

// The table is as tall as its rows, never scrolled; its rows are measured in the shown font.
void TClimatePanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  QTableWidget* table = ui->tblClimate;
  table->resizeRowsToContents();
  // Header, rows and the frame's top and bottom edges: a header of 24, eight rows of 20 and a
  // frame of 1 give 24 + 160 + 2 = 186 pixels.
  table->setFixedHeight(table->horizontalHeader()->sizeHint().height() +
                        table->verticalHeader()->length() + 2 * table->frameWidth());
}

// Empties the column from the front, always taking item 0 since the rest move up, and keeps the
// order in the new page. The tab widget is added last, when the column is empty, or the loop would
// move it too.
void TClimatePanel::InsertAsTab(QBoxLayout* column) {
  QWidget* owner = column->parentWidget();
  auto* tabs = new QTabWidget(owner);
  tabs->setObjectName(QStringLiteral("twYear"));
  auto* page = new QWidget(tabs);
  page->setObjectName(QStringLiteral("tabCashFlow"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  while (column->count() > 0) {
    // The stretch belongs to the column's slot and has to be read before takeAt removes it.
    const int stretch = column->stretch(0);
    QLayoutItem* item = column->takeAt(0);
    if (QWidget* widget = item->widget()) {
      layout->addWidget(widget, stretch);
      // addWidget makes a layout item of its own, so the old wrapper is left over and has to be
      // deleted.
      delete item;
    } else if (QLayout* inner = item->layout()) {
      // A layout is its own item and must have no parent before another layout adopts it; it is
      // moved, so it is not deleted.
      inner->setParent(nullptr);
      layout->addLayout(inner, stretch);
    } else {
      layout->addItem(item);
    }
  }
  tabs->addTab(page, QStringLiteral("Przepływy i wrażliwość"));
  tabs->addTab(this, QStringLiteral("Rok klimatyczny"));
  column->addWidget(tabs);
}

// The station's bare name is stored as item data, and ShowInputs, MethodChosen and SourceChosen go
// by that data, so the visible label can change freely.
void TClimatePanel::FillStations() {
  writing_ = true;
  for (const Station& station : BuiltInStations()) {
    ui->cbStation->addItem(QStringLiteral("%1 – strefa %2 (rok syntetyczny)")
                               .arg(ToQString(station.name), ToQString(ZoneName(station.zone))),
                           ToQString(station.name));
  }
  writing_ = false;
}

void TClimatePanel::ConnectControls() {
  // One radio button is enough, as MethodChosen reads its state for both directions.
  connect(ui->rbClimate, &QRadioButton::toggled, this, &TClimatePanel::MethodChosen);
  // `activated` comes only from the user's pick, unlike currentIndexChanged, so setCurrentIndex
  // calls in this class do not reach SourceChosen.
  connect(ui->cbStation, &QComboBox::activated, this, &TClimatePanel::SourceChosen);
  connect(ui->btnWeatherFile, &QPushButton::clicked, this, &TClimatePanel::ChooseWeatherFile);
  for (QLineEdit* edit : {ui->edHours, ui->edSetpoint, ui->edExhaustRh, ui->edMoisture})
    connect(edit, &QLineEdit::textChanged, this, &TClimatePanel::EditChanged);
  connect(ui->cbDays, &QComboBox::currentIndexChanged, this, &TClimatePanel::EditChanged);
  connect(ui->chkFrost, &QCheckBox::toggled, this, &TClimatePanel::EditChanged);
}

// The controls take the inputs' values; nothing of this counts as the user's typing.
void TClimatePanel::ShowInputs() {
  writing_ = true;
  ui->rbClimate->setChecked(inputs_.method == YearMethod::Climate);
  ui->rbDesign->setChecked(inputs_.method == YearMethod::Design);
  // The weather file has an entry of its own at the end of the list while it is the source.
  const int files = ui->cbStation->findData(true, kFileItem);
  // The old file entry goes first, so the list holds at most one even when one weather file
  // replaces another.
  if (files >= 0) ui->cbStation->removeItem(files);
  if (!inputs_.weatherPath.empty()) {
    const QString path = QString::fromStdString(inputs_.weatherPath);
    ui->cbStation->addItem(QStringLiteral("plik: %1").arg(QFileInfo(path).fileName()));
    const int index = ui->cbStation->count() - 1;
    ui->cbStation->setItemData(index, true, kFileItem);
    ui->cbStation->setItemData(index, path, Qt::ToolTipRole);
    ui->cbStation->setCurrentIndex(index);
  } else {
    const int index = ui->cbStation->findData(ToQString(inputs_.station));
    // A station that is not in the list gives -1, which clears the selection.
    ui->cbStation->setCurrentIndex(index);
  }
  ui->edHours->setText(QString::fromStdString(ScheduleHoursText(inputs_.schedule)));
  ui->cbDays->setCurrentIndex(IndexOfDays(inputs_.schedule.days));
  ui->edSetpoint->setText(ShownGeneral(inputs_.supplySetpoint));
  ui->edExhaustRh->setText(ShownGeneral(inputs_.exhaustRh));
  ui->edMoisture->setText(ShownGeneral(inputs_.moistureEfficiency));
  ui->chkFrost->setChecked(inputs_.frostProtection);
  // The edits now show the stored values, so a complaint about earlier typing no longer applies.
  editProblem_.clear();
  writing_ = false;
}

void TClimatePanel::MethodChosen() {
  if (writing_) return;
  inputs_.method = ui->rbClimate->isChecked() ? YearMethod::Climate : YearMethod::Design;
  // The climate year needs a source: the first choice is the station of the middle zone.
  if (inputs_.method == YearMethod::Climate && inputs_.station.empty() &&
      inputs_.weatherPath.empty()) {
    const Station* station = FindStation(kDefaultStation);
    // Without the default station the first built-in one serves. If there is none at all, the
    // source stays empty and Recompute asks for a choice.
    if (station == nullptr && !BuiltInStations().empty()) station = &BuiltInStations().front();
    if (station != nullptr) {
      inputs_.station = station->name;
      writing_ = true;
      ui->cbStation->setCurrentIndex(ui->cbStation->findData(ToQString(station->name)));
      writing_ = false;
      ReloadWeather();
    }
  }
  KeepInputs();
  Recompute();
}

void TClimatePanel::SourceChosen(int index) {
  // Picking the weather file's own entry again changes nothing, since that entry exists only while
  // the file is the source.
  if (writing_ || index < 0 || ui->cbStation->itemData(index, kFileItem).toBool()) return;
  inputs_.station = ui->cbStation->itemData(index).toString().toStdString();
  // Station and weather file exclude each other: choosing one clears the other here and in
  // LoadWeatherFile, and the checksum goes with its path.
  inputs_.weatherPath.clear();
  inputs_.weatherChecksum.clear();
  const int files = ui->cbStation->findData(true, kFileItem);
  if (files >= 0) ui->cbStation->removeItem(files);
  ReloadWeather();
  KeepInputs();
  Recompute();
}

void TClimatePanel::ChooseWeatherFile() {
  // The dialog opens in the folder of the current weather file, if there is one.
  const QString folder =
      inputs_.weatherPath.empty()
          ? QString()
          : QFileInfo(QString::fromStdString(inputs_.weatherPath)).absolutePath();
  QFileDialog dialog(this, QStringLiteral("Wczytaj plik pogodowy"), folder,
                     QStringLiteral("Pliki pogodowe (*.epw *.csv);;Wszystkie pliki (*)"));
  dialog.setObjectName(QStringLiteral("WeatherFileDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  LoadWeatherFile(dialog.selectedFiles().first());
}

// Both the year and the checksum are obtained before any member is touched, so either failure can
// return with the former source intact. Success also switches the method to the climate year.
void TClimatePanel::LoadWeatherFile(const QString& path) {
  const std::filesystem::path file(QFile::encodeName(path).toStdString());
  WeatherRead read = ReadWeatherFile(file);
  std::optional<std::string> checksum;
  if (read.year) checksum = WeatherFileChecksum(file);
  if (!read.year || !checksum) {
    const QString reason = read.year ? QStringLiteral("Nie można odczytać pliku „%1”.").arg(path)
                                     : QString::fromStdString(read.error);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Plik pogodowy"), reason, QMessageBox::Ok,
                    this);
    box.setObjectName(QStringLiteral("WeatherFileRefusedBox"));
    // Plain text keeps a path or message containing markup characters from being rendered as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return;
  }
  inputs_.weatherPath = file.string();
  inputs_.weatherChecksum = *checksum;
  inputs_.station.clear();
  inputs_.method = YearMethod::Climate;
  // The year just read is moved in directly instead of calling ReloadWeather, which would load the
  // source a second time.
  weather_ = std::make_shared<const WeatherYear>(std::move(*read.year));
  weatherError_.clear();
  weatherNotice_.clear();
  ShowInputs();
  KeepInputs();
  Recompute();
}

// Reads all the edits at any change. A field that parses goes into inputs_ even when another does
// not, and a faulty one leaves its last good value there. The case therefore keeps usable numbers
// while editProblem_ holds back the result.
void TClimatePanel::EditChanged() {
  if (writing_) return;
  editProblem_.clear();
  const auto problem = [this](const QLabel* caption) {
    // Only the first problem is kept: with both the set point and the humidity unreadable, the
    // message names the set point, which is read first.
    if (editProblem_.isEmpty()) {
      editProblem_ = QStringLiteral("Popraw: %1").arg(caption->buddy()->accessibleName());
    }
  };
  if (const std::optional<Schedule> hours = ParseScheduleHours(ui->edHours->text().toStdString())) {
    inputs_.schedule.fromHour = hours->fromHour;
    inputs_.schedule.toHour = hours->toHour;
  } else {
    editProblem_ = QStringLiteral(
        "Popraw: godziny pracy od-do, np. 8-18 (pełne godziny od 0 do 24, początek przed końcem)");
  }
  inputs_.schedule.days = DaysOfIndex(ui->cbDays->currentIndex());
  const auto read = [&](QLineEdit* edit, const QLabel* caption, double& target) {
    if (const std::optional<double> value = ShownNumber(edit->text())) {
      target = *value;
    } else {
      problem(caption);
    }
  };
  read(ui->edSetpoint, ui->lblSetpoint, inputs_.supplySetpoint);
  read(ui->edExhaustRh, ui->lblExhaustRh, inputs_.exhaustRh);
  read(ui->edMoisture, ui->lblMoisture, inputs_.moistureEfficiency);
  inputs_.frostProtection = ui->chkFrost->isChecked();
  KeepInputs();
  Recompute();
}

// Drops the old year before loading, so a failed load cannot leave the previous source's data in
// use.
void TClimatePanel::ReloadWeather() {
  weather_.reset();
  weatherError_.clear();
  weatherNotice_.clear();
  // No source is not an error: the message stays empty and Recompute asks for a station or file
  // instead.
  if (inputs_.station.empty() && inputs_.weatherPath.empty()) return;
  const WeatherSource source = LoadWeatherSource(inputs_);
  weather_ = source.year;
  weatherError_ = QString::fromStdString(source.error);
  weatherNotice_ = QString::fromStdString(source.notice);
}

// The inputs are copied, because later edits in the panel recompute from them without the dialog
// calling again.
void TClimatePanel::Follow(const SeasonInputs& cold, const SeasonInputs& heat,
                           const AnnualInputs& annual) {
  cold_ = cold;
  heat_ = heat;
  annual_ = annual;
  Recompute();
}

// annual_ may stay as it was: the missing seasons already stop Recompute before it is used.
void TClimatePanel::FollowProblem() {
  cold_.reset();
  heat_.reset();
  Recompute();
}

// The checks run in a fixed order and the first failure is the one shown. They also guard the
// dereferences below, as weather_, cold_ and heat_ can each be empty.
void TClimatePanel::Recompute() {
  const bool climate = inputs_.method == YearMethod::Climate;
  ui->wgClimateInputs->setEnabled(climate);
  ui->tblClimate->setEnabled(climate);
  ui->twClimate->setEnabled(climate);
  QString source;
  if (weather_) source = ToQString(weather_->sourceLabel);
  if (!weatherNotice_.isEmpty()) source += QStringLiteral("\n") + weatherNotice_;
  SetText(ui->lblSource, source);
  // With the design method the panel is greyed out and its results are cleared without a message.
  if (!climate) {
    ShowProblem(QString());
    return;
  }
  // This has to come before the check of inputs_: after "abc" is typed as the set point, inputs_
  // still holds the last good number and could pass.
  if (!editProblem_.isEmpty()) {
    ShowProblem(editProblem_);
    return;
  }
  if (const std::string problem = CheckClimateInputs(inputs_); !problem.empty()) {
    ShowProblem(QString::fromStdString(problem));
    return;
  }
  if (!weather_) {
    ShowProblem(weatherError_.isEmpty() ? QStringLiteral("Wybierz stację albo plik pogodowy")
                                        : weatherError_);
    return;
  }
  if (!cold_ || !heat_) {
    ShowProblem(QStringLiteral("Popraw dane sezonów i inwestycji"));
    return;
  }
  ClimateOutcome outcome =
      ComputeClimateYear(*weather_, *cold_, *heat_, annual_, inputs_, kScreenNumbers);
  // Only the climate figures are required; missing design figures are let through and leave cells
  // of the second column blank.
  if (!outcome.year || !outcome.annual.figures) {
    // The climate calculation's own message comes first, and the annual one is used when that is
    // empty.
    const std::string& problem = outcome.problem.empty() ? outcome.annual.problem : outcome.problem;
    ShowProblem(QString::fromStdString(problem));
    return;
  }
  // Stored before the call, since ShowOutcome takes its data from outcome_ and not from an
  // argument.
  outcome_ = std::move(outcome);
  ShowOutcome();
}

// Clears the stored outcome, the table, the summary and both charts together, so no earlier
// figures stand beside the message. An empty `problem` just blanks the panel.
void TClimatePanel::ShowProblem(const QString& problem) {
  outcome_.reset();
  SetText(ui->lblClimateProblem, problem);
  SetText(ui->lblHoursSummary, QString());
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < 2; ++column)
      ui->tblClimate->item(row, column)->setText(QString());
  }
  monthly_->SetChart(MonthlyEnergyChart{});
  duration_->SetChart(DurationCurveChart{});
}

QString TClimatePanel::MoneyUnit() const {
  return ToQString(Document.ShownInput(kMoneySlotOfUnit).unit);
}

// Needs outcome_ and its year to be set, which Recompute has checked; both are dereferenced at
// once.
void TClimatePanel::ShowOutcome() {
  const ClimateOutcome& outcome = *outcome_;
  const ClimateYear& year = *outcome.year;
  SetText(ui->lblClimateProblem, QString());
  const QString unit = MoneyUnit();
  // These two headings carry the money unit, so they are written again with each outcome.
  ui->tblClimate->verticalHeaderItem(kSavingRow)
      ->setText(QStringLiteral("Oszczędność roczna S [%1]").arg(unit));
  ui->tblClimate->verticalHeaderItem(kNpvRow)->setText(QStringLiteral("NPV [%1]").arg(unit));
  // Fills one column: 0 for the climate year, 1 for the design method.
  const auto fill = [this](int column, double heat, double cold,
                           const std::optional<AnnualFigures>& figures) {
    const auto cell = [&](int row, const QString& text) {
      ui->tblClimate->item(row, column)->setText(text);
    };
    const int energy = Decimals(Document, kEnergySlot);
    cell(kHeatRow, ShownFixed(heat, energy));
    cell(kColdRow, ShownFixed(cold, energy));
    if (!figures) {
      // The heat and cold rows do not depend on the figures; the other six are blanked so that an
      // earlier outcome's text does not remain.
      for (const int row : {kEnergyRow, kSavingRow, kNpvRow, kPaybackRow, kIrrRow, kCo2Row})
        cell(row, QString());
      return;
    }
    cell(kEnergyRow, ShownFixed(figures->energyKwh, energy));
    cell(kSavingRow, ShownFixed(figures->savingPerYear, Decimals(Document, kMoneySlot)));
    cell(kNpvRow, ShownFixed(figures->npv, Decimals(Document, kMoneySlot)));
    cell(kPaybackRow,
         ToQString(PaybackText(figures->simplePayback, annual_.years, kScreenNumbers)));
    cell(kIrrRow, Rate(figures->irrPercent));
    cell(kCo2Row, ShownFixed(figures->co2KgPerYear, 0));
  };
  fill(0, year.heatKwh, year.coldKwh, outcome.annual.figures);
  fill(1, year.designHeatKwh, year.designColdKwh, outcome.design.figures);
  // Runs after both fills, because each tooltip joins the texts of the two columns with the row's
  // heading.
  for (int row = 0; row < kRows; ++row) {
    QTableWidgetItem* item = ui->tblClimate->item(row, 0);
    item->setToolTip(QStringLiteral("%1: %2 (obliczeniowo: %3)")
                         .arg(ui->tblClimate->verticalHeaderItem(row)->text(), item->text(),
                              ui->tblClimate->item(row, 1)->text()));
  }
  SetText(ui->lblHoursSummary,
          QStringLiteral("Godziny pracy %1: grzanie %2 (w tym szronienie %3), chłodzenie %4, "
                         "bypass %5")
              .arg(year.operatingHours)
              .arg(year.heatingHours)
              .arg(year.frostHours)
              .arg(year.coolingHours)
              .arg(year.bypassHours));
  MonthlyEnergyChart bars;
  // Index 0 is the first month in both the year and the chart; `at` throws if either holds fewer
  // than 12 entries.
  for (std::size_t m = 0; m < 12; ++m) {
    bars.heatKwh.at(m) = year.months.at(m).heatKwh;
    bars.coldKwh.at(m) = year.months.at(m).coldKwh;
  }
  monthly_->SetChart(bars);
  duration_->SetChart(DurationCurveChart{year.operatingTemperatures, year.heatingBelow,
                                         year.coolingAbove, year.frostBelow});
}

}  // namespace zarvik
