// `zarvik year` with a weather year and `zarvik stations`, run as a user runs them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>

#include "RunProgram.h"

namespace zarvik {
namespace {

using testing::ProgramRun;

// m c of the start values' winter season: 16 500 m³/h · 1,2 kg/m³ / 3600 · 1,005 kJ/(kg K).
constexpr double kHeatMc = 16500 * 1.2 / 3600 * 1.005;

// An EPW year whose every hour is `t` °C at 50 % (the calendar starts on a Monday).
QByteArray ConstantEpw(double t) {
  // Eight header lines come first, as an EPW file has them, and the hourly rows follow. The
  // weekday that counts is the one in DATA PERIODS: the schedule tests work out their number of
  // working days from it.
  QByteArray text =
      "LOCATION,Testowo,-,POL,test,000000,52.00,21.00,1.0,100.0\n"
      "DESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\n"
      "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\nCOMMENTS 1,test\nCOMMENTS 2,test\n"
      "DATA PERIODS,1,1,Data,Monday, 1/ 1,12/31\n";
  // February has 28 days, so the loops write 365 · 24 = 8760 rows, the number of hours the
  // expected sums use.
  const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) {
    for (int d = 1; d <= days[m - 1]; ++d) {
      // EPW numbers the hours of a day 1 to 24, unlike the ministry's format further down, which
      // runs from 0 to 23.
      for (int h = 1; h <= 24; ++h) {
        // Only the temperature varies, and it is printed with one decimal: -10 becomes ",-10.0,".
        // The refusal test searches for exactly that text to spoil a row, so a change of precision
        // here must be made there too.
        text += QStringLiteral("2001,%1,%2,%3,60,?,%4,-20.0,50,101325,0\n")
                    .arg(m)
                    .arg(d)
                    .arg(h)
                    .arg(t, 0, 'f', 1)
                    .toUtf8();
      }
    }
  }
  return text;
}

// Each test gets its own temporary folder holding a copy of the program and whatever files the
// test writes. Run starts that copy and returns its raw result; Year builds on Run for the runs
// that must succeed with JSON. As the help test expects the settings file beside a program in a
// writable folder, running a copy keeps these tests away from settings in the build tree.
class ClimateCommand : public ::testing::Test {
 protected:
  // The assertions are fatal, so without a folder or a copied program googletest skips the test
  // body instead of letting every run in it fail.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    program = folder.filePath(QStringLiteral("zarvik"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZARVIK_PROGRAM), program));
  }

  // Returns the file's path within the test's folder. The name may contain a subfolder, but that
  // must already exist, because opening a file does not create folders. The QFile closes on
  // return, so the bytes are on disk before a program started afterwards reads them. The check is
  // an EXPECT because a fatal assertion cannot be used in a function that returns a value.
  [[nodiscard]] QString Write(const QString& name, const QByteArray& bytes) const {
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }

  // Runs the copied program to its end and judges nothing, so that tests of refusals can use it as
  // well. Without a working folder the program inherits the one of the test process.
  [[nodiscard]] ProgramRun Run(const QStringList& arguments,
                               const QString& workingFolder = {}) const {
    QProcess process;
    if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
    // The caller's environment is kept except for the variables that point to a display or choose
    // a Qt platform, so a command that needed a window would show up even on a developer's
    // desktop.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Closing standard input gives a program that reads it an end of file at once, instead of a
    // wait until the time limit.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    ProgramRun run;
    // QProcess's exit code means something only after a normal exit, so the crash flag is kept
    // beside it for tests to check first.
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    // The program's Polish messages are decoded as UTF-8, which lets the tests compare letters
    // such as „ł” directly.
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
  }

  // Takes the list by value, so the caller's options stay unchanged and can serve several runs. If
  // the program prints no valid JSON, the result is an empty object whose numbers all read as 0.
  // That is why tests comparing two runs also check that a figure is above zero: two failed runs
  // would otherwise agree.
  [[nodiscard]] QJsonObject Year(QStringList arguments) const {
    arguments.prepend(QStringLiteral("year"));
    arguments << QStringLiteral("--json");
    const ProgramRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
  }

