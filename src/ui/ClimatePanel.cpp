// The climate panel: a view of the climate year's inputs of the case document (kept through
// ClimateToolState) and of the document's year, both climate and design method figures side by
// side.
#include "ClimatePanel.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "Accessibility.h"
#include "AnnualText.h"
#include "CaseDocument.h"
#include "ClimateChartView.h"
#include "ClimateState.h"
#include "NumberText.h"
#include "QtText.h"
#include "Schedule.h"
#include "SettingsStore.h"
#include "ShownDecimals.h"
#include "Stations.h"
#include "WeatherFigures.h"
#include "WeatherYear.h"
#include "YearEvaluation.h"
#include "ui_ClimatePanel.h"

namespace zarvik {
namespace {

// Edits the inputs of the climate year and compares its result with the design method's in a table
// of two columns, beside two charts. A change in a control goes through Keep into
// ClimateToolState; when the document reports changed inputs or a replaced case, ShowInputs writes
// the stored values back into the controls. ShowYear shows either the first problem in the way or
// the outcome. unread_ lists the edits whose text has no value yet: ShowInputs leaves those texts
// alone, and Outcome() gives nothing until the list is empty.
constexpr int kMoneySlot = kC3Slot;  // decimals of money figures, as the dialog shows them
constexpr int kEnergySlot = kESlot;  // decimals of energy figures
// The input whose unit MoneyUnit() takes for the money rows of the table.
constexpr int kMoneySlotOfUnit = kE1Slot;
// The source MethodChosen sets when the climate method is chosen without one; if the built-in list
// lacks this name, its first station is taken.
const char* const kDefaultStation = "Warszawa";

// The rows of the comparison table.
enum Row { kHeatRow, kColdRow, kEnergyRow, kSavingRow, kNpvRow, kPaybackRow, kIrrRow, kCo2Row };
// Must equal the number of values in Row: the loops over the table and the array of cell texts in
// ShowOutcome are sized by it.
constexpr int kRows = 8;

// The item data of the source list: a station's name, or this mark for the weather file.
constexpr int kFileItem = Qt::UserRole + 1;

// Read from the current settings at each call, so a changed precision shows the next time the
// table is filled.
int Decimals(const CaseDocument& document, int slot) {
  return ShownDecimals(document.CurrentSettings().Precisions, slot);
}

// A figure without a value carries a reason in words, which then takes the number's place in the
// cell.
QString Rate(const OptionalFigure& figure) {
  return figure.value ? ShownFixed(*figure.value, 2) : QString::fromStdString(figure.reason);
}

// Unchanged text returns early, so assistive technology is told of real changes alone. The old
// text has to be read before setText replaces it, because the announcement needs it.
void SetText(QLabel* label, const QString& text) {
  const QString old = label->text();
  if (old == text) return;
  label->setText(text);
  AnnounceTextChange(*label, old);
}

// The name of a row of the comparison table as its header shows it, money in `unit`.
QString RowName(int row, const QString& unit) {
  switch (row) {
    case kHeatRow: return QStringLiteral("Ciepło odzyskane [kWh]");
    case kColdRow: return QStringLiteral("Chłód odzyskany [kWh]");
    case kEnergyRow: return QStringLiteral("Energia razem [kWh]");
    case kSavingRow: return QStringLiteral("Oszczędność roczna S [%1]").arg(unit);
    case kNpvRow: return QStringLiteral("NPV [%1]").arg(unit);
    case kPaybackRow: return QStringLiteral("Prosty okres zwrotu");
    case kIrrRow: return QStringLiteral("IRR [%]");
    case kCo2Row:
    default: return QStringLiteral("Unikn. emisja CO2 [kg/rok]");
  }
}

// The index is the entry's place in cbDays, so the order of that list must match these cases and
// IndexOfDays, the inverse. Other indexes, such as -1 for no selection, count as every day.
ScheduleDays DaysOfIndex(int index) {
  switch (index) {
    case 0: return ScheduleDays::MondayToFriday;
    case 1: return ScheduleDays::MondayToSaturday;
    default: return ScheduleDays::EveryDay;
  }
}

// The switch has no default, so a compiler can point out a day range added later and not handled
// here; the return after it covers a value outside the enumeration.
int IndexOfDays(ScheduleDays days) {
  switch (days) {
    case ScheduleDays::MondayToFriday: return 0;
    case ScheduleDays::MondayToSaturday: return 1;
    case ScheduleDays::EveryDay: return 2;
  }
  return 2;
}

}  // namespace

// The order of the steps matters: the cells and the stations must exist before ShowInputs fills
// the controls, and ConnectControls follows it, so that this first filling is not taken for the
// user's changes.
TClimatePanel::TClimatePanel(CaseDocument& document, ClimateToolState& state, QWidget* parent)
    : QWidget(parent), ui(new ::Ui::ClimatePanel), Document(document), State(state) {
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
      // Each cell gets its item once, here. ShowProblem and ShowOutcome later set texts through
      // item(), which is null for a cell that never got one.
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      ui->tblClimate->setItem(row, column, item);
    }
  }
  // Close rows: the dialog's third column must hold the whole panel on a 1280x720 screen.
  ui->vlClimate->setContentsMargins(4, 4, 4, 4);
  ui->vlClimate->setSpacing(4);
  ui->glClimate->setVerticalSpacing(3);
  // The closed drop-down is sized for about 14 characters rather than for its longest entry;
  // FillStations makes the opened list wide enough for whole texts.
  ui->cbStation->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ui->cbStation->setMinimumContentsLength(14);
  FillStations();
  ShowInputs();
  ConnectControls();
  // A case opened, an undo or another view's change shows at once.
  connect(&Document, &CaseDocument::changed, this, [this](const CaseChanges& changes) {
    // The unread texts belong to the case that was replaced. They must be forgotten before
    // ShowInputs runs, or it would leave them standing in the new case.
    if (changes.Has(kCaseReplaced)) unread_.clear();
    if (changes.Has(kClimateInputsChanged | kCaseReplaced)) ShowInputs();
  });
}

