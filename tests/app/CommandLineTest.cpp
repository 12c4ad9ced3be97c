// The program's own options: help, version and usage errors, answered without a display.
#include <gtest/gtest.h>

#include <QFileInfo>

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
        OptionCase{{"nie-ma-takiego"}, 2, "", "nieznane polecenie „nie-ma-takiego”."}));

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

}  // namespace
}  // namespace zarvik::testing