  // Deletes the folder with everything in it when the test ends, including the copied program.
  QTemporaryDir folder;
  QString program;
};

TEST_F(ClimateCommand, AStationsYearHasEveryKeyAndTheFiguresAddUp) {
  const QJsonObject year = Year({QStringLiteral("--station"), QStringLiteral("Warszawa"),
                                 QStringLiteral("--investment"), QStringLiteral("100000")});
  EXPECT_EQ(year[QStringLiteral("method")].toString(), QStringLiteral("climate"));
  const double heat = year[QStringLiteral("heat_kwh")].toDouble();
  const double cold = year[QStringLiteral("cold_kwh")].toDouble();
  EXPECT_GT(heat, 0.0);
  EXPECT_NEAR(year[QStringLiteral("energy_kwh")].toDouble(), heat + cold, 1e-6);
  EXPECT_EQ(year[QStringLiteral("operating_hours")].toInt(), 8760);
  // Heating, cooling and bypass hours share out the operating hours without overlap. Hours stopped
  // by the heating limit are not a fourth term; they must already be inside these three for the
  // sum to reach 8760.
  EXPECT_EQ(year[QStringLiteral("heating_hours")].toInt() +
                year[QStringLiteral("cooling_hours")].toInt() +
                year[QStringLiteral("bypass_hours")].toInt(),
            8760);
  // Any count is accepted, even 0, but the key must be present as a number; toInt would turn a
  // missing key into 0 and hide its absence.
  EXPECT_TRUE(year[QStringLiteral("frost_hours")].isDouble());
  EXPECT_NEAR(year[QStringLiteral("design_energy_kwh")].toDouble(), 1705565.4, 1e-6);
  const QJsonArray months = year[QStringLiteral("monthly")].toArray();
  // Fatal, because the comparison of January with July below indexes elements 0 and 6.
  ASSERT_EQ(months.size(), 12);
  double heatSum = 0.0;
  double coldSum = 0.0;
  for (const QJsonValue month : months) {
    heatSum += month[QStringLiteral("heat_kwh")].toDouble();
    coldSum += month[QStringLiteral("cold_kwh")].toDouble();
  }
  // The tolerance is relative, as the months are summed separately and may differ from the year's
  // total by rounding.
  EXPECT_NEAR(heatSum, heat, 1e-6 * heat);
  // The tolerance is scaled by the heat rather than the cold, so it does not shrink to nothing
  // when a station has little or no cold to recover.
  EXPECT_NEAR(coldSum, cold, 1e-6 * heat + 1e-9);
  // January recovers more heat than July.
  EXPECT_GT(months[0][QStringLiteral("heat_kwh")].toDouble(),
            months[6][QStringLiteral("heat_kwh")].toDouble());
}