TClimatePanel::~TClimatePanel() = default;

ClimateInputs TClimatePanel::Inputs() const { return State.Inputs(); }

// Gives the outcome while no edit is unread, the dialog has reported no problem and the climate
// year has both its hours and its annual figures. Otherwise it returns a static empty optional, so
// that there is something to refer to in that case too.
const std::optional<ClimateOutcome>& TClimatePanel::Outcome() const {
  static const std::optional<ClimateOutcome> kNone;
  const YearEvaluation& year = Document.Year();
  if (!unread_.isEmpty() || !dialogProblem_.isEmpty() || year.Method() != YearMethod::Climate ||
      !year.climate || !year.climate->year || !year.climate->annual.figures)
    return kNone;
  return year.climate;
}

// The user's own change, kept in the case.
void TClimatePanel::Keep(const ClimateInputs& inputs, const QString& what) {
  State.Keep(inputs, what);
}

// The table is as tall as its rows, never scrolled; its rows are measured in the shown font. A
// payback or an IRR may take two lines ("nieokreślona (zwrot natychmiastowy)"): their rows keep
// room for both, so that no row is lost and nothing moves when such a text changes its length.
void TClimatePanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  QTableWidget* table = ui->tblClimate;
  // The rows are first fitted to their contents to learn the height of one line. The Fixed mode
  // set next keeps the heights given below; under ResizeToContents the header would fit the rows
  // to their texts again.
  table->resizeRowsToContents();
  QHeaderView* rows = table->verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  const int oneLine = rows->sectionSize(kHeatRow);  // a figure: always one line
  const int line = table->fontMetrics().lineSpacing();
  for (int row = 0; row < kRows; ++row)
    rows->resizeSection(row, row == kPaybackRow || row == kIrrRow ? oneLine + line : oneLine);
  // Header, rows and the frame at top and bottom. With one-line rows of 20 pixels and a line
  // spacing of 15, the payback and IRR rows take 35 each and the other six 20, so the rows add up
  // to 190.
  table->setFixedHeight(table->horizontalHeader()->sizeHint().height() + rows->length() +
                        2 * table->frameWidth());
}

