// The climate year in the annual dialog as a user meets it: the tab, the choice of method, a
// built-in station, the schedule and the other inputs typed live, a weather file loaded or refused,
// the inputs kept with a case, and the dialog still on a small screen. Leaves screenshots
// (year-climate.png, year-climate-duration.png) in the working folder.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "CaseDocument.h"
#include "CaseEntries.h"
#include "ClimatePanel.h"
#include "ClimateYear.h"
#include "YearDialogFixture.h"
#include "uYearForm.h"
#include "uZarvikForm.h"

using zarvik::ClimateInputs;
using zarvik::ScheduleDays;
using zarvik::TClimatePanel;
using zarvik::TYearForm;
using zarvik::TZarvikForm;
using zarvik::YearMethod;
using zarvik::testing::ConstantCsvYear;
using zarvik::testing::ModalDialogWatch;
using zarvik::testing::YearDialogFixture;

class ClimatePanelTest : public QObject, protected YearDialogFixture {
  Q_OBJECT

 private:
  TClimatePanel* panel = nullptr;
  QTemporaryDir files;

  void OpenYear() {
    OpenWindow();
    OpenYearDialog();
    panel = year->findChild<TClimatePanel*>();
    QVERIFY(panel != nullptr);
    Find<QTabWidget>("twYear")->setCurrentWidget(panel);
  }

  void ChooseClimate() {
    QTest::mouseClick(Find<QRadioButton>("rbClimate"), Qt::LeftButton);
    QVERIFY(panel->Outcome().has_value());
  }

  // The comparison table's cell: 0 the climate year, 1 the design method.
  [[nodiscard]] QString Cell(int row, int column) const {
    return Find<QTableWidget>("tblClimate")->item(row, column)->text();
  }

  [[nodiscard]] const zarvik::ClimateYear& Year() const { return *panel->Outcome()->year; }

  // The climate inputs the case keeps.
  [[nodiscard]] ClimateInputs KeptClimate() const { return form->Document().Climate(); }

