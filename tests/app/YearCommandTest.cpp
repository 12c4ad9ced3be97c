// `zarvik year` run as a user runs it, with its own settings file beside a copy of the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "AnnualSettings.h"
#include "NumberText.h"
#include "RunProgram.h"
#include "SettingDecl.h"

namespace zarvik {
namespace {

using testing::ProgramRun;

// A copy of the program in a folder of its own, so that its settings file is the test's.
class YearCommand : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running. QFile::copy carries the permissions
  // over, so the copy can be executed.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    program = folder.filePath(QStringLiteral("zarvik"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZARVIK_PROGRAM), program));
  }

  // Replaces the whole settings file, so each call must list every key the test depends on. The
  // file is flushed and closed when the QFile goes out of scope, and a Run made afterwards finds
  // the complete text. Call it before the Run it is meant for.
  void WriteSettings(const QByteArray& text) const {
    QFile file(folder.filePath(QStringLiteral("Zarvik.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  // Starts the copy in the test's folder rather than going through RunZarvik, which starts
  // ZARVIK_PROGRAM and would not see the settings written here. The arguments come by value
  // because "year" is put in front of them.
  [[nodiscard]] ProgramRun Run(QStringList arguments) const {
    arguments.prepend(QStringLiteral("year"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Nothing is fed to the program: closing the channel gives it end of file at once if it reads
    // standard input.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    ProgramRun run;
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
  }

  // Adds --json and parses standard output. The exit code check does not stop the test: output
  // that is not a JSON object gives an empty QJsonObject, and the caller's own checks then run on
  // that.
  [[nodiscard]] QJsonObject Json(const QStringList& arguments) const {
    const ProgramRun run = Run(QStringList(arguments) << QStringLiteral("--json"));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
  }

  QTemporaryDir folder;
  QString program;
};

// No settings file is written, so the built-in start values apply. The figures hang together:
// 100000 - 23104.95 = 76895.05 net, and 76895.05 / 50151.6582 = 1.533 years of simple payback.
// With r 6 % and g 3 %, year one is worth 50151.6582 / 1.06 = 47312.88 and year two 45973.80, so
// the discounted payback is 1 + 29582.17 / 45973.80 = 1.643. A changed start value moves several
// of these at once.
TEST_F(YearCommand, GivesTheWorkedExampleOfBothSeasonsAsJson) {
  const QJsonObject year = Json({QStringLiteral("--investment"), QStringLiteral("100000")});
  EXPECT_EQ(year.size(), 11);  // the nine figures, the method and the warning
  EXPECT_EQ(year[QStringLiteral("method")].toString(), QStringLiteral("design"));
  EXPECT_NEAR(year[QStringLiteral("energy_kwh")].toDouble(), 1705565.4, 1e-6);
  EXPECT_NEAR(year[QStringLiteral("saving_per_year")].toDouble(), 50151.6582, 1e-8);
  EXPECT_NEAR(year[QStringLiteral("chiller_saving")].toDouble(), 23104.95, 1e-8);
  EXPECT_NEAR(year[QStringLiteral("net_investment")].toDouble(), 76895.05, 1e-8);
  EXPECT_NEAR(year[QStringLiteral("npv")].toDouble(), 508064.916251308, 1e-6);
  EXPECT_NEAR(year[QStringLiteral("simple_payback_years")].toDouble(), 1.53325040008348, 1e-9);
  EXPECT_NEAR(year[QStringLiteral("discounted_payback_years")].toDouble(), 1.64345645585806, 1e-9);
  EXPECT_NEAR(year[QStringLiteral("irr_percent")].toDouble(), 68.1791972826002, 1e-6);
  EXPECT_NEAR(year[QStringLiteral("co2_kg_per_year")].toDouble(), 318240.2846, 1e-6);
}

// The help names each whole-year default and the range of N as their declarations hold them.
TEST_F(YearCommand, TheHelpTakesTheDefaultsAndTheRangeFromTheDeclarations) {
  // The expected sentences are built from the same setting declarations the help should use, so
  // changing a default or a range needs no edit here, while changing the Polish wording does.
  const ProgramRun run = Run({QStringLiteral("--help")});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // The help wraps its lines: compare with every run of blanks made one space.
  const QString help = run.out.simplified();
  const auto text = [](const std::string& part) { return QString::fromStdString(part); };
  EXPECT_TRUE(help.contains(
      QStringLiteral("Okres eksploatacji N [lata], %1 (%2).")
          .arg(text(SettingRangeText(kYearsSetting)), text(SettingDefaultHint(kYearsSetting)))))
      << help.toStdString();
  EXPECT_TRUE(help.contains(
      QStringLiteral("Stopa dyskontowa r [%] (%1).").arg(text(SettingDefaultHint(kRateSetting)))));
  EXPECT_TRUE(help.contains(QStringLiteral("Roczny wzrost cen energii g [%] (%1).")
                                .arg(text(SettingDefaultHint(kEscalationSetting)))));
  // The investment's default is formatted directly from its value, because this sentence writes
  // „domyślnie” itself.
  EXPECT_TRUE(help.contains(
      QStringLiteral("montaż (domyślnie %1).")
          .arg(text(FormatGeneral(kInvestmentSetting.defaultValue, kScreenNumbers)))));
}

TEST_F(YearCommand, AFigureThatDoesNotExistIsNull) {
  // Without an investment the chiller saving pays for it at once: no rate of return.
  QJsonObject year = Json({});
  EXPECT_TRUE(year[QStringLiteral("irr_percent")].isNull());
  EXPECT_EQ(year[QStringLiteral("simple_payback_years")].toDouble(-1), 0.0);
  // Ten million is never paid back in 15 years.
  year = Json({QStringLiteral("--investment"), QStringLiteral("1e7")});
  EXPECT_TRUE(year[QStringLiteral("simple_payback_years")].isNull());
  EXPECT_TRUE(year[QStringLiteral("discounted_payback_years")].isNull());
  // A rate of return still exists when the money is not recovered: 15 years growing by 3 % bring
  // in about 932,770 of the 9,976,895.05 net, which makes the rate negative rather than undefined.
  EXPECT_TRUE(year[QStringLiteral("irr_percent")].isDouble());
}

// An investment that never pays back is a result, not an error: the exit code stays 0 and standard
// error stays empty. The 198,9 is the simple payback, (10000000 - 23104.95) / 50151.6582, rounded
// to one decimal.
TEST_F(YearCommand, PrintsPolishTextWithDecimalCommas) {
  const ProgramRun run = Run({QStringLiteral("--investment"), QStringLiteral("1e7")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.err.isEmpty());
  EXPECT_TRUE(run.out.contains(QStringLiteral("50151,66 PLN"))) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("Prosty okres zwrotu:")));
  // Not paid back within the lifetime: after how long it would be, in Polish numerals.
  EXPECT_TRUE(run.out.contains(QStringLiteral("nie zwraca się (198,9 roku > 15 lat)")))
      << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("NPV (15 lat, r 6,00 %, g 3,00 %)")));
}

// The warning is part of standard output and does not change the exit code. The text form
// introduces it with "Uwaga:"; the JSON field holds the bare sentence. In the plausible case 2000
// h + 5000 h = 7000 h fits within 8760 h.
TEST_F(YearCommand, WarnsOfImplausibleSeasonsAndStillComputes) {
  // The built-in start values give both seasons 7000 h: more than a year together.
  const QString longer =
      QStringLiteral("x 1 lata i zimy razem ponad liczbę godzin w roku: 7000 h + 7000 h > 8760 h");
  const ProgramRun run = Run({QStringLiteral("--investment"), QStringLiteral("100000")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.out.contains(QStringLiteral("Uwaga:")) && run.out.contains(longer))
      << run.out.toStdString();
  const QJsonObject year = Json({QStringLiteral("--investment"), QStringLiteral("100000")});
  EXPECT_EQ(year[QStringLiteral("warning")].toString(), longer);
  EXPECT_TRUE(year[QStringLiteral("npv")].isDouble());
  // Plausible seasons: no warning.
  WriteSettings("[Zarvik]\nX1StdValChlodu=2000\nX1StdValCiepla=5000\n");
  EXPECT_TRUE(Json({})[QStringLiteral("warning")].isNull());
}

// The warning is a sentence of the text like the others: its numbers have the decimal comma.
TEST_F(YearCommand, WritesTheWarningsNumbersWithADecimalComma) {
  // The season hours are set to a plausible pair so that the efficiency is the only thing to warn
  // of; the JSON comparison is exact and would fail if a second warning were joined on. The file
  // takes 120.5 with a point, and both outputs must show 120,5.
  WriteSettings("[Zarvik]\nX1StdValChlodu=2000\nX1StdValCiepla=5000\nNtStdValCiepla=120.5\n");
  const QString warning = QStringLiteral("n t (zima) ponad 100 %: 120,5 %");
  const ProgramRun run = Run({QStringLiteral("--investment"), QStringLiteral("100000")});
  EXPECT_TRUE(run.out.contains(warning)) << run.out.toStdString();
  EXPECT_EQ(
      Json({QStringLiteral("--investment"), QStringLiteral("100000")})[QStringLiteral("warning")]
          .toString(),
      warning);
}

TEST_F(YearCommand, TakesStartValuesAndDefaultsFromTheSettingsFile) {
  WriteSettings(
      "[Zarvik]\nE1StdValCiepla=0\n"
      "[Oplacalnosc]\nLataEksploatacji=1\nStopaDyskontowa=10\n");
  const QJsonObject year = Json({QStringLiteral("--investment"), QStringLiteral("0")});
  // Winter saves nothing now: S = 21348.9738 - 6132; one year at 10 %.
  const double saving = 21348.9738 - 6132;
  EXPECT_NEAR(year[QStringLiteral("saving_per_year")].toDouble(), saving, 1e-8);
  EXPECT_NEAR(year[QStringLiteral("npv")].toDouble(), 23104.95 + saving / 1.1, 1e-6);
}

// The file's 10 % must lose to --rate, while g keeps its default of 3 %. The expected NPV is
// written out year by year, the first saving without growth: -76895.05 + 47090.76 + 45543.18 +
// 44046.45, about 59785. Reading "6,5" as 6, or keeping the 10 %, would miss it by far more than
// the tolerance.
TEST_F(YearCommand, OptionsOverrideTheSettingsAndTakeADecimalComma) {
  WriteSettings("[Oplacalnosc]\nStopaDyskontowa=10\n");
  const QJsonObject comma =
      Json({QStringLiteral("--investment"), QStringLiteral("100000"), QStringLiteral("--rate"),
            QStringLiteral("6,5"), QStringLiteral("--years"), QStringLiteral("3")});
  const double s = 50151.6582;
  const double expected = -76895.05 + s / 1.065 + s * 1.03 / (1.065 * 1.065) +
                          s * 1.03 * 1.03 / (1.065 * 1.065 * 1.065);
  EXPECT_NEAR(comma[QStringLiteral("npv")].toDouble(), expected, 1e-6);
}

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one YearCommand already has.
class YearCommandRefuses : public YearCommand, public ::testing::WithParamInterface<QStringList> {};

// Standard output must stay empty, so a caller that reads it never gets part of a result. Only the
// prefix of the message is checked here.
TEST_P(YearCommandRefuses, ABadValueWithAPolishMessageAndExitCode2) {
  const ProgramRun run = Run(GetParam());
  EXPECT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  EXPECT_TRUE(run.err.startsWith(QStringLiteral("zarvik year: "))) << run.err.toStdString();
}

// The less obvious values: "2,5" is a readable number but not a whole count of years, -100 % would
// make the discount factor 1 + r zero, and 1e400 is beyond the largest double, about 1.8e308. The
// last three are faults of the command line itself: an option without its value, an unknown option
// and a surplus argument.
INSTANTIATE_TEST_SUITE_P(
    Values, YearCommandRefuses,
    ::testing::Values(QStringList{"--years", "0"}, QStringList{"--years", "101"},
                      QStringList{"--years", "2,5"}, QStringList{"--rate", "abc"},
                      QStringList{"--rate", "-100"}, QStringList{"--escalation", "1001"},
                      QStringList{"--investment", "1e400"}, QStringList{"--investment", "dużo"},
                      QStringList{"--rate"}, QStringList{"--nieznana"}, QStringList{"nadmiarowy"}));

}  // namespace
}  // namespace zarvik
