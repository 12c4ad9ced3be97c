// The climate year's section of the report as a reader gets it: present only for the climate
// method, with the weather source, the schedule, the comparison, the months and both charts; a
// weather source that cannot be read is named and the rest of the report is still written. The
// charts are left in the working folder (climate-monthly.png, climate-duration.png).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <tuple>

#include "AnnualText.h"
#include "CaseReport.h"
#include "ClimateCharts.h"
#include "ClimateSection.h"
#include "ClimateYear.h"
#include "NumberText.h"
#include "Stations.h"
#include "WeatherFigures.h"

namespace zarvik {
namespace {

// Loads the shipped example case. EXPECT is used because a function that returns a value cannot
// use ASSERT. When the load fails, the test is marked failed and goes on with an empty Case
// instead of dereferencing an empty optional.
Case Example() {
  const CaseReadResult read =
      LoadCase(std::filesystem::path(ZARVIK_SOURCE_DIR) / "examples" / "przyklad.zarvik.json");
  EXPECT_TRUE(read.value) << read.error;
  return read.value.value_or(Case{});
}

// Climate inputs that differ from the defaults only in method, station and schedule. The tests
// change single fields of this set, so each difference in the section has one cause.
ClimateInputs Warsaw() {
  ClimateInputs climate;
  climate.method = YearMethod::Climate;
  climate.station = "Warszawa";
  climate.schedule = {8, 18, ScheduleDays::MondayToFriday};
  return climate;
}

// Formats an expected figure with the program's own formatter and the result precision. The tests
// thus compare the figure and its number of decimals, not a second idea of rounding.
std::string Fixed(double value, int decimals) {
  return FormatFixed(value, kResultPrecision, decimals, kScreenNumbers);
}

// Decimals the case itself sets for a slot, since the report follows the case and not a fixed
// format. A slot outside the table, a negative one included, throws from at().
int Decimals(const Case& value, int slot) {
  return value.decimals.at(static_cast<std::size_t>(slot));
}

// True when at least one pixel has exactly this colour. Colour::rgb() carries full alpha, so
// blended edge pixels and translucent ones do not count; a null image has no rows and gives false.
bool HasColour(const QImage& image, const QColor& colour) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == colour.rgb()) return true;
    }
  }
  return false;
}

// Each test gets a fresh temporary folder, removed afterwards, and a fixed report date, so that no
// result depends on the clock or on another test.
class ClimateSectionTest : public ::testing::Test {
 protected:
  QTemporaryDir folder_;
  QDateTime when_{QDate(2025, 3, 14), QTime(9, 30)};
};

TEST_F(ClimateSectionTest, OnlyACaseOnTheClimateMethodGetsTheSection) {
  struct Variant {
    const char* what;
    std::optional<ClimateInputs> climate;
    bool shown;
  };
  // Complete climate inputs with only the method changed: the method decides about the section,
  // not the mere presence of the inputs.
  ClimateInputs design = Warsaw();
  design.method = YearMethod::Design;
  for (const Variant& v :
       {Variant{"no climate inputs", std::nullopt, false}, Variant{"design method", design, false},
        Variant{"climate method", Warsaw(), true}}) {
    Case value = Example();
    value.climate = v.climate;
    ToolSections sections;
    AppendClimateSection(value, ReportDefaults{}, 2.0, sections);
    // HTML, CSV and images must appear or stay away together; a section with text but no charts
    // would fail here.
    EXPECT_EQ(!sections.html.isEmpty(), v.shown) << v.what;
    EXPECT_EQ(!sections.csv.empty(), v.shown) << v.what;
    EXPECT_EQ(sections.images.size(), v.shown ? 2U : 0U) << v.what;
    // The same rule once more through the whole report and the whole CSV, which shows that both of
    // them really take the section in.
    const QString text = BuildReportDocument(value, ReportDefaults{}, when_)->toPlainText();
    EXPECT_EQ(text.contains(QStringLiteral("Porównanie z metodą obliczeniową")), v.shown) << v.what;
    EXPECT_EQ(QString::fromStdString(ReportCsv(value, ReportDefaults{}))
                  .contains(QStringLiteral("Rok klimatyczny")),
              v.shown)
        << v.what;
  }
}

