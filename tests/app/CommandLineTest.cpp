// The program's own options: help, version and usage errors, answered without a display.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <tuple>

#include "RunProgram.h"

namespace zarvik::testing {
namespace {

struct OptionCase {
  QStringList arguments;
  int exitCode;
  const char* inOut;  // expected in standard output ("" for none)
  const char* inErr;  // expected in standard error ("" for none)
};

class ProgramOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ProgramOptions, AnswerWithoutOpeningAWindow) {
  const OptionCase& c = GetParam();
  const ProgramRun run = RunZarvik(c.arguments);
  ASSERT_FALSE(run.crashed) << run.err.toStdString();
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(QString::fromUtf8(c.inOut))) << run.out.toStdString();
  EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.inErr))) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    HelpVersionAndErrors, ProgramOptions,
    ::testing::Values(
        OptionCase{{"--help"}, 0, "Użycie: zarvik [opcje]", ""},
        OptionCase{{"-h"}, 0, "Wyświetla nazwę i wersję programu.", ""},
        OptionCase{{"--version"}, 0, "Zarvik " ZARVIK_VERSION "\n", ""},
        OptionCase{{"-v"}, 0, "Zarvik " ZARVIK_VERSION "\n", ""},
        OptionCase{{"--bogus"}, 2, "", "zarvik: nieznana opcja „--bogus”.\n\nUżycie:"},
        OptionCase{{"-x"}, 2, "", "nieznana opcja „-x”."},
        OptionCase{{"nie-ma-takiego"}, 2, "", "nieznane polecenie „nie-ma-takiego”."},
        // A case file opens in the window; one that cannot be opened is refused before it.
        OptionCase{{"nie-ma.zarvik.json"},
                   2,
                   "",
                   "zarvik: nie można otworzyć pliku „nie-ma.zarvik.json”: nie ma takiego pliku."},
        OptionCase{{ZARVIK_SOURCE_DIR "/examples"}, 2, "", "”: to nie jest plik."},
        OptionCase{{ZARVIK_SOURCE_DIR "/examples/przyklad.zarvik.json",
                    ZARVIK_SOURCE_DIR "/examples/przyklad.zarvik.json"},
                   2,
                   "",
                   "okno otwiera jeden plik przypadku naraz (podano argumentów: 2)."}));