TEST_F(ClimateCommand, AWeatherFileGivesTheHandSumAndTheOptionsChangeIt) {
  const QString epw = Write(QStringLiteral("zimno.epw"), ConstantEpw(-10.0));
  // n t 76 %, T wew 26 °C: 0,76 · 36 = 27,36 K every hour without frost protection.
  QJsonObject year = Year({QStringLiteral("--weather"), epw, QStringLiteral("--frost-protection"),
                           QStringLiteral("nie")});
  // The hand sum: m c is 5,5 kg/s · 1,005 = 5,5275 kW/K, times 27,36 K is 151,2324 kW, and over
  // 8760 hours about 1 324 796 kWh. A constant temperature is what makes the year computable by a
  // single product.
  EXPECT_NEAR(year[QStringLiteral("heat_kwh")].toDouble(), 8760 * kHeatMc * 27.36, 1e-3);
  EXPECT_EQ(year[QStringLiteral("frost_hours")].toInt(), 0);
  // Frost begins at 26 - 26 / 0,76 °C (exhaust at 40 %): held there, 26 K.
  year = Year({QStringLiteral("--weather"), epw});
  // Unprotected, the exhaust would cool by 27,36 K, from 26 °C to -1,36 °C. Protection, on by
  // default, stops it at 0 °C, which leaves 26 K, or about 1 258 943 kWh.
  EXPECT_NEAR(year[QStringLiteral("heat_kwh")].toDouble(), 8760 * kHeatMc * 26.0, 1e-3);
  // The frost threshold works out at about -8,21 °C, and -10 °C is below it, so every hour of the
  // year counts.
  EXPECT_EQ(year[QStringLiteral("frost_hours")].toInt(), 8760);
  // The set point caps: 5 - (-10) = 15 K; the schedule: 10 h on 261 working days.
  year = Year({QStringLiteral("--weather"), epw, QStringLiteral("--frost-protection"),
               QStringLiteral("nie"), QStringLiteral("--supply-setpoint"), QStringLiteral("5"),
               QStringLiteral("--hours"), QStringLiteral("8-18"), QStringLiteral("--days"),
               QStringLiteral("pn-pt")});
  // The year starts on a Monday and has 52 weeks and one day, so its last day is a Monday too: 52
  // · 5 + 1 = 261 working days, times the 10 hours from 8 to 18.
  EXPECT_EQ(year[QStringLiteral("operating_hours")].toInt(), 2610);
  // The 15 K up to the set point is less than the 27,36 K the exchanger could give, so the cap
  // decides: 5,5275 · 15 · 2610 is about 216 402 kWh.
  EXPECT_NEAR(year[QStringLiteral("heat_kwh")].toDouble(), 2610 * kHeatMc * 15.0, 1e-3);
}