  // "Wczytaj plik pogodowy ..." with the file picked in the file dialog; a refusal's box is
  // recorded and closed.
  void LoadThroughDialog(const QString& path) {
    dialogs->Expect([=](QDialog* dialog) {
      if (auto* picker = qobject_cast<QFileDialog*>(dialog)) {
        QCOMPARE(dialog->objectName(), QStringLiteral("WeatherFileDialog"));
        picker->selectFile(path);
        dialog->accept();
        return;
      }
      ModalDialogWatch::ClickFirstButtonOrReject(dialog);
    });
    QTest::mouseClick(Find<QPushButton>("btnWeatherFile"), Qt::LeftButton);
    dialogs->StopExpecting();
  }

  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = files.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("no file");
    return path;
  }

  // No text of the panel shows a number that is not one.
  void ExpectNoBrokenNumbers() const {
    QStringList texts;
    for (const QLabel* label : panel->findChildren<QLabel*>()) texts << label->text();
    const auto* table = Find<QTableWidget>("tblClimate");
    for (int i = 0; i < table->rowCount(); ++i) {
      for (int j = 0; j < table->columnCount(); ++j) texts << table->item(i, j)->text();
    }
    for (const QString& text : texts) {
      QVERIFY2(
          !text.contains("NAN", Qt::CaseInsensitive) && !text.contains("INF", Qt::CaseInsensitive),
          qPrintable(text));
    }
  }

 private slots:
  void init() { StartFresh(); }

  void cleanup() {
    panel = nullptr;
    CloseAll();
  }

  // A new case counts its year hour by hour over the synthetic year of Warszawa; the design method
  // is the user's pick, and then nothing is computed hour by hour.
  void aNewCaseCountsTheClimateYearAndTheDesignMethodIsAPick() {
    OpenYear();
    QCOMPARE(Find<QTabWidget>("twYear")->tabText(1), QStringLiteral("Rok klimatyczny"));
    QVERIFY(Find<QRadioButton>("rbClimate")->isChecked());
    QVERIFY(panel->Outcome().has_value());
    QVERIFY(KeptClimate() == zarvik::NewCaseClimate());
    QTest::mouseClick(Find<QRadioButton>("rbDesign"), Qt::LeftButton);
    QVERIFY(!Find<QWidget>("wgClimateInputs")->isEnabled());
    QVERIFY(!panel->Outcome().has_value());
    QCOMPARE(Cell(0, 0), QString());
    QCOMPARE(KeptClimate().method, YearMethod::Design);
    // The cash-flow chart and the sensitivity table moved into the first tab, whole.
    QVERIFY(Find<QWidget>("tabCashFlow")->isAncestorOf(Find<QTableWidget>("tblSensitivity")));

    ChooseClimate();
    QVERIFY(Find<QWidget>("wgClimateInputs")->isEnabled());
    QCOMPARE(panel->Inputs().method, YearMethod::Climate);
    QCOMPARE(panel->Inputs().station, std::string("Warszawa"));
    QVERIFY(Find<QComboBox>("cbStation")->currentText().startsWith("Warszawa"));
    QVERIFY(Find<QComboBox>("cbStation")->currentText().contains("syntetyczny"));
    QVERIFY(Find<QLabel>("lblSource")->text().contains("syntetyczny"));
    QVERIFY(Find<QLabel>("lblSource")->text().contains("IMGW"));
    // The dialog's results are the climate year's; the design column is its comparison.
    QCOMPARE(Cell(2, 0) + " [kWh]", Find<QLabel>("lblEnergy")->text());
    QVERIFY(Cell(2, 1) != Cell(2, 0));
    QVERIFY(Year().heatKwh > 0);
    QVERIFY(Year().heatKwh < Year().designHeatKwh);
    QCOMPARE(Year().operatingHours, 8760);
    QCOMPARE(Year().heatingHours + Year().coolingHours + Year().bypassHours, 8760);
    QVERIFY(Find<QLabel>("lblHoursSummary")->text().startsWith("Godziny pracy 8760: grzanie"));
    QVERIFY(KeptClimate() == panel->Inputs());
    ExpectNoBrokenNumbers();

    // Another station, then back to the design method: the year goes, the inputs stay.
    auto* stations = Find<QComboBox>("cbStation");
    const int suwalki = stations->findData(QStringLiteral("Suwałki"));
    QVERIFY(suwalki >= 0);
    const double warsaw = Year().heatKwh;
    stations->setCurrentIndex(suwalki);
    emit stations->activated(suwalki);
    QCOMPARE(panel->Inputs().station, std::string("Suwałki"));
    QVERIFY(Year().heatKwh > warsaw);  // the coldest zone recovers more heat
    QTest::mouseClick(Find<QRadioButton>("rbDesign"), Qt::LeftButton);
    QVERIFY(!panel->Outcome().has_value());
    QCOMPARE(KeptClimate().method, YearMethod::Design);
    QCOMPARE(KeptClimate().station, std::string("Suwałki"));
  }

  // Every keystroke, in the panel or in the dialog's seasons, gives the year again.
  void theYearFollowsEachKeystrokeOfThePanelAndTheSeasons() {
    OpenYear();
    ChooseClimate();
    const double heat = Year().heatKwh;
    // The set point caps the heat the exchanger may give.
    Retype("edSetpoint", "15");
    QCOMPARE(panel->Inputs().supplySetpoint, 15.0);
    QVERIFY(Year().heatKwh < heat);
    Retype("edSetpoint", "20");
    QCOMPARE(Year().heatKwh, heat);

    // The schedule: ten hours on each weekday of a synthetic year that starts on a Monday
    // (52 weeks and one Monday: 261 weekdays).
    Retype("edHours", "8-18");
    Find<QComboBox>("cbDays")->setCurrentIndex(0);
    QCOMPARE(panel->Inputs().schedule.fromHour, 8);
    QCOMPARE(panel->Inputs().schedule.toHour, 18);
    QCOMPARE(panel->Inputs().schedule.days, ScheduleDays::MondayToFriday);
    QCOMPARE(Year().operatingHours, 2610);
    Find<QComboBox>("cbDays")->setCurrentIndex(1);
    QCOMPARE(Year().operatingHours, 2610 + 520);

    // A season's input typed in the dialog reaches the year at once.
    const double before = Year().heatKwh;
    Retype("edZimaV", "33000");
    QVERIFY(qAbs(Year().heatKwh - 2 * before) < 1e-6 * before);

    // A season switched off recovers nothing; its hours count as bypass.
    QTest::mouseClick(Find<QGroupBox>("gbHeat"), Qt::LeftButton, {}, QPoint(10, 5));
    QVERIFY(!Find<QGroupBox>("gbHeat")->isChecked());
    QCOMPARE(Year().heatKwh, 0.0);
    QCOMPARE(Year().heatingHours, 0);

    // Frost protection and the moisture efficiency are inputs of the year.
    QTest::mouseClick(Find<QGroupBox>("gbHeat"), Qt::LeftButton, {}, QPoint(10, 5));
    Retype("edHours", "0-24");
    Find<QComboBox>("cbDays")->setCurrentIndex(2);
    Retype("edZimaV", "16500");
    // The coldest station and an exchanger that cools the exhaust air below 0 °C at -2,9 °C.
    auto* stations = Find<QComboBox>("cbStation");
    stations->setCurrentIndex(stations->findData(QStringLiteral("Suwałki")));
    emit stations->activated(stations->currentIndex());
    Retype("edZimaNt", "90");
    const int frostHours = Year().frostHours;
    const double held = Year().heatKwh;
    zarvik::testing::ClickCheckBox(*year, "chkFrost");
    QVERIFY(!panel->Inputs().frostProtection);
    QCOMPARE(Year().frostHours, 0);
    QVERIFY(frostHours > 0);
    QVERIFY(Year().heatKwh > held);
    Retype("edMoisture", "60");
    QCOMPARE(panel->Inputs().moistureEfficiency, 60.0);
    ExpectNoBrokenNumbers();
  }

  // Typing that does not give a valid input names it, shows no figures and keeps the last
  // valid value; the figures return once it is corrected.
  void badInputsAreNamedAndChangeNothing() {
    struct Case {
      const char* edit;
      const char* typed;
      const char* problem;
    };
    const std::array cases{
        Case{"edHours", "18-8", "godziny pracy"},
        Case{"edHours", "8-25", "godziny pracy"},
        Case{"edHours", "osiem", "godziny pracy"},
        Case{"edSetpoint", "", "Temperatura zadana nawiewu"},
        Case{"edSetpoint", "2e400", "Temperatura zadana nawiewu"},
        Case{"edExhaustRh", "abc", "Wilgotność powietrza wywiewanego"},
        Case{"edExhaustRh", "150", nullptr},
        Case{"edMoisture", "-5", nullptr},
        Case{"edMoisture", "101", nullptr},
    };
    OpenYear();
    ChooseClimate();
    const ClimateInputs valid = panel->Inputs();
    for (const Case& c : cases) {
      const QString before = Find<QLineEdit>(c.edit)->text();
      Retype(c.edit, c.typed);
      const QString problem = Find<QLabel>("lblClimateProblem")->text();
      QVERIFY2(!problem.isEmpty(), c.typed);
      if (c.problem != nullptr) QVERIFY2(problem.contains(c.problem), qPrintable(problem));
      QVERIFY2(!panel->Outcome().has_value(), c.typed);
      QCOMPARE(Cell(0, 0), QString());
      ExpectNoBrokenNumbers();
      Retype(c.edit, before);
      QVERIFY2(panel->Outcome().has_value(), c.typed);
      QVERIFY(panel->Inputs() == valid);
    }
    // Broken seasons in the dialog leave the panel without figures too.
    Retype("edZimaV", "x");
    QVERIFY(!panel->Outcome().has_value());
    QVERIFY(!Find<QLabel>("lblClimateProblem")->text().isEmpty());
    Retype("edZimaV", "16500");
    QVERIFY(panel->Outcome().has_value());
  }

  // A weather file becomes the source with its checksum; a broken one is refused by name.
  void aWeatherFileReplacesTheStationAndABrokenOneIsRefused() {
    OpenYear();
    ChooseClimate();
    const QString frosty = WriteFile("mroz.csv", ConstantCsvYear("-2,5", "80"));
    LoadThroughDialog(frosty);
    QCOMPARE(dialogs->Seen().size(), 1);  // the file dialog only
    QCOMPARE(QString::fromStdString(panel->Inputs().weatherPath), frosty);
    QCOMPARE(panel->Inputs().weatherChecksum.size(), std::size_t{64});
    QVERIFY(panel->Inputs().station.empty());
    QCOMPARE(Find<QComboBox>("cbStation")->currentText(), QStringLiteral("plik: mroz.csv"));
    QVERIFY(Find<QLabel>("lblSource")->text().contains("mroz.csv"));
    // Constant -2,5 °C: every hour heats, none cools.
    QCOMPARE(Year().heatingHours, 8760);
    QCOMPARE(Year().coolingHours, 0);
    QCOMPARE(Year().coldKwh, 0.0);
    QCOMPARE(Cell(1, 0), QStringLiteral("0,000"));

    const ClimateInputs loaded = panel->Inputs();
    QByteArray broken = ConstantCsvYear("-2,5", "80");
    broken.replace("2023-03-01 05:00;-2,5;80", "2023-03-01 05:00;zimno;80");
    LoadThroughDialog(WriteFile("zly.csv", broken));
    QCOMPARE(dialogs->Seen().size(), 3);
    const zarvik::testing::SeenDialog& box = dialogs->Seen().last();
    QCOMPARE(box.objectName, QStringLiteral("WeatherFileRefusedBox"));
    QVERIFY2(box.text.contains("zly.csv"), qPrintable(box.text));
    QVERIFY(panel->Inputs() == loaded);
    QCOMPARE(Year().heatingHours, 8760);

    // A station chosen again drops the file's entry.
    auto* stations = Find<QComboBox>("cbStation");
    stations->setCurrentIndex(0);
    emit stations->activated(0);
    QVERIFY(panel->Inputs().weatherPath.empty());
    QVERIFY(panel->Inputs().weatherChecksum.empty());
    QCOMPARE(stations->findText(QStringLiteral("plik: mroz.csv")), -1);
  }

  // The case keeps the method and every input; opening it shows them in the open dialog.
  void aCaseKeepsTheClimateInputs() {
    OpenYear();
    ChooseClimate();
    Retype("edHours", "6-22");
    Find<QComboBox>("cbDays")->setCurrentIndex(1);
    Retype("edSetpoint", "18,5");
    Retype("edExhaustRh", "35");
    Retype("edMoisture", "70");
    zarvik::testing::ClickCheckBox(*year, "chkFrost");
    const ClimateInputs chosen = panel->Inputs();
    const QString path = files.filePath("klimat.zarvik.json");
    dialogs->Expect([=](QDialog* dialog) {
      dialog->findChild<QLineEdit*>(QStringLiteral("edName"))->setText(QStringLiteral("Klimat"));
      dialog->findChild<QLineEdit*>(QStringLiteral("edFile"))->setText(path);
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    });
    form->findChild<QAction*>("actSaveCase")->trigger();
    dialogs->StopExpecting();
    QVERIFY(QFile::exists(path));
    QVERIFY(!form->isWindowModified());

    QTest::mouseClick(Find<QRadioButton>("rbDesign"), Qt::LeftButton);
    Retype("edSetpoint", "22");
    QVERIFY(form->isWindowModified());
    dialogs->Expect([](QDialog* dialog) {
      for (QAbstractButton* button : qobject_cast<QMessageBox*>(dialog)->buttons())
        if (button->text() == QStringLiteral("&Nie zapisuj")) button->click();
    });
    QVERIFY(zarvik::OpenCaseFile(*form, path));
    dialogs->StopExpecting();
    QCOMPARE(dialogs->Seen().last().objectName, QStringLiteral("UnsavedCaseBox"));
    QVERIFY(panel->Inputs() == chosen);
    QVERIFY(Find<QRadioButton>("rbClimate")->isChecked());
    QCOMPARE(Find<QLineEdit>("edHours")->text(), QStringLiteral("6-22"));
    QCOMPARE(Find<QLineEdit>("edSetpoint")->text(), QStringLiteral("18,5"));
    QCOMPARE(Find<QComboBox>("cbDays")->currentIndex(), 1);
    QVERIFY(!Find<QCheckBox>("chkFrost")->isChecked());
    QVERIFY(panel->Outcome().has_value());
    QVERIFY(!form->isWindowModified());
  }

  // What the main window changes, and what another view changes in the case document, reaches the
  // open dialog and its climate tab; the tab's design column is always the dialog's own figure.
  // The changes run in this order in one window.
  void changesMadeElsewhereReachTheDialogAndItsClimateTab() {
    struct Change {
      const char* what;
      std::function<void(TZarvikForm&)> make;
      QList<QPair<QString, QString>> shown;  // a control of the dialog and its text after it
    };
    const std::vector<Change> changes{
        {"T zew typed in the window",
         [](TZarvikForm& f) { QVERIFY(f.TypeValue(zarvik::kTZewSlot, "40")); },
         {{"edLatoTZew", "40,0"}, {"edZimaTZew", "-10,0"}}},
        {"e2 typed in the window, e1 following it",
         [](TZarvikForm& f) { QVERIFY(f.TypeValue(zarvik::kE2Slot, "0,2")); },
         {{"edLatoE2", "0,20"}}},
        {"a unit picked in the window",
         [](TZarvikForm& f) { QVERIFY(f.PickUnit(zarvik::kTWewSlot, "°F")); },
         {{"lblLatoTWewUnit", "[°F]"}, {"lblZimaTWewUnit", "[°F]"}, {"edZimaTWew", "78,8"}}},
        {"the currency picked in the window",
         [](TZarvikForm& f) { QVERIFY(f.PickUnit(zarvik::kE1Slot, "EUR")); },
         {{"lblInvestmentUnit", "[EUR]"}, {"row:4", "NPV [EUR]"}}},
        {"heat recovery in the window, then T zew typed",
         [](TZarvikForm& f) {
           f.SwitchRecoveryMode(false);
           QVERIFY(f.TypeValue(zarvik::kTZewSlot, "-20"));
         },
         {{"edZimaTZew", "-20,0"}, {"edLatoTZew", "40,0"}}},
        {"the IP standard in the window",
         [](TZarvikForm& f) { f.SwitchUnitStandard(true); },
         {{"lblZimaTZewUnit", "[°F]"}, {"edZimaTZew", "-4,0"}}},
        {"the investment set by another view",
         [](TZarvikForm& f) {
           zarvik::AnnualInputs annual = f.Document().Annual();
           annual.investment = 250000.0;
           f.Document().SetAnnualInputs(annual);
         },
         {{"edInvestment", "250000,00"}}},
        {"the climate inputs set by another view",
         [](TZarvikForm& f) {
           ClimateInputs climate = f.Document().Climate();
           climate.schedule.fromHour = 6;
           climate.schedule.toHour = 22;
           f.Document().SetClimateInputs(climate);
         },
         {{"edHours", "6-22"}}},
    };
    OpenYear();
    ChooseClimate();
    for (const Change& change : changes) {
      change.make(*form);
      for (const auto& [name, text] : change.shown) {
        const QString shown =
            name.startsWith("row:")
                ? Find<QTableWidget>("tblClimate")->verticalHeaderItem(name.mid(4).toInt())->text()
                : Text(name);
        QVERIFY2(shown == text, qPrintable(QStringLiteral("%1: %2 shows %3")
                                               .arg(QString::fromUtf8(change.what), name, shown)));
      }
      // The tab and the dialog show the one year of the case, by its method.
      QVERIFY2(panel->Outcome().has_value(), change.what);
      QVERIFY2(year->Outcome().figures.has_value(), change.what);
      QVERIFY2(panel->Outcome()->annual.figures->energyKwh == year->Outcome().figures->energyKwh,
               change.what);
      QVERIFY2(panel->Outcome()->annual.figures->npv == year->Outcome().figures->npv, change.what);
      ExpectNoBrokenNumbers();
    }
    QCOMPARE(panel->Inputs().schedule.fromHour, 6);
    QCOMPARE(year->Inputs().investment, 250000.0);
  }

  // What the user changes in the dialog is what a case file and a report hold, the seasons typed
  // in the dialog among them.
  void theDialogsEditsReachTheCaseAndTheReport() {
    using zarvik::Case;
    using zarvik::CaseDocument;
    struct Edit {
      const char* what;
      std::function<void()> make;
      std::function<bool(const Case&)> holds;
    };
    const auto coldTZew = [](const Case& value) {
      return value.cold->inputs.at(zarvik::kTZewSlot).value;  // in °C
    };
    const std::vector<Edit> edits{
        {"the investment typed", [this] { Retype("edInvestment", "250000"); },
         [](const Case& c) { return c.annual && c.annual->investment == 250000.0; }},
        {"the lifetime typed", [this] { Retype("edYears", "20"); },
         [](const Case& c) { return c.annual && c.annual->years == 20; }},
        {"the winter switched off",
         [this] {
           QTest::mouseClick(Find<QGroupBox>("gbHeat"), Qt::LeftButton, {}, QPoint(10, 5));
         },
         [](const Case& c) { return c.annual && !c.annual->heatSeason; }},
        {"the climate year chosen", [this] { ChooseClimate(); },
         [](const Case& c) { return c.climate && c.climate->method == YearMethod::Climate; }},
        {"the operating hours typed", [this] { Retype("edHours", "6-22"); },
         [](const Case& c) {
           return c.climate && c.climate->schedule.fromHour == 6 &&
                  c.climate->schedule.toHour == 22;
         }},
        {"a season's input typed in the dialog", [this] { Retype("edLatoTZew", "30"); },
         [coldTZew](const Case& c) { return coldTZew(c) == 30.0; }},
    };
    OpenYear();
    // A new case is counted by the climate year, and its file and report say so.
    QVERIFY(form->Document().Snapshot(CaseDocument::Tools::Used).climate ==
            zarvik::NewCaseClimate());
    for (const Edit& edit : edits) {
      edit.make();
      QVERIFY2(edit.holds(form->Document().Snapshot(CaseDocument::Tools::Used)), edit.what);
      QVERIFY2(edit.holds(form->Document().Snapshot()), edit.what);
    }
  }

  // The payback in the climate tab is written as the dialog writes it: with the climate method the
  // climate column is the dialog's own text, and a fraction of a year is "roku" in both columns.
  void paybacksAreWrittenAsTheDialogWritesThem() {
    struct Row {
      const char* investment;
      const char* design;   // the design method's simple payback
      const char* climate;  // the climate year's, where it is known beforehand
    };
    const std::array rows{
        Row{"0", "natychmiast", "natychmiast"},
        Row{"100000", "1,53 roku", nullptr},
        Row{"1000000", "nie zwraca się (19,5 roku > 15 lat)", nullptr},
    };
    OpenYear();
    ChooseClimate();
    for (const Row& row : rows) {
      Retype("edInvestment", row.investment);
      QCOMPARE(Cell(5, 1), QString::fromUtf8(row.design));
      QCOMPARE(Cell(5, 0), Text("lblSimplePayback"));
      const QString climate = Cell(5, 0);
      QVERIFY2(!climate.isEmpty(), row.investment);
      if (row.climate != nullptr) QCOMPARE(climate, QString::fromUtf8(row.climate));
      QVERIFY2(!QRegularExpression(QStringLiteral("\\d,\\d+ lat")).match(climate).hasMatch(),
               qPrintable(climate));
    }
  }

  // The tab "Sezon i ceny": the heating limit or heating all year, winter humidification and its
  // price, the summer exhaust's humidity and the heat's own price reach the case and the year;
  // the weather year's figures are shown. Leaves year-climate-season.png.
  void theSeasonAndThePricesReachTheYear() {
    OpenYear();
    Retype("edInvestment", "100000");
    ChooseClimate();
    Find<QTabWidget>("twClimate")->setCurrentWidget(Find<QWidget>("tabSeason"));
    QVERIFY(Find<QLabel>("lblWeatherFigures")->text().contains(QStringLiteral("stopniodni")));
    QCOMPARE(panel->Inputs().heatingLimit, std::optional<double>(15.0));
    const int limited = Year().heatingLimitHours;
    QVERIFY(limited > 0);
    QVERIFY(Find<QLabel>("lblHoursSummary")->text().contains(QStringLiteral("poza sezonem")));
    const double heat = Year().heatKwh;
    Find<QCheckBox>("chkHeatAllYear")->click();
    QVERIFY(!panel->Inputs().heatingLimit.has_value());
    QVERIFY(!Find<QLineEdit>("edHeatingLimit")->isEnabled());
    QVERIFY(Year().heatKwh > heat);  // summer hours below t zad count as heating again
    Find<QCheckBox>("chkHeatAllYear")->click();
    Retype("edHeatingLimit", "12");
    QCOMPARE(panel->Inputs().heatingLimit, std::optional<double>(12.0));

    QCOMPARE(Year().humidificationKwh, 0.0);
    Retype("edMoisture", "60");
    Retype("edWinterRh", "40");
    QCOMPARE(panel->Inputs().winterIndoorRh, std::optional<double>(40.0));
    QVERIFY(Year().humidificationKwh > 0.0);
    QVERIFY(Find<QLabel>("lblHoursSummary")->text().contains(QStringLiteral("nawilżanie")));
    const double npv = panel->Outcome()->annual.figures->npv;
    Retype("edHumidifierPrice", "0,5");
    QCOMPARE(panel->Inputs().humidifierPrice, std::optional<double>(0.5));
    QVERIFY(panel->Outcome()->annual.figures->npv > npv);
    Retype("edHumidifierPrice", "");
    QVERIFY(!panel->Inputs().humidifierPrice.has_value());

    Retype("edSummerRh", "60");
    QCOMPARE(panel->Inputs().summerExhaustRh, std::optional<double>(60.0));
    Retype("edHeatPrice", "80");
    Find<QComboBox>("cbHeatPriceUnit")->setCurrentIndex(1);
    QCOMPARE(panel->Inputs().heatPrice, std::optional<double>(80.0));
    QCOMPARE(panel->Inputs().heatPriceUnit, zarvik::HeatPriceUnit::Gigajoule);
    QVERIFY(KeptClimate() == panel->Inputs());
    // The dialog's results are the same year.
    QCOMPARE(year->Outcome().figures->npv, panel->Outcome()->annual.figures->npv);
    Retype("edWinterRh", "abc");
    QCOMPARE(Find<QLabel>("lblClimateProblem")->text(),
             QStringLiteral("Popraw: Wilgotność wewnętrzna zimą [%]"));
    QCOMPARE(KeptClimate().winterIndoorRh, std::optional<double>(40.0));
    Retype("edWinterRh", "40");
    QVERIFY(year->grab().save("year-climate-season.png"));
    ExpectNoBrokenNumbers();
  }

  // With the climate tab shown the dialog still fits a 1366x768 screen; screenshots of both charts.
  void theDialogFitsASmallScreenWithTheClimateTab() {
    OpenYear();
    Retype("edInvestment", "100000");
    ChooseClimate();
    QVERIFY(year->sizeHint().width() <= 1366);
    QVERIFY(year->minimumSizeHint().height() <= 768 - 40);  // the frame and a panel
    year->resize(year->sizeHint().boundedTo(QSize(1366, 728)));
    QApplication::processEvents();
    QVERIFY(year->grab().save("year-climate.png"));
    auto* charts = Find<QTabWidget>("twClimate");
    charts->setCurrentIndex(1);
    auto* monthly = Find<QWidget>("chMonthly");
    QVERIFY(monthly->isVisible());
    QVERIFY(monthly->height() >= 110);
    QVERIFY(monthly->grab().save("year-climate-monthly.png"));
    charts->setCurrentIndex(2);
    QVERIFY(Find<QWidget>("chDuration")->grab().save("year-climate-duration.png"));
  }
};

QTEST_MAIN(ClimatePanelTest)
#include "ClimatePanelTest.moc"