// The section's figures are those of the climate core for the case's own seasons and investment.
TEST_F(ClimateSectionTest, TheSectionHoldsSourceScheduleComparisonAndMonths) {
  Case value = Example();
  value.climate = Warsaw();
  // The expected figures come straight from the climate core with the seasons, annual inputs and
  // weather year of this case. A difference in the text below therefore means that the section
  // passed on other inputs or showed another figure.
  const auto [cold, heat] = AnnualSeasons(value, BuiltInStartValues());
  const ClimateOutcome expected =
      ComputeClimateYear(StationYear(*FindStation("Warszawa")), cold, heat,
                         value.annual.value_or(AnnualInputs{}), *value.climate, kScreenNumbers);
  // Both asserts must come before the dereferences below, because the year and the annual figures
  // are separate optionals.
  ASSERT_TRUE(expected.year);
  ASSERT_TRUE(expected.annual.figures);
  const ClimateYear& year = *expected.year;
  // Slot 19 gives the decimals of the energies here, and slot 23 those of the amounts of money.
  const int energy = Decimals(value, 19);
  // The schedule runs from 8 to 18, which is 10 hours a day; 2610 hours are therefore 261 working
  // days.
  EXPECT_EQ(year.operatingHours, 2610);

  const QString text = BuildReportDocument(value, ReportDefaults{}, when_)->toPlainText();
  for (const std::string& part : {
           std::string("Rok klimatyczny"),
           StationYear(*FindStation("Warszawa")).sourceLabel,
           std::string("8:00–18:00, poniedziałek–piątek"),
           std::string("Temperatura zadana nawiewu"),
           std::string("Warunki obliczeniowe × godziny"),
           Fixed(year.heatKwh, energy),
           Fixed(year.designHeatKwh, energy),
           Fixed(expected.annual.figures->npv, Decimals(value, 23)),
           // Paybacks in the words of the results: "6,44 roku", never "6,44 lat".
           PaybackText(expected.annual.figures->simplePayback,
                       value.annual.value_or(AnnualInputs{}).years, kScreenNumbers),
           PaybackText(expected.annual.figures->discountedPayback,
                       value.annual.value_or(AnnualInputs{}).years, kScreenNumbers),
           std::string("2610"),
           std::string("październik"),
           Fixed(year.months.at(0).heatKwh, energy),
           Fixed(year.months.at(6).coldKwh, energy),
       }) {
    EXPECT_TRUE(text.contains(QString::fromStdString(part))) << part;
  }

  // The CSV has both figures of every month.
  const std::string csv = ReportCsv(value, ReportDefaults{});
  // The names stand in the order of year.months: index 0 is January, whose heat is checked above,
  // and index 6 is July, whose cold is.
  const std::array<const char*, 12> months{"styczeń",  "luty",        "marzec",   "kwiecień",
                                           "maj",      "czerwiec",    "lipiec",   "sierpień",
                                           "wrzesień", "październik", "listopad", "grudzień"};
  for (std::size_t m = 0; m < 12; ++m) {
    for (const auto& [kind, kwh] : {std::pair{"ciepło", year.months.at(m).heatKwh},
                                    std::pair{"chłód", year.months.at(m).coldKwh}}) {
      // The figure at full precision, its unit, then the text the report shows.
      const std::string row = std::string("\"Rok klimatyczny\";\"miesiąc\";\"") + kind + "\";\"" +
                              months.at(m) + "\";\"" + FormatShortest(kwh, kScreenNumbers) +
                              "\";\"kWh\";\"" + Fixed(kwh, energy) + "\"\r\n";
      // The row is compared up to its line end, so a changed unit, an extra cell or another
      // rounding fails for that month and kind.
      EXPECT_NE(csv.find(row), std::string::npos) << row;
    }
  }

  // The six results that are one number each carry it at full precision in "Wartość", beside
  // the rounded text; the paybacks and the IRR stay texts.
  const AnnualFigures& figures = *expected.annual.figures;
  const int money = Decimals(value, 23);
  // Each entry holds the description, the unrounded figure and the text shown. Emission is shown
  // without decimals whatever the case sets.
  for (const auto& [description, figure, shown] :
       {std::tuple{"Ciepło odzyskane", year.heatKwh, Fixed(year.heatKwh, energy)},
        std::tuple{"Chłód odzyskany", year.coldKwh, Fixed(year.coldKwh, energy)},
        std::tuple{"Energia zaoszczędzona w roku", figures.energyKwh,
                   Fixed(figures.energyKwh, energy)},
        std::tuple{"Oszczędność roczna netto S", figures.savingPerYear,
                   Fixed(figures.savingPerYear, money)},
        std::tuple{"NPV", figures.npv, Fixed(figures.npv, money)},
        std::tuple{"Uniknięta emisja CO2", figures.co2KgPerYear, Fixed(figures.co2KgPerYear, 0)}}) {
    // The row is matched only as far as the value cell, because the unit after it is not the same
    // for energy and money.
    const std::string row = std::string("\"Rok klimatyczny\";\"wynik\";\"\";\"") + description +
                            "\";\"" + FormatShortest(figure, kScreenNumbers) + "\";";
    const std::size_t at = csv.find(row);
    // This has to stop the test: with npos the sum below would wrap round and the search would
    // start near the top of the file.
    ASSERT_NE(at, std::string::npos) << row;
    EXPECT_NE(csv.find(shown, at + row.size()), std::string::npos) << row;
  }

  // Both charts are the dialog's painters' pictures: bars of heat, the ranges of the hours.
  ToolSections sections;
  AppendClimateSection(value, ReportDefaults{}, 4.0, sections);
  ASSERT_EQ(sections.images.size(), 2U);
  EXPECT_TRUE(HasColour(sections.images[0].second, kHeatColour));
  EXPECT_TRUE(HasColour(sections.images[1].second, kHeatingBand));
  EXPECT_TRUE(HasColour(sections.images[1].second, kBypassBand));
  for (const auto& [url, image] : sections.images) {
    // ReportTest expects the PDF to declare PDF/A-1b, a standard that forbids transparency, so the
    // charts must be opaque.
    EXPECT_FALSE(image.hasAlphaChannel()) << url.toString().toStdString();
    // The host part of the image's address serves as a relative file name, and its suffix selects
    // the format.
    image.save(url.host());  // left in the working folder to be looked at
    // The HTML must refer to the image by the very address it is handed over with, or the document
    // could not find it.
    EXPECT_TRUE(sections.html.contains(url.toString()));
  }
}