TEST_F(ClimateCommand, ACaseBringsItsSeasonsAndItsClimateInputs) {
  const QString epw = Write(QStringLiteral("zimno.epw"), ConstantEpw(-10.0));
  QFile example(QStringLiteral(ZARVIK_SOURCE_DIR "/examples/przyklad.zarvik.json"));
  ASSERT_TRUE(example.open(QIODevice::ReadOnly));
  QJsonObject root = QJsonDocument::fromJson(example.readAll()).object();
  // Must be written before the climate object is inserted, because the same root is changed
  // afterwards. This copy serves both as the base for the options and as the proof of the default
  // method.
  const QString plain = Write(QStringLiteral("bez.zarvik.json"), QJsonDocument(root).toJson());
  // In the case file the hours are two numbers and frost protection is a boolean, where the
  // command line takes "0-12" and "nie". The comparison below ties the two spellings together.
  root.insert(QStringLiteral("climate"),
              QJsonObject{{QStringLiteral("method"), QStringLiteral("climate")},
                          {QStringLiteral("weatherPath"), epw},
                          {QStringLiteral("fromHour"), 0},
                          {QStringLiteral("toHour"), 12},
                          {QStringLiteral("frostProtection"), false}});
  const QString withClimate = Write(QStringLiteral("z.zarvik.json"), QJsonDocument(root).toJson());
  const QJsonObject fromCase = Year({QStringLiteral("--case"), withClimate});
  EXPECT_EQ(fromCase[QStringLiteral("method")].toString(), QStringLiteral("climate"));
  // The climate object sets no days, so all 365 count, each with the 12 hours from 0 to 12.
  EXPECT_EQ(fromCase[QStringLiteral("operating_hours")].toInt(), 365 * 12);
  // The same as the case's seasons with the same climate inputs given as options.
  const QJsonObject fromOptions = Year(
      {QStringLiteral("--case"), plain, QStringLiteral("--weather"), epw, QStringLiteral("--hours"),
       QStringLiteral("0-12"), QStringLiteral("--frost-protection"), QStringLiteral("nie")});
  // Guards the equalities below, which would also hold between two empty results.
  EXPECT_GT(fromOptions[QStringLiteral("heat_kwh")].toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(fromCase[QStringLiteral("heat_kwh")].toDouble(),
                   fromOptions[QStringLiteral("heat_kwh")].toDouble());
  // The net present value also covers the prices and the investment, so this shows that the case's
  // economic inputs come through unchanged on both routes.
  EXPECT_DOUBLE_EQ(fromCase[QStringLiteral("npv")].toDouble(),
                   fromOptions[QStringLiteral("npv")].toDouble());
  // Without a climate object the case keeps the design method.
  EXPECT_EQ(Year({QStringLiteral("--case"), plain})[QStringLiteral("method")].toString(),
            QStringLiteral("design"));
  // An option overrides the case's schedule.
  const QJsonObject allDay = Year(
      {QStringLiteral("--case"), withClimate, QStringLiteral("--hours"), QStringLiteral("0-24")});
  EXPECT_EQ(allDay[QStringLiteral("operating_hours")].toInt(), 8760);
}

// A case's relative weather path names the file beside the case, not one of the same name in
// the folder the program is started in.
TEST_F(ClimateCommand, ACasesRelativeWeatherPathIsBesideTheCase) {
  // The subfolder has to exist before the two files are written into it.
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sprawa")));
  const QString beside = Write(QStringLiteral("sprawa/rok.epw"), ConstantEpw(-10.0));
  // Where the program is started: a year far colder under the same name.
  ASSERT_FALSE(Write(QStringLiteral("rok.epw"), ConstantEpw(-60.0)).isEmpty());
  QFile example(QStringLiteral(ZARVIK_SOURCE_DIR "/examples/przyklad.zarvik.json"));
  ASSERT_TRUE(example.open(QIODevice::ReadOnly));
  QJsonObject root = QJsonDocument::fromJson(example.readAll()).object();
  root.insert(QStringLiteral("climate"),
              QJsonObject{{QStringLiteral("method"), QStringLiteral("climate")},
                          {QStringLiteral("weatherPath"), QStringLiteral("rok.epw")}});
  const QString withClimate =
      Write(QStringLiteral("sprawa/z.zarvik.json"), QJsonDocument(root).toJson());
  // Uses Run because the working folder matters here: the case is named relative to it, while the
  // weather path inside the case is relative to the case's own folder.
  const ProgramRun run = Run({QStringLiteral("year"), QStringLiteral("--case"),
                              QStringLiteral("sprawa/z.zarvik.json"), QStringLiteral("--json")},
                             folder.path());
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // The run must not complain either, so a warning on standard error fails the test even with exit
  // code 0.
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
  const QJsonObject fromCase = QJsonDocument::fromJson(run.out.toUtf8()).object();
  // The reference uses the same case but replaces its weather path by the full path given as an
  // option, so the two runs differ only in how the file is found.
  const QJsonObject expected =
      Year({QStringLiteral("--case"), withClimate, QStringLiteral("--weather"), beside});
  EXPECT_GT(expected[QStringLiteral("heat_kwh")].toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(fromCase[QStringLiteral("heat_kwh")].toDouble(),
                   expected[QStringLiteral("heat_kwh")].toDouble());
}

TEST_F(ClimateCommand, RefusesBadSourcesAndSchedulesInPolishWithExitTwo) {
  const QString epw = Write(QStringLiteral("zimno.epw"), ConstantEpw(-10.0));
  QByteArray broken = ConstantEpw(-10.0);
  // The search starts at byte 2000, well past the header, and the commas make it match a
  // temperature field only; the dew point is written as -20.0. One row is spoiled and the others
  // stay valid, so the refusal must come from that row.
  broken.replace(broken.indexOf(",-10.0,", 2000), 7, ",99.9,");
  const QString brokenEpw = Write(QStringLiteral("zepsuty.epw"), broken);
  struct Case {
    QStringList arguments;
    QString fragment;
  };
  const QString weather = QStringLiteral("--weather");
  const QString station = QStringLiteral("--station");
  // Rows that test an option's value also name a valid station, so that the source cannot be what
  // is refused. The two rows with no source at all give a schedule or a price that needs weather,
  // and expect the message to point to --weather.
  const Case cases[] = {
      {{weather, epw, station, QStringLiteral("Warszawa")}, QStringLiteral("nie oba")},
      {{station, QStringLiteral("Atlantyda")}, QStringLiteral("Nieznana stacja „Atlantyda”")},
      {{weather, folder.filePath(QStringLiteral("brak.epw"))},
       QStringLiteral("Nie można odczytać pliku pogodowego")},
      {{weather, brokenEpw}, QStringLiteral("wiersz")},
      {{station, QStringLiteral("Warszawa"), QStringLiteral("--hours"), QStringLiteral("18-8")},
       QStringLiteral("--hours")},
      {{station, QStringLiteral("Warszawa"), QStringLiteral("--days"), QStringLiteral("sb-nd")},
       QStringLiteral("--days")},
      {{station, QStringLiteral("Warszawa"), QStringLiteral("--frost-protection"),
        QStringLiteral("yes")},
       QStringLiteral("„tak” albo „nie”")},
      {{station, QStringLiteral("Warszawa"), QStringLiteral("--exhaust-rh"), QStringLiteral("0")},
       QStringLiteral("wywiewanego")},
      {{station, QStringLiteral("Warszawa"), QStringLiteral("--supply-setpoint"),
        QStringLiteral("ciepło")},
       QStringLiteral("nie jest liczbą")},
      {{QStringLiteral("--days"), QStringLiteral("pn-pt")}, QStringLiteral("--weather")},
      {{QStringLiteral("--heat-price"), QStringLiteral("90")}, QStringLiteral("--weather")},
      {{station, QStringLiteral("Warszawa"), QStringLiteral("--heating-limit"),
        QStringLiteral("tak")},
       QStringLiteral("„nie”")},
      {{station, QStringLiteral("Warszawa"), QStringLiteral("--heat-price-unit"),
        QStringLiteral("MJ")},
       QStringLiteral("„kWh” albo „GJ”")},
      {{station, QStringLiteral("Warszawa"), QStringLiteral("--winter-indoor-rh"),
        QStringLiteral("0")},
       QStringLiteral("zimą")},
      {{station, QStringLiteral("Warszawa"), QStringLiteral("--summer-exhaust-rh"),
        QStringLiteral("mokro")},
       QStringLiteral("--summer-exhaust-rh nie jest liczbą")},
      {{station, QStringLiteral("Warszawa"), QStringLiteral("--summer-exhaust-rh"),
        QStringLiteral("50"), QStringLiteral("--summer-exhaust-x"), QStringLiteral("9")},
       QStringLiteral("nie obie")},
      {{station, QStringLiteral("Warszawa"), QStringLiteral("--humidifier-price"),
        QStringLiteral("-1")},
       QStringLiteral("nawilżania")},
  };
  for (const Case& c : cases) {
    // Adds the arguments to each failure message; without them a failure in the loop would not
    // tell which case it belongs to.
    SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
    const ProgramRun run = Run(QStringList{QStringLiteral("year")} + c.arguments);
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 2);
    // A refused command leaves standard output empty, so a script that redirects it never gets
    // part of a result.
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("zarvik year: "))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.fragment)) << run.err.toStdString();
  }
}