TEST(ProgramOptions, SubcommandsKeepTheToolkitsEnvironmentNotesOffStandardError) {
  // The report paints offscreen: its application object must not chatter about the runtime
  // folder or the platform on standard error.
  const ProgramRun run = RunZarvik({QStringLiteral("report"), QStringLiteral("--help")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST(ProgramOptions, HelpNamesTheSettingsFileInUse) {
  // The built program's folder in the build tree is writable, so the file lies beside it.
  const ProgramRun run = RunZarvik({QStringLiteral("--help")});
  const QString beside = QFileInfo(QStringLiteral(ZARVIK_PROGRAM)).canonicalPath();
  EXPECT_TRUE(run.out.contains(
      QStringLiteral("\nUstawienia: %1/Zarvik.ini (zob. man zarvik).\n").arg(beside)))
      << run.out.toStdString();
}

TEST(ProgramOptions, UsageErrorsPrintNothingOnStandardOutput) {
  const ProgramRun run = RunZarvik({QStringLiteral("--bogus")});
  EXPECT_TRUE(run.out.isEmpty());
}

// The options a help text names: those of its usage line, and those its option list describes.
QSet<QString> OptionNames(const QString& text) {
  QSet<QString> names;
  static const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"));
  for (const QRegularExpressionMatch& match : option.globalMatch(text))
    names.insert(match.captured());
  return names;
}

class SubcommandHelp : public ::testing::TestWithParam<const char*> {};

TEST_P(SubcommandHelp, SpellsEveryOptionOfItsUsageLineAsItsOptionListDoes) {
  const ProgramRun run = RunZarvik({QString::fromUtf8(GetParam()), QStringLiteral("--help")});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList lines = run.out.split(QLatin1Char('\n'));
  ASSERT_TRUE(lines.first().startsWith(QStringLiteral("Użycie: zarvik ")))
      << lines.first().toStdString();
  QString listed;  // the names at the start of each line of the option list
  for (const QString& line : lines) {
    if (line.startsWith(QStringLiteral("  -")))
      listed += line.section(QStringLiteral("  "), 1, 1) + QLatin1Char('\n');
  }
  const QSet<QString> inList = OptionNames(listed);
  const QSet<QString> inUsage = OptionNames(lines.first());
  EXPECT_FALSE(inUsage.isEmpty());
  for (const QString& name : inUsage) {
    EXPECT_TRUE(inList.contains(name)) << name.toStdString() << " of the usage line is not in\n"
                                       << run.out.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(EverySubcommand, SubcommandHelp,
                         ::testing::Values("air", "year", "batch", "report"));

// Standard output that cannot take the answer: a full device, or closed by the caller.
class LostOutput : public ::testing::TestWithParam<std::tuple<const char*, QStringList>> {};

TEST_P(LostOutput, IsReportedInPolishWithANonZeroExitCode) {
  const auto& [redirection, arguments] = GetParam();
  const ProgramRun run = RunShell(
      QStringLiteral("exec \"$ZARVIK\" \"$@\" %1").arg(QString::fromUtf8(redirection)), arguments);
  ASSERT_FALSE(run.crashed);
  EXPECT_NE(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("nie można zapisać wyniku")))
      << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EveryAnswer, LostOutput,
    ::testing::Combine(
        ::testing::Values(">/dev/full", ">&-"),
        ::testing::Values(QStringList{"--help"}, QStringList{"--version"},
                          QStringList{"air", "-t", "20", "--rh", "50"},
                          QStringList{"air", "-t", "20", "--rh", "50", "--json"},
                          QStringList{"air", "--help"}, QStringList{"year"},
                          QStringList{"year", "--json"}, QStringList{"year", "--help"},
                          QStringList{"batch", ZARVIK_SOURCE_DIR "/examples/portfolio.csv"},
                          QStringList{"batch", "--help"}, QStringList{"report", "--help"})));

TEST(LostOutput, NamesTheCauseOfAFullDevice) {
  const ProgramRun run = RunShell(QStringLiteral("exec \"$ZARVIK\" --version >/dev/full"));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, QStringLiteral("zarvik: nie można zapisać wyniku na standardowe wyjście: brak "
                                    "miejsca na urządzeniu.\n"));
}

// The dynamic loader's report of the files a run of the program loads (LD_DEBUG=files), which goes
// to standard error; `seconds` bounds a run that would not end by itself (the window).
QString LoadedFiles(const QStringList& arguments, const QString& platform, int seconds) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
  environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
  process.setProcessEnvironment(environment);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.start(QStringLiteral(ZARVIK_PROGRAM), arguments);
  if (!process.waitForFinished(seconds * 1000)) {
    process.kill();
    process.waitForFinished();
  }
  QString loaded;
  static const QRegularExpression file(QStringLiteral("file=(\\S+)"));
  for (const QRegularExpressionMatch& match :
       file.globalMatch(QString::fromUtf8(process.readAllStandardError())))
    loaded += match.captured(1) + QLatin1Char('\n');
  return loaded;
}

// Every answer but the report, which paints with Qt Gui and so runs in the window's library.
class WindowLibraries : public ::testing::TestWithParam<QStringList> {};

TEST_P(WindowLibraries, StayUnloadedByTheCommandLine) {
  const QString loaded = LoadedFiles(GetParam(), QStringLiteral("offscreen"), 60);
  EXPECT_TRUE(loaded.contains(QStringLiteral("libQt6Core"))) << loaded.toStdString();
  EXPECT_FALSE(loaded.contains(QStringLiteral("libQt6Gui"))) << loaded.toStdString();
  EXPECT_FALSE(loaded.contains(QStringLiteral("libQt6Widgets"))) << loaded.toStdString();
  EXPECT_FALSE(loaded.contains(QStringLiteral("libzarvik_window"))) << loaded.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EveryAnswer, WindowLibraries,
    ::testing::Values(QStringList{"--version"}, QStringList{"--bogus"},
                      QStringList{"air", "-t", "20", "--rh", "50"}, QStringList{"year"},
                      QStringList{"batch", ZARVIK_SOURCE_DIR "/examples/portfolio.csv"}));

TEST(WindowLibraries, AreLoadedForAReportWhichPaints) {
  const QString loaded = LoadedFiles(
      {"report", ZARVIK_SOURCE_DIR "/examples/przyklad.zarvik.json", "--pdf", "/dev/null"},
      QStringLiteral("offscreen"), 60);
  EXPECT_TRUE(loaded.contains(QStringLiteral("libzarvik_window.so"))) << loaded.toStdString();
  EXPECT_TRUE(loaded.contains(QStringLiteral("libQt6Gui"))) << loaded.toStdString();
}

TEST(WindowLibraries, AreLoadedWhenTheWindowOpens) {
  // The window keeps running until it is closed: the run is ended after a few seconds.
  const QString loaded = LoadedFiles({}, QStringLiteral("offscreen"), 4);
  EXPECT_TRUE(loaded.contains(QStringLiteral("libzarvik_window.so"))) << loaded.toStdString();
  EXPECT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets"))) << loaded.toStdString();
  EXPECT_TRUE(loaded.contains(QStringLiteral("libqoffscreen"))) << loaded.toStdString();
}

}  // namespace
}  // namespace zarvik::testing
