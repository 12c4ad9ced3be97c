// An output that is one of the inputs, under any name: refused before anything is written, the
// input left as it was.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "RunProgram.h"

namespace zarvik::testing {
namespace {

// Runs the program through a shell in a folder of copied examples, with an output that reaches one
// of the inputs or another output of the same run. The fixture builds that folder anew for each
// test and notes nothing itself: the parameterized test lists the files before the run, then
// compares the listing and the contents with it and with the originals. The closing test covers
// the other side, where names look alike but the files differ, and there the run must succeed.
const QString kExample = QStringLiteral(ZARVIK_SOURCE_DIR "/examples/przyklad.zarvik.json");
const QString kPortfolio = QStringLiteral(ZARVIK_SOURCE_DIR "/examples/portfolio.csv");

// A file that cannot be opened reads as empty, so a missing result shows up as a failed
// comparison, count or `%PDF-` check in the caller.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder with a case file, a portfolio, a symbolic link and a hard link to the case, and an
// empty subfolder.
class OutputOverInput : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
 protected:
  // The assertions are fatal: when a copy or a link cannot be made, the test body is skipped and
  // no run is judged on a half-built folder.
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(QFile::copy(kExample, Path("przypadek.zarvik.json")));
    ASSERT_TRUE(QFile::copy(kPortfolio, Path("portfel.csv")));
    // The link's target is a bare name, resolved from the folder the link lies in, so it does not
    // depend on the test's working directory.
    ASSERT_TRUE(QFile::link(QStringLiteral("przypadek.zarvik.json"), Path("dowiazanie.json")));
    // QFile::link makes a symbolic link here, so the hard link needs the system call. A hard link
    // is a second name of the same inode: resolving paths never leads from one name to the other,
    // and only the file's identity shows that they are one.
    ASSERT_EQ(::link(QFile::encodeName(Path("przypadek.zarvik.json")).constData(),
                     QFile::encodeName(Path("twarde.json")).constData()),
              0);
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("podfolder")));
  }

  [[nodiscard]] QString Path(const char* name) const {
    return folder_.filePath(QString::fromUtf8(name));
  }

  // Sorted by name, so that two listings compare directly. The subfolder is left out, and so is
  // whatever lies in it.
  [[nodiscard]] QStringList Files() const {
    return QDir(folder_.path()).entryList(QDir::Files | QDir::System, QDir::Name);
  }

  QTemporaryDir folder_;
};

TEST_P(OutputOverInput, IsRefusedWithExitCodeTwoAndTheInputUntouched) {
  const auto& [script, message] = GetParam();
  // Taken after SetUp and before the run: the four names dowiazanie.json, portfel.csv,
  // przypadek.zarvik.json and twarde.json.
  const QStringList before = Files();
  // The scripts use relative names, which the shell and the program resolve from this folder.
  const ProgramRun run = RunShell(QString::fromUtf8(script), {}, folder_.path());
  ASSERT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
  EXPECT_TRUE(run.err.startsWith(QStringLiteral("zarvik "))) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QString::fromUtf8(message))) << run.err.toStdString();
  EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  // This covers twarde.json as well, which shares its data with the case file.
  EXPECT_EQ(Contents(Path("przypadek.zarvik.json")), Contents(kExample));
  EXPECT_EQ(Contents(Path("portfel.csv")), Contents(kPortfolio));
  // Writing a new file and renaming it over the link would leave the case intact but turn the link
  // into a plain file, which the contents alone would not show.
  EXPECT_TRUE(QFileInfo(Path("dowiazanie.json")).isSymLink());
  EXPECT_EQ(Files(), before) << "nothing written beside the inputs";
}