// What a year's JSON counts: the energies, the hours and the weather's figures.
QJsonObject Counted(QJsonObject year) {
  // The warning is dropped because its text may depend on the source of the weather. Everything
  // else, nested objects included, stays in the comparison, so a new key that differs between a
  // station and a file has to be added to this list. Removing an absent key does nothing.
  for (const char* key : {"warning"}) year.remove(QString::fromLatin1(key));
  return year;
}

TEST_F(ClimateCommand, AStationsHourlyFileReadsBackToTheSameFigures) {
  const ProgramRun hourly =
      Run({QStringLiteral("stations"), QStringLiteral("--hourly"), QStringLiteral("Białystok")});
  ASSERT_EQ(hourly.exitCode, 0) << hourly.err.toStdString();
  EXPECT_TRUE(hourly.out.startsWith(QStringLiteral("czas;"))) << hourly.out.left(200).toStdString();
  EXPECT_TRUE(hourly.out.left(300).contains(QStringLiteral("rok syntetyczny")));
  const QString file = Write(QStringLiteral("bialystok.csv"), hourly.out.toUtf8());
  // Chosen to use more of the file than its temperatures: the moisture figures need the humidity,
  // and the schedule needs the hours and weekdays to line up.
  const QStringList options{QStringLiteral("--moisture-efficiency"),
                            QStringLiteral("60"),
                            QStringLiteral("--winter-indoor-rh"),
                            QStringLiteral("40"),
                            QStringLiteral("--hours"),
                            QStringLiteral("8-18"),
                            QStringLiteral("--days"),
                            QStringLiteral("pn-pt")};
  const QJsonObject station =
      Year(QStringList{QStringLiteral("--station"), QStringLiteral("Białystok")} + options);
  // The altitude is passed for the file only, and the results must match exactly, so 148 has to
  // agree with what the program holds for this station.
  const QJsonObject read = Year(QStringList{QStringLiteral("--weather"), file,
                                            QStringLiteral("--altitude"), QStringLiteral("148")} +
                                options);
  EXPECT_EQ(Counted(read), Counted(station));
  // Shows that the moisture options took effect, so the equality above really covers the humidity.
  EXPECT_GT(station[QStringLiteral("humidification_kwh")].toDouble(), 0.0);
  const QJsonObject weather = station[QStringLiteral("weather")].toObject();
  for (const char* key : {"min", "max", "p1", "p99", "heating_degree_days", "hours_below_minus_10"})
    EXPECT_TRUE(weather[QString::fromLatin1(key)].isDouble()) << key;
  EXPECT_LT(weather[QStringLiteral("min")].toDouble(), -10.0);
  const ProgramRun unknown =
      Run({QStringLiteral("stations"), QStringLiteral("--hourly"), QStringLiteral("Atlantyda")});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_TRUE(unknown.err.contains(QStringLiteral("Atlantyda"))) << unknown.err.toStdString();
}

