// `zarvik report`: a case file becomes a PDF/A report and a CSV table without a display; a bad
// case file gets the window's own message on standard error and exit code 2.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "RunProgram.h"

namespace zarvik::testing {
namespace {

// Runs `report` once on the example case and checks both files it writes, then runs it on a table
// of bad cases and bad usage. Both tests share a fixture with a temporary folder, fresh for each
// test, so a PDF found there can only come from that test's own run. The table's placeholders are
// filled in with paths of that folder just before the program starts.
const QString kExample = QStringLiteral(ZARVIK_SOURCE_DIR "/examples/przyklad.zarvik.json");

class ReportCommandTest : public ::testing::Test {
 protected:
  QTemporaryDir folder_;
  QString Path(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }
};

TEST_F(ReportCommandTest, WritesThePdfAndTheCsvOfACase) {
  const ProgramRun run = RunZarvik({QStringLiteral("report"), kExample, QStringLiteral("--pdf"),
                                    Path("r.pdf"), QStringLiteral("--csv"), Path("r.csv")});
  ASSERT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  QFile pdf(Path("r.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  QFile csv(Path("r.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // Full precision beside the text the report shows.
  EXPECT_TRUE(
      QString::fromUtf8(csv.readAll()).contains(QStringLiteral("\"302,5\";\"kW\";\"302,500\"")));
}

// The table is built before the temporary folder exists, so its rows carry {case} and {out} in
// place of paths.
struct BadRun {
  const char* what;
  QStringList arguments;  // after "report"; {case} and {out} are replaced
  QByteArray caseText;    // written as the case file when not empty
  const char* inErr;
};

// Lets GoogleTest print a row by its short description when it names a failed case.
std::ostream& operator<<(std::ostream& out, const BadRun& bad) { return out << bad.what; }

class ReportCommandRefusal : public ReportCommandTest,
                             public ::testing::WithParamInterface<BadRun> {};

TEST_P(ReportCommandRefusal, ExitsWithTwoAndAPolishMessageWritingNothing) {
  const QString casePath = Path("zly.zarvik.json");
  // An empty text leaves the case file unmade. "missing case" depends on that, and the usage rows
  // also name a file that does not exist, yet must get the message about their options.
  if (!GetParam().caseText.isEmpty()) {
    // The file is closed, and so flushed, at the end of this block, before the program reads it.
    QFile file(casePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().caseText);
  }
  QStringList arguments{QStringLiteral("report")};
  // Taken by value because replace() changes the string in place and the parameter is constant.
  for (QString argument : GetParam().arguments)
    arguments << argument.replace(QStringLiteral("{case}"), casePath)
                     .replace(QStringLiteral("{out}"), Path("r.pdf"));
  const ProgramRun run = RunZarvik(arguments);
  ASSERT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 2);
  // The message quotes the path as it was given, so {case} is filled in here with the same path as
  // in the arguments.
  const QString expected =
      QString::fromUtf8(GetParam().inErr).replace(QStringLiteral("{case}"), casePath);
  EXPECT_TRUE(run.err.contains(expected)) << run.err.toStdString();
  EXPECT_FALSE(QFile::exists(Path("r.pdf")));
}

// "broken case" stops right after a colon, so the JSON ends in mid-object; "newer case" is
// well-formed JSON and is refused for its version. The rows with an empty text fail on a missing
// file or on usage.
INSTANTIATE_TEST_SUITE_P(
    BadCasesAndUsage, ReportCommandRefusal,
    ::testing::Values(
        BadRun{"broken case",
               {"{case}", "--pdf", "{out}"},
               "{\"format\": ",
               "Nie można otworzyć przypadku „{case}”: plik urywa się"},
        BadRun{
            "newer case",
            {"{case}", "--pdf", "{out}"},
            "{\"format\": \"zarvik-case\", \"formatVersion\": \"3.1\"}",
            "Nie można otworzyć przypadku „{case}”: plik zapisano w nowszej wersji formatu (3.1)"},
        BadRun{"missing case",
               {"{case}", "--pdf", "{out}"},
               {},
               "Nie można otworzyć przypadku „{case}”: plik nie istnieje."},
        BadRun{"no --pdf", {"{case}"}, {}, "brak opcji --pdf"},
        BadRun{"two cases", {"{case}", "{case}", "--pdf", "{out}"}, {}, "dokładnie jeden plik"},
        BadRun{"unknown option", {"{case}", "--docx", "{out}"}, {}, "nieznana opcja „--docx”"}));

}  // namespace
}  // namespace zarvik::testing