TEST_F(ClimateSectionTest, TheSectionShowsTheWeatherYearTheSeasonsInputsAndBothPrices) {
  Case value = Example();
  value.climate = Warsaw();
  value.climate->heatingLimit = 14.0;
  value.climate->winterIndoorRh = 40.0;
  value.climate->moistureEfficiency = 60.0;
  value.climate->heatPrice = 95.0;
  // The price is entered per gigajoule. One GJ is 277.78 kWh, so 95 PLN/GJ equals about 0.342
  // PLN/kWh; the report has to show the price and unit as entered.
  value.climate->heatPriceUnit = HeatPriceUnit::Gigajoule;
  const auto [cold, heat] = AnnualSeasons(value, BuiltInStartValues());
  const WeatherYear& weather = StationYear(*FindStation("Warszawa"));
  const ClimateOutcome expected = ComputeClimateYear(
      weather, cold, heat, value.annual.value_or(AnnualInputs{}), *value.climate, kScreenNumbers);
  ASSERT_TRUE(expected.year && expected.annual.figures);
  // Computed from the same weather year as the expected outcome, so the temperatures and the
  // savings describe one source.
  const WeatherFigures figures = ComputeWeatherFigures(weather);
  const int energy = Decimals(value, 19);
  const QString text = BuildReportDocument(value, ReportDefaults{}, when_)->toPlainText();
  for (const std::string& part : {
           std::string("Granica ogrzewania"),
           std::string("14"),
           std::string("PLN/GJ"),
           std::string("95"),
           std::string("Cena energii elektrycznej"),
           FormatGeneral(heat[kE2Slot], kScreenNumbers),
           std::string("Nawilżanie zaoszczędzone"),
           Fixed(expected.year->humidificationKwh, energy),
           Fixed(figures.minimum, 1),
           Fixed(figures.p1, 1),
           Fixed(figures.p99, 1),
           Fixed(figures.heatingDegreeDays, 0),
           std::to_string(figures.hoursBelowMinus10),
           Fixed(figures.monthlyMeans[0], 1),
           std::to_string(expected.year->heatingLimitHours),
           Fixed(expected.annual.figures->npv, Decimals(value, 23)),
       }) {
    EXPECT_TRUE(text.contains(QString::fromStdString(part))) << part;
  }
  // Without this the humidification check above would also pass on a zero, and the two moisture
  // inputs would prove nothing.
  EXPECT_GT(expected.year->humidificationKwh, 0.0);
}