TEST_F(ClimateCommand, TheSeasonsOptionsReachTheFigures) {
  const QStringList warsaw{QStringLiteral("--station"), QStringLiteral("Warszawa")};
  const QJsonObject base = Year(warsaw);
  EXPECT_EQ(base[QStringLiteral("heating_limit")].toDouble(), 15.0);
  EXPECT_DOUBLE_EQ(base[QStringLiteral("humidification_kwh")].toDouble(), 0.0);
  // Heating all year adds the summer's heat; the hours below t zad out of season become heating.
  const QJsonObject allYear =
      Year(warsaw + QStringList{QStringLiteral("--heating-limit"), QStringLiteral("nie")});
  // A limit that is switched off is written as an explicit null. A missing key would read as
  // undefined, which isNull does not accept.
  EXPECT_TRUE(allYear[QStringLiteral("heating_limit")].isNull());
  EXPECT_GT(allYear[QStringLiteral("heat_kwh")].toDouble(),
            base[QStringLiteral("heat_kwh")].toDouble());
  // An exact count: lifting the limit turns just the hours it had stopped into heating hours and
  // leaves the rest as they were.
  EXPECT_EQ(allYear[QStringLiteral("heating_hours")].toInt(),
            base[QStringLiteral("heating_hours")].toInt() +
                base[QStringLiteral("heating_limit_hours")].toInt());
  // The heat price: PLN/GJ and its equal in PLN/kWh give the same saving.
  const QJsonObject gigajoule =
      Year(warsaw + QStringList{QStringLiteral("--heat-price"), QStringLiteral("90"),
                                QStringLiteral("--heat-price-unit"), QStringLiteral("GJ")});
  // 1 kWh is 0,0036 GJ, so 90 PLN/GJ · 0,0036 = 0,324 PLN/kWh. The decimal comma is deliberate
  // input: the option has to accept it.
  const QJsonObject kilowattHour =
      Year(warsaw + QStringList{QStringLiteral("--heat-price"), QStringLiteral("0,324")});
  EXPECT_NEAR(gigajoule[QStringLiteral("saving_per_year")].toDouble(),
              kilowattHour[QStringLiteral("saving_per_year")].toDouble(), 1e-6);
  // Without this check the equality above would also pass if both runs ignored the price and used
  // the default.
  EXPECT_NE(gigajoule[QStringLiteral("saving_per_year")].toDouble(),
            base[QStringLiteral("saving_per_year")].toDouble());
  EXPECT_NEAR(gigajoule[QStringLiteral("heat_price_per_kwh")].toDouble(), 0.324, 1e-12);
  // The summer exhaust humidity moves a wheel's cold and nothing else.
  const QStringList wheel{QStringLiteral("--moisture-efficiency"), QStringLiteral("60")};
  const QJsonObject dry = Year(
      warsaw + wheel + QStringList{QStringLiteral("--summer-exhaust-rh"), QStringLiteral("40")});
  const QJsonObject humid = Year(
      warsaw + wheel + QStringList{QStringLiteral("--summer-exhaust-rh"), QStringLiteral("60")});
  // Drier exhaust air can take up more moisture from the incoming summer air, which counts as
  // recovered cold.
  EXPECT_GT(dry[QStringLiteral("cold_kwh")].toDouble(),
            humid[QStringLiteral("cold_kwh")].toDouble());
  // Compared without a tolerance, since a summer input should not touch the winter calculation at
  // all.
  EXPECT_EQ(dry[QStringLiteral("heat_kwh")].toDouble(),
            humid[QStringLiteral("heat_kwh")].toDouble());
  // Or as a humidity ratio: 4 g/kg is drier exhaust air than 40 % at 24 °C (7,4 g/kg).
  const QJsonObject byRatio =
      Year(warsaw + wheel + QStringList{QStringLiteral("--summer-exhaust-x"), QStringLiteral("4")});
  EXPECT_GT(byRatio[QStringLiteral("cold_kwh")].toDouble(),
            dry[QStringLiteral("cold_kwh")].toDouble());
  // Winter moisture: priced by the humidifier's price.
  const QStringList humidified =
      warsaw + wheel + QStringList{QStringLiteral("--winter-indoor-rh"), QStringLiteral("40")};
  const QJsonObject atE2 = Year(humidified);
  const QJsonObject dear =
      Year(humidified + QStringList{QStringLiteral("--humidifier-price"), QStringLiteral("1")});
  const double humidification = atE2[QStringLiteral("humidification_kwh")].toDouble();
  // Must hold for the next check to mean anything: with no humidification, both its difference and
  // its tolerance would be zero.
  EXPECT_GT(humidification, 0.0);
  // Only the price changes, so the saving grows by the energy times the price difference. With
  // 1000 kWh and a default price of 0,25, for example, it would grow by 750. The default is read
  // from the result, so this keeps working when it changes.
  EXPECT_NEAR(dear[QStringLiteral("saving_per_year")].toDouble() -
                  atE2[QStringLiteral("saving_per_year")].toDouble(),
              humidification * (1.0 - atE2[QStringLiteral("humidifier_price_per_kwh")].toDouble()),
              1e-6 * humidification);
  // The text shows them too.
  const ProgramRun text = Run(QStringList{QStringLiteral("year")} + humidified);
  for (const char* part : {"Granica ogrzewania", "Nawilżanie zaoszczędzone", "percentyl 1 %",
                           "godziny poniżej -10 °C", "Cena ciepła", "e2"})
    EXPECT_TRUE(text.out.contains(QString::fromUtf8(part))) << part;
  // Without a weather option the year keeps the design method.
  EXPECT_EQ(Year({})[QStringLiteral("method")].toString(), QStringLiteral("design"));
}