// Each pair is a shell script and a part of the message expected. In the row with raport.pdf and
// ./raport.pdf neither file exists yet, so the two outputs must be matched without a file to look
// at. The last row appends with `>>` because `>` would make the shell empty portfel.csv before the
// program even starts.
INSTANTIATE_TEST_SUITE_P(
    ReportAndBatch, OutputOverInput,
    ::testing::Values(
        std::pair{"exec \"$ZARVIK\" report przypadek.zarvik.json --pdf przypadek.zarvik.json",
                  "plik wyniku „przypadek.zarvik.json” to plik wejściowy „przypadek.zarvik.json”"},
        std::pair{"exec \"$ZARVIK\" report przypadek.zarvik.json --pdf ./przypadek.zarvik.json",
                  "zapis wyniku zastąpiłby dane wejściowe"},
        std::pair{"exec \"$ZARVIK\" report przypadek.zarvik.json --pdf "
                  "podfolder/../przypadek.zarvik.json",
                  "zapis wyniku zastąpiłby dane wejściowe"},
        std::pair{"exec \"$ZARVIK\" report \"$PWD/przypadek.zarvik.json\" --pdf "
                  "przypadek.zarvik.json",
                  "zapis wyniku zastąpiłby dane wejściowe"},
        std::pair{"exec \"$ZARVIK\" report przypadek.zarvik.json --pdf dowiazanie.json",
                  "plik wyniku „dowiazanie.json” to plik wejściowy „przypadek.zarvik.json”"},
        std::pair{"exec \"$ZARVIK\" report dowiazanie.json --pdf twarde.json",
                  "plik wyniku „twarde.json” to plik wejściowy „dowiazanie.json”"},
        std::pair{"exec \"$ZARVIK\" report przypadek.zarvik.json --pdf raport.pdf --csv "
                  "twarde.json",
                  "plik wyniku „twarde.json”"},
        std::pair{"exec \"$ZARVIK\" report przypadek.zarvik.json --pdf raport.pdf --csv "
                  "./raport.pdf",
                  "plik wyniku „raport.pdf” i plik wyniku „./raport.pdf” to ten sam plik"},
        std::pair{"exec \"$ZARVIK\" batch przypadek.zarvik.json --out przypadek.zarvik.json",
                  "plik wyniku „przypadek.zarvik.json” to plik wejściowy"},
        std::pair{"exec \"$ZARVIK\" batch portfel.csv twarde.json -o przypadek.zarvik.json",
                  "plik wejściowy „twarde.json”"},
        std::pair{"exec \"$ZARVIK\" batch - --out portfel.csv < portfel.csv",
                  "plik wyniku „portfel.csv” to standardowe wejście"},
        std::pair{"exec \"$ZARVIK\" batch portfel.csv >> portfel.csv",
                  "standardowe wyjście to plik wejściowy „portfel.csv”"}),
    [](const auto& tested) { return "Case" + std::to_string(tested.index); });

// Uses the parameterized fixture for its folder alone; as a plain TEST_F it has no parameter to
// ask for.
TEST_F(OutputOverInput, OutputsBesideTheInputsAreWritten) {
  // Standard output into another file, and outputs named like the inputs in another folder.
  EXPECT_EQ(RunShell(QStringLiteral("exec \"$ZARVIK\" batch - < portfel.csv > wynik.csv"), {},
                     folder_.path())
                .exitCode,
            0);
  // The shell sends standard output to the file, so the answer is checked there and not in the
  // run's `out`.
  EXPECT_EQ(Contents(Path("wynik.csv")).count('\n'), 21);
  const ProgramRun report =
      RunShell(QStringLiteral("exec \"$ZARVIK\" report przypadek.zarvik.json --pdf "
                              "podfolder/przypadek.zarvik.json --csv podfolder/portfel.csv"),
               {}, folder_.path());
  EXPECT_EQ(report.exitCode, 0) << report.err.toStdString();
  // The output bears the case file's own name in another folder: a check by file name alone would
  // have refused it.
  EXPECT_TRUE(Contents(Path("podfolder/przypadek.zarvik.json")).startsWith("%PDF-"));
}

}  // namespace
}  // namespace zarvik::testing