// A weather file that is gone: the section says so, the rest of the report stands, and the PDF
// is written.
TEST_F(ClimateSectionTest, AMissingWeatherFileIsNamedAndTheReportStillWritten) {
  Case value = Example();
  ClimateInputs climate = Warsaw();
  // The station is emptied so that the file path is the only weather source left.
  climate.station.clear();
  // Nothing creates this file in the fresh folder, so reading it fails on every machine.
  climate.weatherPath = folder_.filePath(QStringLiteral("zniknal.epw")).toStdString();
  climate.weatherChecksum = std::string(64, 'a');
  value.climate = climate;
  ToolSections sections;
  AppendClimateSection(value, ReportDefaults{}, 2.0, sections);
  EXPECT_TRUE(sections.html.contains(QStringLiteral("zniknal.epw")));
  EXPECT_TRUE(sections.html.contains(QStringLiteral("nie są obliczane")));
  EXPECT_TRUE(sections.images.empty());

  const QString pdf = folder_.filePath(QStringLiteral("raport.pdf"));
  QString error;
  // Stops here on failure, since pdftotext below needs the written file.
  ASSERT_TRUE(WriteReportPdf(value, ReportDefaults{}, when_, pdf, &error)) << error.toStdString();
  QProcess process;
  process.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  // Also false when pdftotext cannot be started, so a machine without it fails the test instead of
  // skipping it.
  ASSERT_TRUE(process.waitForFinished(60000));
  // Runs of white space become one space, so a phrase broken across two lines of the page is still
  // found.
  const QString text = QString::fromUtf8(process.readAllStandardOutput()).simplified();
  EXPECT_TRUE(text.contains(QStringLiteral("Rok klimatyczny")));
  EXPECT_TRUE(text.contains(QStringLiteral("Odzysk ciepła (zima)")));
}

// A year whose figures fail (an input out of range in the case) gives the reason, no charts.
TEST_F(ClimateSectionTest, AnInputOutOfRangeIsNamedInsteadOfTheFigures) {
  Case value = Example();
  ClimateInputs climate = Warsaw();
  // An efficiency of 150 % is out of range while the station stays valid: the weather can be read
  // and only the calculation fails.
  climate.moistureEfficiency = 150.0;
  value.climate = climate;
  ToolSections sections;
  AppendClimateSection(value, ReportDefaults{}, 2.0, sections);
  EXPECT_TRUE(sections.html.contains(QStringLiteral("nie są obliczane")));
  // The months' heading must be missing too, so that no table stands beside the reason.
  EXPECT_FALSE(sections.html.contains(QStringLiteral("Miesiące")));
  EXPECT_TRUE(sections.images.empty());
}

}  // namespace
}  // namespace zarvik

// GoogleTest goes first and takes its own options out of argv, so Qt sees only the rest.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Fonts and painting need a living application object, so it is created before the tests run and
  // outlasts them.
  const QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