TEST_F(ClimateCommand, AMinistryTypicalYearIsReadWhereAWeatherFileIs) {
  // Every hour -10 °C at 50 %, in the ministry's 46 columns, the last line without its end.
  QByteArray text;
  const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int index = 1;
  for (int m = 1; m <= 12; ++m) {
    for (int d = 1; d <= days[m - 1]; ++d) {
      // The running index continues across days and months, from 1 to 8760.
      for (int h = 0; h < 24; ++h, ++index) {
        // The line break goes before every row but the first, which is what leaves the last row
        // without one.
        if (index > 1) text += '\n';
        text +=
            QStringLiteral("%1 %2 %3 %4 -10.0 50.0 0.8").arg(index).arg(m).arg(d).arg(h).toUtf8();
        // Seven columns are written above, and these 39 zeros bring the row to 46.
        for (int c = 8; c <= 46; ++c) text += " 0";
      }
    }
  }
  const QString ministry = Write(QStringLiteral("wmo123450iso.txt"), text);
  const QString epw = Write(QStringLiteral("zimno.epw"), ConstantEpw(-10.0));
  const QStringList options{QStringLiteral("--frost-protection"), QStringLiteral("nie")};
  const QJsonObject fromMinistry =
      Year(QStringList{QStringLiteral("--weather"), ministry} + options);
  const QJsonObject fromEpw = Year(QStringList{QStringLiteral("--weather"), epw} + options);
  EXPECT_NEAR(fromMinistry[QStringLiteral("heat_kwh")].toDouble(), 8760 * kHeatMc * 27.36, 1e-3);
  // Exact equality with the EPW run: the two formats number their hours differently, but must lead
  // to the same calculation.
  EXPECT_EQ(fromMinistry[QStringLiteral("heat_kwh")].toDouble(),
            fromEpw[QStringLiteral("heat_kwh")].toDouble());
  // The rows carry month, day and hour but no weekday, so the program has to assume one for 1
  // January and say so in its text output.
  const ProgramRun shown =
      Run(QStringList{QStringLiteral("year"), QStringLiteral("--weather"), ministry});
  EXPECT_TRUE(shown.out.contains(QStringLiteral("1 stycznia przyjęty jako poniedziałek")))
      << shown.out.toStdString();
}

