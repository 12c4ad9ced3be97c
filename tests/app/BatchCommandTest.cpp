// `zarvik batch` as a user runs it: exit codes, messages, standard input, output files and
// formats, and no display or platform plugin needed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "RunProgram.h"

namespace zarvik::testing {
namespace {

// Runs the `batch` command on the sample portfolio or on rows sent through standard input, then
// checks exit codes, messages and the files written. Code 0 means that the rows succeeded, 1 that
// a row failed while the rest were still written, and 2 that the run was refused. Most tests go
// through RunZarvik with arguments built by Batch; the last one starts the process itself because
// it needs its own environment. Output files go to temporary folders that are removed with their
// test.
const QString kPortfolio = QStringLiteral(ZARVIK_SOURCE_DIR "/examples/portfolio.csv");
const QByteArray kHeader = "name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2,N1,N2,E2,E3\n";
const QByteArray kGoodRow = "Biuro,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n";
// Differs from the good row in its name and in V, where "abc" stands for the number, so the
// message has a single column to name.
const QByteArray kBadRow = "Zle,chlod,24,46,abc,1.2,93,38,76,7000,8760,15,22,0.1,250\n";

QStringList Batch(const QStringList& rest) { return QStringList{QStringLiteral("batch")} + rest; }

struct UsageCase {
  QStringList arguments;
  const char* inErr;
};

class BatchUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(BatchUsage, IsRefusedWithExitCodeTwoAndAPolishMessage) {
  const ProgramRun run = RunZarvik(Batch(GetParam().arguments));
  ASSERT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().inErr))) << run.err.toStdString();
}

// The values 0 and 257 lie just outside the range from 1 to 256. The value "%1" has to come back
// as typed: if the message were filled by chained QString::arg calls, a later one could replace
// it. An input file that does not exist is refused with the same code as a bad option.
INSTANTIATE_TEST_SUITE_P(
    Options, BatchUsage,
    ::testing::Values(
        UsageCase{{}, "brak pliku wejściowego"},
        UsageCase{{kPortfolio, "--format", "pdf"}, "nieznany format „pdf”"},
        UsageCase{{kPortfolio, "--jobs", "0"}, "--jobs „0”: podaj liczbę wątków od 1 do 256."},
        UsageCase{{kPortfolio, "--jobs", "257"}, "--jobs „257”: podaj liczbę wątków od 1 do 256."},
        UsageCase{{kPortfolio, "--jobs", "dwa"}, "--jobs „dwa”: podaj liczbę wątków od 1 do 256."},
        UsageCase{{kPortfolio, "--jobs", "%1"}, "--jobs „%1”: podaj liczbę wątków od 1 do 256."},
        UsageCase{{kPortfolio, "--separator", "|"}, "separator „|”"},
        UsageCase{{kPortfolio, "--format", "json", "--decimal-comma"}, "tylko formatu csv"},
        UsageCase{{kPortfolio, "--bogus"}, "nieznana opcja „--bogus”"},
        UsageCase{{"/nie/ma/takiego.csv"}, "nie ma takiego pliku"},
        UsageCase{{"-", "-"}, "standardowe wejście można podać tylko raz"}));

TEST(BatchCommand, ScreensTheSamplePortfolioWithExitCodeZero) {
  const ProgramRun run = RunZarvik(Batch({kPortfolio}));
  ASSERT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
  const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The header and 20 result rows.
  ASSERT_EQ(lines.size(), 21);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("name,mode,TWew [°C],")));
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(",C3 [PLN],message")));
}

TEST(BatchCommand, AFailedRowGivesExitCodeOneAndItsMessageOnStandardError) {
  // The bad row comes first, so the good row's result also shows that the run went on after the
  // failure. Rows are counted with the header as 1, which makes the bad one "wiersz 2".
  const ProgramRun run = RunZarvik(Batch({QStringLiteral("-")}), kHeader + kBadRow + kGoodRow);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral(
      "zarvik batch: standardowe wejście: wiersz 2, kolumna „V”: „abc” nie jest liczbą\n")))
      << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("\nBiuro,chlod,24,46,16500,1.2,")));
  // Here standard error is captured, not a terminal; a carriage return would mean that a progress
  // line had been drawn over itself.
  EXPECT_FALSE(run.err.contains(QLatin1Char('\r'))) << "no progress line off a terminal";
}