// Moves what the column holds, in its order, to the first page of a new tab widget and makes this
// panel the second page; the column then holds the tab widget alone. The widgets are moved, not
// made anew, so pointers to them stay valid.
void TClimatePanel::InsertAsTab(QBoxLayout* column) {
  QWidget* owner = column->parentWidget();
  auto* tabs = new QTabWidget(owner);
  tabs->setObjectName(QStringLiteral("twYear"));
  auto* page = new QWidget(tabs);
  page->setObjectName(QStringLiteral("tabCashFlow"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  // Each takeAt(0) moves the remaining items up, so index 0 is the next one until the column is
  // empty. The stretch belongs to the place in the column and has to be read before the item is
  // taken.
  while (column->count() > 0) {
    const int stretch = column->stretch(0);
    QLayoutItem* item = column->takeAt(0);
    if (QWidget* widget = item->widget()) {
      layout->addWidget(widget, stretch);
      // takeAt hands the item over to the caller. It merely wraps the widget, which has an item of
      // its own in the new layout by now, so the old one is deleted.
      delete item;
    } else if (QLayout* inner = item->layout()) {
      // addLayout accepts a layout that has no parent, so the tie to the old column is cut first.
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

// The entries stand in the order of BuiltInStations(), and both ShowInputs and SourceChosen use an
// entry's index as the station's index. Other entries may therefore come only after the stations.
void TClimatePanel::FillStations() {
  for (const Station& station : BuiltInStations()) {
    ui->cbStation->addItem(QStringLiteral("%1 – strefa %2 (rok syntetyczny)")
                               .arg(ToQString(station.name), ToQString(ZoneName(station.zone))),
                           ToQString(station.name));
  }
  // The list shows every source whole, however narrow the drop-down stands.
  const QFontMetrics metrics(ui->cbStation->font());
  int widest = 0;
  for (int i = 0; i < ui->cbStation->count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(ui->cbStation->itemText(i)));
  // The list gets the longest text plus six average characters: 300 pixels of text and an average
  // of 7 give 342.
  ui->cbStation->view()->setMinimumWidth(widest + 6 * metrics.averageCharWidth());
}

// Setting a control from code emits most of the signals connected here, so what ShowInputs writes
// comes back through these handlers. It ends there, because ShowInputs changes an edit's text only
// when its value differs from the stored one. The source list is connected through `activated`,
// which the user's choice alone emits.
void TClimatePanel::ConnectControls() {
  // Choosing one method toggles both radio buttons; reacting to the one switched on gives a single
  // call for each choice.
  connect(ui->rbClimate, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) MethodChosen(true);
  });
  connect(ui->rbDesign, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) MethodChosen(false);
  });
  connect(ui->cbStation, &QComboBox::activated, this, &TClimatePanel::SourceChosen);
  connect(ui->btnWeatherFile, &QPushButton::clicked, this, &TClimatePanel::ChooseWeatherFile);
  const std::pair<QLineEdit*, Field> edits[] = {{ui->edHours, Field::Hours},
                                                {ui->edSetpoint, Field::Setpoint},
                                                {ui->edExhaustRh, Field::ExhaustRh},
                                                {ui->edMoisture, Field::Moisture},
                                                {ui->edHeatingLimit, Field::HeatingLimit},
                                                {ui->edWinterRh, Field::WinterRh},
                                                {ui->edHumidifierPrice, Field::HumidifierPrice},
                                                {ui->edSummerRh, Field::SummerRh},
                                                {ui->edHeatPrice, Field::HeatPrice}};
  for (const auto& [edit, field] : edits) {
    // The handler needs its own copy of `field`, since the loop variable is gone when the signal
    // comes. The explicit copy also avoids capturing a structured binding directly, which not
    // every C++ standard allows.
    connect(edit, &QLineEdit::textChanged, this,
            [this, field = field](const QString& text) { Edited(field, text); });
  }
  connect(ui->cbDays, &QComboBox::currentIndexChanged, this, [this](int index) {
    ClimateInputs inputs = State.Inputs();
    inputs.schedule.days = DaysOfIndex(index);
    Keep(inputs);
  });
  connect(ui->chkHeatAllYear, &QCheckBox::toggled, this, [this](bool allYear) {
    ClimateInputs inputs = State.Inputs();
    // The box already agrees with the stored inputs when ShowInputs has set it. Without this
    // return, opening a case with a limit of 10 after one heated all year would replace the 10
    // with the default limit.
    if (allYear == !inputs.heatingLimit.has_value()) return;
    inputs.heatingLimit = allYear ? std::nullopt : std::optional<double>(kDefaultHeatingLimit);
    // Whatever was typed as the limit no longer counts. Left in the list, it would block the year
    // while the edit is disabled and could not be mended.
    unread_.removeAll(Field::HeatingLimit);
    Keep(inputs, QStringLiteral("granica grzania"));
    ShowInputs();
  });
  connect(ui->cbHeatPriceUnit, &QComboBox::currentIndexChanged, this, [this](int index) {
    ClimateInputs inputs = State.Inputs();
    // Index 1 stands for gigajoules here and in ShowInputs; the two must agree with the order of
    // the list.
    inputs.heatPriceUnit = index == 1 ? HeatPriceUnit::Gigajoule : HeatPriceUnit::Kwh;
    Keep(inputs);
  });
  connect(ui->chkFrost, &QCheckBox::toggled, this, [this](bool checked) {
    ClimateInputs inputs = State.Inputs();
    inputs.frostProtection = checked;
    Keep(inputs);
  });
}

// The controls show the document's inputs; an edit whose text already reads as its value keeps
// it as typed.
void TClimatePanel::ShowInputs() {
  // A copy, because setting the controls below emits signals whose handlers can store inputs and
  // even call ShowInputs again while this call is still running.
  const ClimateInputs inputs = State.Inputs();
  ui->rbClimate->setChecked(inputs.method == YearMethod::Climate);
  ui->rbDesign->setChecked(inputs.method == YearMethod::Design);
  // The weather file has an entry of its own at the end of the list while it is the source.
  const auto stations = static_cast<int>(BuiltInStations().size());
  while (ui->cbStation->count() > stations) ui->cbStation->removeItem(stations);
  // The earlier file entry has just been removed, so there is at most one, and it always shows the
  // current path. It follows the stations, which keeps their indexes unchanged.
  if (!inputs.weatherPath.empty()) {
    const QString path = QString::fromStdString(inputs.weatherPath);
    ui->cbStation->addItem(QStringLiteral("plik: %1").arg(QFileInfo(path).fileName()));
    const int index = ui->cbStation->count() - 1;
    ui->cbStation->setItemData(index, true, kFileItem);
    ui->cbStation->setItemData(index, path, Qt::ToolTipRole);
    ui->cbStation->setCurrentIndex(index);
  } else {
    // -1 leaves the list without a selection: no source is chosen yet, or the stored station is
    // not among the built-in ones.
    int index = -1;
    for (int k = 0; k < stations; ++k) {
      if (BuiltInStations()[static_cast<std::size_t>(k)].name == inputs.station) index = k;
    }
    ui->cbStation->setCurrentIndex(index);
  }
  // An edit whose text reads as no value keeps it in view with its message until it is mended.
  const auto unread = [this](Field field) { return unread_.contains(field); };
  // The text is judged by the hours it reads as: with 8 and 18 stored, an edit reading 8-18 is
  // left alone. Rewriting it would move the cursor while the user types.
  const std::optional<Schedule> hours = ParseScheduleHours(ui->edHours->text().toStdString());
  if (!unread(Field::Hours) && (!hours || hours->fromHour != inputs.schedule.fromHour ||
                                hours->toHour != inputs.schedule.toHour))
    ui->edHours->setText(QString::fromStdString(ScheduleHoursText(inputs.schedule)));
  ui->cbDays->setCurrentIndex(IndexOfDays(inputs.schedule.days));
  const std::tuple<QLineEdit*, Field, double> numbers[] = {
      {ui->edSetpoint, Field::Setpoint, inputs.supplySetpoint},
      {ui->edExhaustRh, Field::ExhaustRh, inputs.exhaustRh},
      {ui->edMoisture, Field::Moisture, inputs.moistureEfficiency}};
  for (const auto& [edit, field, value] : numbers) {
    // ShownNumber gives an optional, so a text that is no number differs from every stored value
    // and is replaced, unless the field is in unread_.
    if (!unread(field) && ShownNumber(edit->text()) != value) edit->setText(ShownGeneral(value));
  }
  ui->chkFrost->setChecked(inputs.frostProtection);
  // The inputs a year may do without: an empty edit stands for their default.
  const std::tuple<QLineEdit*, Field, std::optional<double>> optional[] = {
      {ui->edHeatingLimit, Field::HeatingLimit, inputs.heatingLimit},
      {ui->edWinterRh, Field::WinterRh, inputs.winterIndoorRh},
      {ui->edHumidifierPrice, Field::HumidifierPrice, inputs.humidifierPrice},
      {ui->edSummerRh, Field::SummerRh, inputs.summerExhaustRh},
      {ui->edHeatPrice, Field::HeatPrice, inputs.heatPrice}};
  for (const auto& [edit, field, value] : optional) {
    if (field == Field::HeatingLimit && !value) continue;  // heated all year: the edit rests
    // Both sides are optional here: an empty edit and an input that is not set are equal, and
    // nothing is written. An input that is not set empties an edit that still shows a number.
    if (!unread(field) && ShownNumber(edit->text()) != value)
      edit->setText(value ? ShownGeneral(*value) : QString());
  }
  ui->chkHeatAllYear->setChecked(!inputs.heatingLimit.has_value());
  ui->edHeatingLimit->setEnabled(inputs.heatingLimit.has_value());
  ui->cbHeatPriceUnit->setCurrentIndex(inputs.heatPriceUnit == HeatPriceUnit::Gigajoule ? 1 : 0);
}

// Also reached when ShowInputs switches the buttons. That does no harm to the source, since the
// default station is set only where there is neither a station nor a weather file.
void TClimatePanel::MethodChosen(bool climate) {
  ClimateInputs inputs = State.Inputs();
  inputs.method = climate ? YearMethod::Climate : YearMethod::Design;
  // The climate year needs a source: the first choice is the station of the middle zone.
  if (climate && inputs.station.empty() && inputs.weatherPath.empty()) {
    const Station* station = FindStation(kDefaultStation);
    if (station == nullptr && !BuiltInStations().empty()) station = &BuiltInStations().front();
    if (station != nullptr) inputs.station = station->name;
  }
  Keep(inputs, climate ? QStringLiteral("rok klimatyczny") : QStringLiteral("metoda obliczeniowa"));
  ShowInputs();
}

void TClimatePanel::SourceChosen(int index) {
  // The weather file's entry lies behind the stations, so its index is at least their number;
  // choosing it again returns here and leaves the source as it is.
  if (index < 0 || static_cast<std::size_t>(index) >= BuiltInStations().size()) return;
  ClimateInputs inputs = State.Inputs();
  inputs.station = BuiltInStations()[static_cast<std::size_t>(index)].name;
  // A year has one source. Choosing a station drops the file's path and checksum, just as
  // LoadWeatherFile drops the station.
  inputs.weatherPath.clear();
  inputs.weatherChecksum.clear();
  Keep(inputs, QStringLiteral("stacja pogodowa"));
  ShowInputs();
}

void TClimatePanel::ChooseWeatherFile() {
  const ClimateInputs inputs = State.Inputs();
  // The dialog starts beside the weather file in use; with none, the empty folder leaves the
  // starting place to QFileDialog.
  const QString folder = inputs.weatherPath.empty()
                             ? QString()
                             : QFileInfo(QString::fromStdString(inputs.weatherPath)).absolutePath();
  QFileDialog dialog(this, QStringLiteral("Wczytaj plik pogodowy"), folder,
                     QStringLiteral("Pliki pogodowe (*.epw *.csv);;Wszystkie pliki (*)"));
  dialog.setObjectName(QStringLiteral("WeatherFileDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  LoadWeatherFile(dialog.selectedFiles().first());
}

// Nothing is stored until the file has been read and its checksum taken. If either fails, the
// reason is shown and the earlier source stays. A file that loads also switches the case to the
// climate method.
void TClimatePanel::LoadWeatherFile(const QString& path) {
  const std::filesystem::path file(QFile::encodeName(path).toStdString());
  WeatherRead read = ReadWeatherFile(file);
  std::optional<std::string> checksum;
  if (read.year) checksum = WeatherFileChecksum(file);
  if (!read.year || !checksum) {
    // The checksum is a step of its own and can fail after the year was read. In that case the
    // read has no error to show, so the message is made here.
    const QString reason = read.year ? QStringLiteral("Nie można odczytać pliku „%1”.").arg(path)
                                     : QString::fromStdString(read.error);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Plik pogodowy"), reason, QMessageBox::Ok,
                    this);
    box.setObjectName(QStringLiteral("WeatherFileRefusedBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return;
  }
  ClimateInputs inputs = State.Inputs();
  inputs.weatherPath = file.string();
  inputs.weatherChecksum = *checksum;
  inputs.station.clear();
  inputs.method = YearMethod::Climate;
  Keep(inputs, QStringLiteral("plik pogodowy"));
  ShowInputs();
}

// The field leaves unread_ first and returns to it only if the new text has no value either. Until
// then the stored input keeps the last value that could be read, while the edit keeps what was
// typed.
void TClimatePanel::Edited(Field field, const QString& text) {
  unread_.removeAll(field);
  ClimateInputs inputs = State.Inputs();
  if (field == Field::Hours) {
    if (const std::optional<Schedule> hours = ParseScheduleHours(text.toStdString())) {
      inputs.schedule.fromHour = hours->fromHour;
      inputs.schedule.toHour = hours->toHour;
    } else {
      unread_.append(field);
    }
  } else if (field == Field::Setpoint || field == Field::ExhaustRh || field == Field::Moisture) {
    // The conditional below yields the member itself, not a copy, so the number is assigned to the
    // input that belongs to this field.
    if (const std::optional<double> value = ShownNumber(text)) {
      (field == Field::Setpoint    ? inputs.supplySetpoint
       : field == Field::ExhaustRh ? inputs.exhaustRh
                                   : inputs.moistureEfficiency) = *value;
    } else {
      unread_.append(field);
    }
  } else {
    // An input the year may do without: empty stands for its default.
    std::optional<double>& target = field == Field::HeatingLimit      ? inputs.heatingLimit
                                    : field == Field::WinterRh        ? inputs.winterIndoorRh
                                    : field == Field::HumidifierPrice ? inputs.humidifierPrice
                                    : field == Field::SummerRh        ? inputs.summerExhaustRh
                                                                      : inputs.heatPrice;
    const std::optional<double> value = ShownNumber(text);
    if (value) {
      target = *value;
    } else if (text.trimmed().isEmpty() && field != Field::HeatingLimit) {
      // An empty heating limit is not accepted as "not set": an unset limit means heating all
      // year, which is chosen with the check box. The empty edit counts as unread instead.
      target.reset();
    } else if (field != Field::HeatingLimit || inputs.heatingLimit) {
      // While heating lasts all year no limit is stored, and an unreadable text in that resting
      // edit must not hold up the year.
      unread_.append(field);
    }
  }
  // ShowYear names the first unread field. Sorting by the order of Field makes that the same one
  // whatever order the edits were spoiled in.
  std::sort(unread_.begin(), unread_.end());
  Keep(inputs);
  // A text without a value leaves the inputs as they were, so the document may have no change to
  // report. The message about the edit has to be brought up from here.
  ShowYear(dialogProblem_);
}

// A chain of checks, each of which shows its message and returns: design method, unread edit,
// input ranges, weather, the dialog's problem, the year, its figures. The order matters, since the
// later steps use what the earlier ones have established; the evaluated year, for instance, is not
// asked for until the inputs and the weather are in order.
void TClimatePanel::ShowYear(const QString& dialogProblem) {
  dialogProblem_ = dialogProblem;
  const ClimateInputs inputs = State.Inputs();
  const bool climate = inputs.method == YearMethod::Climate;
  ui->wgClimateInputs->setEnabled(climate);
  ui->tblClimate->setEnabled(climate);
  ui->twClimate->setEnabled(climate);
  const bool hasSource = !inputs.station.empty() || !inputs.weatherPath.empty();
  // Null means that no source was chosen. A source that could not be loaded gives a pointer
  // without a year instead, and its `error` says why; the two cases get different messages below.
  const WeatherSource* weather = hasSource ? &Document.Weather() : nullptr;
  QString source;
  if (weather != nullptr && weather->year) source = ToQString(weather->year->sourceLabel);
  if (weather != nullptr && !weather->notice.empty())
    source += QStringLiteral("\n") + QString::fromStdString(weather->notice);
  SetText(ui->lblSource, source);
  // Stands before the check of the method, so the source and its figures stay in view under the
  // design method too.
  ShowWeatherFigures(weather);
  if (!climate) {
    // The empty text removes an earlier message, and the call clears the results along with it.
    ShowProblem(QString());
    return;
  }
  if (!unread_.isEmpty()) {
    switch (unread_.front()) {
      case Field::Hours:
        ShowProblem(
            QStringLiteral("Popraw: godziny pracy od-do, np. 8-18 (pełne godziny od 0 do "
                           "24, początek przed końcem)"));
        break;
      case Field::Setpoint:
        ShowProblem(QStringLiteral("Popraw: Temperatura zadana nawiewu t zad [°C]"));
        break;
      case Field::ExhaustRh:
        ShowProblem(QStringLiteral("Popraw: Wilgotność powietrza wywiewanego zimą [%]"));
        break;
      case Field::Moisture:
        ShowProblem(QStringLiteral("Popraw: Skuteczność odzysku wilgoci ε x [%]"));
        break;
      case Field::HeatingLimit: ShowProblem(QStringLiteral("Popraw: Granica grzania [°C]")); break;
      case Field::WinterRh:
        ShowProblem(QStringLiteral("Popraw: Wilgotność wewnętrzna zimą [%]"));
        break;
      case Field::HumidifierPrice:
        ShowProblem(QStringLiteral("Popraw: Cena nawilżania [PLN/kWh]"));
        break;
      case Field::SummerRh:
        ShowProblem(QStringLiteral("Popraw: Wilgotność powietrza wywiewanego latem [%]"));
        break;
      case Field::HeatPrice: ShowProblem(QStringLiteral("Popraw: Cena ciepła")); break;
    }
    return;
  }
  if (const std::string problem = CheckClimateInputs(inputs); !problem.empty()) {
    ShowProblem(QString::fromStdString(problem));
    return;
  }
  if (weather == nullptr || !weather->year) {
    ShowProblem(weather == nullptr ? QStringLiteral("Wybierz stację albo plik pogodowy")
                                   : QString::fromStdString(weather->error));
    return;
  }
  // Checked after the panel's own inputs, so those are named first. The dialog's own text is not
  // repeated; the message only points to where the data are.
  if (!dialogProblem.isEmpty()) {
    ShowProblem(QStringLiteral("Popraw dane sezonów i inwestycji"));
    return;
  }
  const YearEvaluation& year = Document.Year();
  if (!year.climate || !year.climate->year) {
    ShowProblem(QString::fromStdString(year.climateProblem));
    return;
  }
  if (!year.climate->annual.figures) {
    ShowProblem(QString::fromStdString(year.climate->annual.problem));
    return;
  }
  ShowOutcome(*year.climate);
}

// The weather year's own figures, and a warning when its coldest hour is far warmer than its
// zone's design temperature.
void TClimatePanel::ShowWeatherFigures(const WeatherSource* weather) {
  const std::shared_ptr<const WeatherYear> year =
      weather != nullptr ? weather->year : std::shared_ptr<const WeatherYear>();
  // The figures are computed again only for another weather year, recognised by its pointer.
  // Holding the shared pointer keeps the earlier year alive, so a new one cannot appear at the
  // same address and be taken for it. Without a source the text is cleared.
  if (year != figuresOf_) {
    figuresOf_ = year;
    figuresText_.clear();
    if (year) {
      const WeatherFigures figures = ComputeWeatherFigures(*year);
      QStringList months;
      for (const double mean : figures.monthlyMeans) months << ShownFixed(mean, 1);
      // QString::arg looks for a "%" followed by a digit, so the "1 %" in this text is left as it
      // is. The five strings are filled in together, then %6 and %7 one after the other.
      figuresText_ = QStringLiteral(
                         "Rok pogodowy: min %1 °C, maks %2 °C, 1 % godzin poniżej %3 °C, 1 % "
                         "powyżej %4 °C; stopniodni grzania %5 K·d; godzin poniżej -10 °C: %6; "
                         "średnie miesięcy: %7 °C")
                         .arg(ShownFixed(figures.minimum, 1), ShownFixed(figures.maximum, 1),
                              ShownFixed(figures.p1, 1), ShownFixed(figures.p99, 1),
                              ShownFixed(figures.heatingDegreeDays, 0))
                         .arg(figures.hoursBelowMinus10)
                         .arg(months.join(QStringLiteral("; ")));
      const std::string warning = ColdestHourWarning(*year, figures, kScreenNumbers);
      if (!warning.empty()) figuresText_ += QStringLiteral("\nUwaga: ") + ToQString(warning);
    }
  }
  SetText(ui->lblWeatherFigures, figuresText_);
}

// The counterpart of ShowOutcome: it empties the hours summary, the texts of the cells and both
// charts, so these do not go on showing an earlier result beside the message.
void TClimatePanel::ShowProblem(const QString& problem) {
  SetText(ui->lblClimateProblem, problem);
  SetText(ui->lblHoursSummary, QString());
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < 2; ++column)
      ui->tblClimate->item(row, column)->setText(QString());
  }
  monthly_->SetChart(MonthlyEnergyChart{});
  duration_->SetChart(DurationCurveChart{});
}

// The currency is that of an input as the document shows it, so the table follows the document
// instead of naming a currency itself.
QString TClimatePanel::MoneyUnit() const {
  return ToQString(Document.ShownInput(kMoneySlotOfUnit).unit);
}

// Needs an outcome with its year and annual figures present, which ShowYear checks before the
// call; the year is dereferenced here without another check. The design figures may be missing,
// and `fill` deals with that.
void TClimatePanel::ShowOutcome(const ClimateOutcome& outcome) {
  const int years = Document.Annual().years;
  const ClimateYear& year = *outcome.year;
  SetText(ui->lblClimateProblem, QString());
  const QString unit = MoneyUnit();
  // The money rows are named anew each time, because the unit in their names may have changed
  // since the last outcome.
  ui->tblClimate->verticalHeaderItem(kSavingRow)->setText(RowName(kSavingRow, unit));
  ui->tblClimate->verticalHeaderItem(kNpvRow)->setText(RowName(kNpvRow, unit));
  // The cells' texts, [column][row], also for the tooltips that name both.
  std::array<std::array<QString, kRows>, 2> texts;
  // Fills one column and notes each text for the tooltips. Heat and cold do not depend on the
  // annual figures and are shown without them; the other six cells are then emptied, so no number
  // of an earlier outcome stays.
  const auto fill = [this, years, &texts](int column, double heat, double cold,
                                          const std::optional<AnnualFigures>& figures) {
    const auto cell = [&](int row, const QString& text) {
      ui->tblClimate->item(row, column)->setText(text);
      texts.at(static_cast<std::size_t>(column)).at(static_cast<std::size_t>(row)) = text;
    };
    const int energy = Decimals(Document, kEnergySlot);
    cell(kHeatRow, ShownFixed(heat, energy));
    cell(kColdRow, ShownFixed(cold, energy));
    if (!figures) {
      for (const int row : {kEnergyRow, kSavingRow, kNpvRow, kPaybackRow, kIrrRow, kCo2Row})
        cell(row, QString());
      return;
    }
    cell(kEnergyRow, ShownFixed(figures->energyKwh, energy));
    cell(kSavingRow, ShownFixed(figures->savingPerYear, Decimals(Document, kMoneySlot)));
    cell(kNpvRow, ShownFixed(figures->npv, Decimals(Document, kMoneySlot)));
    cell(kPaybackRow, ToQString(PaybackText(figures->simplePayback, years, kScreenNumbers)));
    cell(kIrrRow, Rate(figures->irrPercent));
    cell(kCo2Row, ShownFixed(figures->co2KgPerYear, 0));
  };
  // Column 0 is the climate year and column 1 the design method; the tooltips below rely on this
  // order.
  fill(0, year.heatKwh, year.coldKwh, outcome.annual.figures);
  fill(1, year.designHeatKwh, year.designColdKwh, outcome.design.figures);
  for (int row = 0; row < kRows; ++row) {
    const auto index = static_cast<std::size_t>(row);
    // With 1200 in the climate column and 1500 in the design column, the heat row's tooltip reads
    // "Ciepło odzyskane [kWh]: 1200 (obliczeniowo: 1500)".
    ui->tblClimate->item(row, 0)->setToolTip(
        QStringLiteral("%1: %2 (obliczeniowo: %3)")
            .arg(RowName(row, unit), texts.at(0).at(index), texts.at(1).at(index)));
  }
  QString hours = QStringLiteral(
                      "Godziny pracy %1: grzanie %2 (w tym szronienie %3), chłodzenie %4, "
                      "bypass %5")
                      .arg(year.operatingHours)
                      .arg(year.heatingHours)
                      .arg(year.frostHours)
                      .arg(year.coolingHours)
                      .arg(year.bypassHours);
  // Without a heating limit the year is heated throughout, and there are no bypass hours outside
  // the heating season to name.
  if (year.heatingLimit) {
    hours += QStringLiteral(" (w tym %1 poza sezonem grzewczym: średnia dobowa powyżej %2 °C)")
                 .arg(year.heatingLimitHours)
                 .arg(ShownGeneral(*year.heatingLimit));
  }
  // The saved humidification is mentioned only when there is some; at zero the sentence ends with
  // the hours.
  if (year.humidificationKwh > 0.0) {
    hours += QStringLiteral("; nawilżanie zaoszczędzone zimą: %1 kWh")
                 .arg(ShownFixed(year.humidificationKwh, Decimals(Document, kEnergySlot)));
  }
  SetText(ui->lblHoursSummary, hours);
  MonthlyEnergyChart bars;
  for (std::size_t m = 0; m < 12; ++m) {
    bars.heatKwh.at(m) = year.months.at(m).heatKwh;
    bars.coldKwh.at(m) = year.months.at(m).coldKwh;
  }
  monthly_->SetChart(bars);
  duration_->SetChart(DurationCurveChart{year.operatingTemperatures, year.heatingBelow,
                                         year.coolingAbove, year.frostBelow});
}

}  // namespace zarvik