TEST_F(ClimateCommand, StationsListEveryZoneWithItsSource) {
  const ProgramRun json = Run({QStringLiteral("stations"), QStringLiteral("--json")});
  ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
  const QJsonArray list = QJsonDocument::fromJson(json.out.toUtf8()).array();
  // A set, because several stations may share a zone. The comparison below also fails for an empty
  // list, for an unexpected zone, and for a missing one, which would read as 0.
  QSet<int> zones;
  for (const QJsonValue station : list) {
    zones.insert(station[QStringLiteral("zone")].toInt());
    EXPECT_FALSE(station[QStringLiteral("name")].toString().isEmpty());
    EXPECT_TRUE(station[QStringLiteral("source")].toString().contains(QStringLiteral("IMGW-PIB")));
    // Lower bounds that any place in Poland meets; a missing coordinate reads as 0 and fails.
    EXPECT_GT(station[QStringLiteral("latitude")].toDouble(), 49.0);
    EXPECT_GT(station[QStringLiteral("longitude")].toDouble(), 14.0);
  }
  EXPECT_EQ(zones, (QSet<int>{1, 2, 3, 4, 5}));
  const ProgramRun text = Run({QStringLiteral("stations")});
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_TRUE(text.out.contains(QStringLiteral("Białystok"))) << text.out.toStdString();
  EXPECT_TRUE(text.out.contains(QStringLiteral("rok syntetyczny")));
  // The plain list takes no station name, so an extra argument is a usage error and is not
  // ignored.
  const ProgramRun extra = Run({QStringLiteral("stations"), QStringLiteral("Warszawa")});
  EXPECT_EQ(extra.exitCode, 2);
}

}  // namespace
}  // namespace zarvik