TEST(BatchCommand, WritesTheChosenFormatToTheOutputFile) {
  const QTemporaryDir folder;
  const QString csv = folder.filePath(QStringLiteral("wynik.csv"));
  const QString xlsx = folder.filePath(QStringLiteral("wynik.xlsx"));
  const QString json = folder.filePath(QStringLiteral("wynik.txt"));

  EXPECT_EQ(RunZarvik(Batch({kPortfolio, "--out", csv, "--decimal-comma"})).exitCode, 0);
  QFile csvFile(csv);
  ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
  const QByteArray csvBytes = csvFile.readAll();
  // A CSV file starts with the UTF-8 byte order mark, for spreadsheet programs.
  EXPECT_TRUE(csvBytes.startsWith("\xEF\xBB\xBFname;mode;TWew [°C];"))
      << csvBytes.left(80).toStdString();
  // With decimal commas the fields are parted by semicolons, otherwise 302,5 would read as two
  // fields.
  EXPECT_TRUE(csvBytes.contains(";302,5;29,28;"));

  // The format follows the file's extension unless --format names one.
  EXPECT_EQ(RunZarvik(Batch({kPortfolio, "-o", xlsx})).exitCode, 0);
  QFile xlsxFile(xlsx);
  ASSERT_TRUE(xlsxFile.open(QIODevice::ReadOnly));
  // An xlsx workbook is a ZIP archive, and these are the first four bytes of one.
  EXPECT_TRUE(xlsxFile.readAll().startsWith("PK\x03\x04"));

  // The name ends in .txt, so JSON can come only from --format.
  EXPECT_EQ(RunZarvik(Batch({kPortfolio, "--out", json, "--format", "json"})).exitCode, 0);
  QFile jsonFile(json);
  ASSERT_TRUE(jsonFile.open(QIODevice::ReadOnly));
  // One line already begins a complete object with its name first, so the file is read line by
  // line and not as one array.
  EXPECT_TRUE(jsonFile.readLine().startsWith("{\"name\":\"Biurowiec A - centrala dachowa\","));

  // Nothing but the three outputs is left in the folder.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
}

TEST(BatchCommand, AnUnreadableInputLeavesAnExistingOutputFileAsItWas) {
  const QTemporaryDir folder;
  const QString output = folder.filePath(QStringLiteral("wynik.csv"));
  {
    // The inner block closes the file, which flushes the old text to disk before the program
    // starts.
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("poprzedni wynik\n");
  }
  // The readable portfolio comes first and the missing file second. The run must fail as a whole,
  // without putting the portfolio's rows into the output file.
  const ProgramRun run =
      RunZarvik(Batch({kPortfolio, folder.filePath(QStringLiteral("brak.csv")), "--out", output}));
  EXPECT_EQ(run.exitCode, 2);
  QFile file(output);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("poprzedni wynik\n"));
}

TEST(BatchCommand, ParallelJobsGiveTheSameOutput) {
  const ProgramRun one = RunZarvik(Batch({kPortfolio, "--jobs", "1"}));
  const ProgramRun four = RunZarvik(Batch({kPortfolio, "--jobs", "4"}));
  EXPECT_EQ(one.exitCode, 0);
  // Compares the full text, so the rows must keep their order whichever thread finishes first.
  EXPECT_EQ(four.out, one.out);
}

TEST(BatchCommand, NeedsNoDisplayAndLoadsNoPlatformPlugin) {
  // A GUI application would fail on a platform plugin that does not exist; the batch command
  // never asks for one.
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nie-ma-takiej-wtyczki"));
  // Makes Qt log its plugin searches on standard error, where the check for "platforms", the
  // folder of those plugins, would find them.
  environment.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(ZARVIK_PROGRAM), Batch({kPortfolio}));
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
  const QString err = QString::fromUtf8(process.readAllStandardError());
  EXPECT_FALSE(err.contains(QStringLiteral("platforms"))) << err.toStdString();
}

}  // namespace
}  // namespace zarvik::testing
