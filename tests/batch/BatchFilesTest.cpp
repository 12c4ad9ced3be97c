// Portfolio files that are not what they should be: inputs that are no regular file, no UTF-8 or
// no CSV at all, records without bound, and outputs that are devices or FIFOs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "BatchTestSupport.h"

namespace zarvik::batch {
namespace {

using testing::ReadOutput;
using testing::RunOn;
using testing::RunOutcome;
using testing::ScratchFolder;

const std::string kHeader = "name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2,N1,N2,E2,E3\n";
// A valid row. The name "Biuro" is five bytes, so kRow.substr(5) is the rest of the row from its
// first comma on, and tests put another name before it.
const std::string kRow = "Biuro,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n";

// A run whose output goes where `outPath` says, as --out gives it.
RunOutcome RunTo(const std::vector<std::string>& inputs, const std::string& outPath,
                 OutputFormat format = OutputFormat::Csv) {
  // RunTo leaves outcome.output empty, because the result goes to outPath and the caller has to
  // look there. Each error line is copied into a string, since a view need not outlive the
  // callback.
  BatchOptions options;
  options.inputs = inputs;
  options.outPath = outPath;
  options.output.format = format;
  RunOutcome outcome;
  BatchReport report;
  report.error = [&outcome](std::string_view line) { outcome.errors.emplace_back(line); };
  outcome.exitCode = RunBatch(options, report);
  return outcome;
}

// One entry of a ZIP archive as it starts: the local header with the entry's name, stored data.
std::string ZipStart(const std::string& name, const std::string& data) {
  // The lengths are given because the next strings contain zero bytes. Signature (4) and zeros
  // (22) put the name's length at offset 26 and the name at offset 30. The zeros also cover the
  // method, where 0 means stored, and the sizes and checksum, so this is only the start of an
  // entry and not a complete archive.
  std::string entry("PK\x03\x04", 4);
  entry += std::string(22, '\0');
  // Low byte first, as ZIP stores numbers: "mimetype" gives 8, 0.
  entry += static_cast<char>(name.size() & 0xFF);
  entry += static_cast<char>(name.size() >> 8);
  entry += std::string(2, '\0');  // no extra field
  return entry + name + data;
}

// Puts the collected error lines into one text, for failure messages and for searching them all at
// once; no lines give an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// One case of RefusedInputs. The input is made by a function because its folder exists only while
// the test runs.
struct RefusedInput {
  // Also the suffix of the generated test name, so it must be unique and hold only letters and
  // digits.
  const char* name;
  // Makes the input in the folder and gives its path.
  std::function<std::string(const ScratchFolder&)> prepare;
  // A part of the expected error line, searched for and not compared as a whole.
  const char* message;
};

// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const RefusedInput& c, std::ostream* os) { *os << c.name; }

class RefusedInputs : public ::testing::TestWithParam<RefusedInput> {};

TEST_P(RefusedInputs, AreRefusedWithAPolishReasonBeforeAnyOutput) {
  const ScratchFolder folder;
  const std::string input = GetParam().prepare(folder);
  // An ordinary open for reading waits on a FIFO until someone opens it for writing, and nobody
  // does here, so for the FIFO cases it already matters that this call returns.
  const auto outcome = RunOn({input});
  EXPECT_EQ(outcome.exitCode, kBatchUnusable);
  // No row is written; a header line at most, when the fault lies further down.
  EXPECT_LE(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1);
  // Fatal, because the next line reads errors[0].
  ASSERT_EQ(outcome.errors.size(), 1U) << Joined(outcome.errors);
  EXPECT_NE(outcome.errors[0].find(GetParam().message), std::string::npos) << outcome.errors[0];
}

// Nobody holds either end of the new FIFO; a test that needs a reader must start one itself.
std::string Fifo(const ScratchFolder& folder, const std::string& name) {
  const std::string path = (folder.Path() / name).string();
  ::mkfifo(path.c_str(), 0600);
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedInputs,
    ::testing::Values(
        RefusedInput{"FifoTable", [](const auto& f) { return Fifo(f, "t.csv"); },
                     "to nie jest zwykły plik (potok albo urządzenie)"},
        RefusedInput{"FifoCase", [](const auto& f) { return Fifo(f, "p.zarvik.json"); },
                     "to nie jest zwykły plik (potok albo urządzenie)"},
        RefusedInput{"Device", [](const auto&) { return std::string("/dev/zero"); },
                     "to nie jest zwykły plik"},
        RefusedInput{"Folder", [](const auto& f) { return f.Path().string(); }, "to jest folder"},
        RefusedInput{"LinkLoop",
                     [](const auto& f) {
                       // Targets are relative to the link's own folder and need not exist yet, so
                       // the two links point at each other and following either never ends.
                       std::filesystem::create_symlink("b.csv", f.Path() / "a.csv");
                       std::filesystem::create_symlink("a.csv", f.Path() / "b.csv");
                       return (f.Path() / "a.csv").string();
                     },
                     "za dużo dowiązań symbolicznych"},
        RefusedInput{"Missing", [](const auto& f) { return (f.Path() / "brak.csv").string(); },
                     "nie ma takiego pliku"},
        // A ZIP archive is named by what it holds, whatever the file's name.
        RefusedInput{"Xlsx",
                     [](const auto& f) {
                       // Two entries follow each other with no central directory after them, so
                       // the workbook must be recognised from the local headers alone.
                       return f.Write("t.xlsx", ZipStart("[Content_Types].xml", "<?xml") +
                                                    ZipStart("xl/workbook.xml", "<?xml"));
                     },
                     "to jest skoroszyt XLSX (archiwum ZIP)"},
        RefusedInput{"Ods",
                     [](const auto& f) {
                       // The name says XLSX and the content ODS, so the name cannot decide. The
                       // final "PK" stands directly behind the media type, as the next entry's
                       // signature would, and must not hide the type.
                       return f.Write("t.xlsx", ZipStart("mimetype",
                                                         "application/vnd.oasis.opendocument."
                                                         "spreadsheetPK"));
                     },
                     "to jest arkusz ODS (OpenDocument, archiwum ZIP)"},
        RefusedInput{"OpenDocumentText",
                     [](const auto& f) {
                       // Shares the type's beginning with the spreadsheet case but must get the
                       // general OpenDocument message.
                       return f.Write("t.csv", ZipStart("mimetype",
                                                        "application/vnd.oasis.opendocument.text"));
                     },
                     "to jest dokument OpenDocument (archiwum ZIP)"},
        RefusedInput{"Zip",
                     [](const auto& f) { return f.Write("t.csv", ZipStart("t.csv", "name,mode")); },
                     "to jest archiwum ZIP, a czytane są tylko tabele CSV"},
        RefusedInput{
            "TruncatedZip",
            [](const auto& f) { return f.Write("t.csv", std::string("PK\x03\x04rest", 8)); },
            "to jest archiwum ZIP"},
        RefusedInput{"Xls", [](const auto& f) { return f.Write("t.xls", "\xD0\xCF\x11\xE0rest"); },
                     "starym formacie XLS"},
        RefusedInput{
            "Utf16",
            [](const auto& f) { return f.Write("t.csv", std::string("\xFF\xFEn\0a\0", 6)); },
            "UTF-16"},
        RefusedInput{"NulBytes",
                     [](const auto& f) { return f.Write("t.csv", std::string(5000, '\0')); },
                     "bajty zerowe"},
        RefusedInput{"LongHeaderCell",
                     [](const auto& f) { return f.Write("t.csv", std::string(3 << 20, 'x')); },
                     "wiersz 1: komórka dłuższa niż 64\u00A0KiB"},
        RefusedInput{"LongCell",
                     [](const auto& f) {
                       return f.Write(
                           "t.csv", kHeader + kRow + "\"" + std::string(70000, 'x') + "\",chlod\n");
                     },
                     "wiersz 3: komórka dłuższa niż 64\u00A0KiB"},
        RefusedInput{"LongRecord",
                     [](const auto& f) {
                       // Each cell stays below the cell limit, so only the record limit can apply:
                       // 40 times 30001 bytes is 1200040, more than the 1048576 of 1 MiB.
                       std::string wide = kHeader;
                       for (int i = 0; i < 40; ++i) wide += std::string(30000, 'y') + ",";
                       return f.Write("t.csv", wide + "\n");
                     },
                     "wiersz 2: wiersz dłuższy niż 1\u00A0MiB"},
        RefusedInput{"ManyEmptyCells",
                     [](const auto& f) { return f.Write("t.csv", std::string(2 << 20, ',')); },
                     "wiersz 1: więcej niż 4096 komórek"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PortfolioFiles, ATableSavedInWindows1250IsReadAsSuchAndSaysSo) {
  const ScratchFolder folder;
  // "Łódź" and "°C" in Windows-1250.
  const std::string header =
      "name;mode;TWew [\xB0"
      "C];TZew [\xB0"
      "C];V;G;IZew;INaw;Nt;X1;X2;N1;N2;E2;E3\n";
  // The literal is split because a hex escape takes in every hex digit after it, and the "d" of
  // the name is one.
  const std::string row =
      "\xA3\xF3"
      "d\x9F;chlod;24;46;16500;1,2;93;38;76;7000;8760;15;22;0,1;250\n";
  const auto outcome = RunOn({folder.Write("cp1250.csv", header + row)});
  EXPECT_EQ(outcome.exitCode, kBatchOk) << Joined(outcome.errors);
  const auto rows = ReadOutput(folder, outcome.output);
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0].at("name"), "Łódź");
  EXPECT_EQ(rows[0].at("message"), "");
  // The notice about the encoding comes through the same callback as errors, so one line here goes
  // with kBatchOk.
  ASSERT_EQ(outcome.errors.size(), 1U);
  EXPECT_NE(outcome.errors[0].find("czytany jest jako Windows-1250"), std::string::npos);

  // The same in UTF-8 is read as it is, without a word; an ASCII header decides nothing, the
  // first letters outside ASCII do, even far down the table.
  const auto utf8 = RunOn({folder.Write("utf8.csv", "\xEF\xBB\xBF" + header + row)});
  // The mark stands before the same Windows-1250 bytes, which are not valid UTF-8, so at least one
  // line must be reported.
  EXPECT_FALSE(utf8.errors.empty());
  std::string asciiHeader = kHeader;
  // At 61 bytes a row this puts about 122000 bytes of plain ASCII before the first byte that can
  // tell the encodings apart.
  for (int i = 0; i < 2000; ++i) asciiHeader += kRow;
  const auto late = RunOn({folder.Write("late.csv", asciiHeader +
                                                        "\xA3\xF3"
                                                        "d\x9F" +
                                                        kRow.substr(5))});
  EXPECT_EQ(late.exitCode, kBatchOk) << Joined(late.errors);
  const auto lateRows = ReadOutput(folder, late.output);
  ASSERT_EQ(lateRows.size(), 2001U);
  EXPECT_EQ(lateRows.back().at("name"), "Łódź");
  const auto polish = RunOn({folder.Write("pl.csv", kHeader + "Łódź" + kRow.substr(5))});
  EXPECT_EQ(polish.exitCode, kBatchOk);
  EXPECT_TRUE(polish.errors.empty()) << Joined(polish.errors);
  EXPECT_EQ(ReadOutput(folder, polish.output).at(0).at("name"), "Łódź");
}

// The whole table decides its encoding: a UTF-8 table with a damaged name stays UTF-8 ("°C" is
// read as it is), and the row with the damage reports it where it stands; through standard input
// the part of the table read so far decides the same way.
TEST(PortfolioFiles, AStrayInvalidByteInUtf8IsReportedInItsRow) {
  const ScratchFolder folder;
  const std::string header = "name;mode;TWew [°C];TZew [°C];V;G;IZew;INaw;Nt;X1;X2;N1;N2;E2;E3\n";
  const std::string row = ";chlod;24;46;16500;1,2;93;38;76;7000;8760;15;22;0,1;250\n";
  const std::string table = header + "Łódź" + row + "Kra\xE9\xF3w" + row + "Gdańsk" + row;
  const std::string path = folder.Write("uszkodzony.csv", table);
  for (const bool stream : {false, true}) {
    RunOutcome outcome;
    if (stream) {
      // The same table through a pipe: what has come so far decides.
      int pipeEnds[2];
      ASSERT_EQ(::pipe(pipeEnds), 0);
      // Nothing reads yet, so the whole table must fit in the pipe's buffer. It is a few hundred
      // bytes; a much larger one would block here and need a writer thread.
      ASSERT_EQ(::write(pipeEnds[1], table.data(), table.size()),
                static_cast<ssize_t>(table.size()));
      ::close(pipeEnds[1]);
      // Standard input belongs to the whole process, so it is put back right after the run, with
      // no fatal assertion in between that could leave later tests reading the pipe.
      const int saved = ::dup(STDIN_FILENO);
      ::dup2(pipeEnds[0], STDIN_FILENO);
      ::close(pipeEnds[0]);
      outcome = RunOn({"-"});
      ::dup2(saved, STDIN_FILENO);
      ::close(saved);
    } else {
      outcome = RunOn({path});
    }
    EXPECT_EQ(outcome.exitCode, kBatchFailedRows) << stream;
    const auto rows = ReadOutput(folder, outcome.output);
    // The damaged row is still written, with its message, and its neighbours are unaffected.
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].at("name"), "Łódź");
    EXPECT_EQ(rows[0].at("message"), "");
    EXPECT_EQ(rows[2].at("name"), "Gdańsk");
    EXPECT_EQ(rows[2].at("message"), "");
    const std::string& message = rows[1].at("message");
    EXPECT_NE(message.find("wiersz 3, kolumna „name”: bajt 0xE9"), std::string::npos) << message;
    EXPECT_NE(message.find("UTF-8"), std::string::npos) << message;
    for (const std::string& line : outcome.errors)
      EXPECT_EQ(line.find("Windows-1250"), std::string::npos) << line;
  }
}

TEST(PortfolioFiles, ABlockOfWideRowsStopsAtItsByteBudget) {
  const ScratchFolder folder;
  std::string table = kHeader;
  // A row is 10000 + 56 bytes, so the budget of 100000 passed below is used up at about the tenth
  // row. The bounds of 5 and 20 rows leave room for how bytes are counted.
  for (int i = 0; i < 100; ++i) table += std::string(10000, 'n') + kRow.substr(5);
  const std::string path = folder.Write("t.csv", table);
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  {
    // The inner scope ends the reader before its descriptor is closed.
    CsvReader reader(fd);
    std::vector<std::string> header;
    std::string error;
    // Takes the header line first, so that the blocks below count data rows only.
    ASSERT_TRUE(reader.ReadHeader(header, error)) << error;
    RowBlock block;
    ASSERT_TRUE(reader.ReadRows(block, 4096, error, 100000)) << error;
    EXPECT_GE(block.RowCount(), 5U);
    EXPECT_LE(block.RowCount(), 20U);
    EXPECT_LT(block.Bytes(), 200000U);
    std::size_t total = block.RowCount();
    // A successful call with no rows marks the end. A failed call ends the loop too, and then the
    // total falls short of 100.
    while (reader.ReadRows(block, 4096, error, 100000) && block.RowCount() > 0) {
      total += block.RowCount();
    }
    EXPECT_EQ(total, 100U);
  }
  ::close(fd);
}

TEST(PortfolioFiles, StandardInputMayBeAPipe) {
  const ScratchFolder folder;
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const std::string table = kHeader + kRow;
  // Closing the write end is what ends the input for the run. The thread uses local variables by
  // reference, so it must be joined before they go.
  std::thread writer([&] {
    static_cast<void>(::write(pipeEnds[1], table.data(), table.size()));
    ::close(pipeEnds[1]);
  });
  const int savedInput = ::dup(STDIN_FILENO);
  ::dup2(pipeEnds[0], STDIN_FILENO);
  const auto outcome = RunOn({"-"});
  ::dup2(savedInput, STDIN_FILENO);
  ::close(savedInput);
  ::close(pipeEnds[0]);
  writer.join();
  EXPECT_EQ(outcome.exitCode, kBatchOk) << Joined(outcome.errors);
  EXPECT_EQ(ReadOutput(folder, outcome.output).size(), 1U);
}

TEST(PortfolioFiles, OutputsThatAreNoRegularFileAreWrittenOrRefusedWithAReason) {
  const ScratchFolder folder;
  const std::string input = folder.Write("t.csv", kHeader + kRow);
  for (const OutputFormat format : {OutputFormat::Csv, OutputFormat::Xlsx}) {
    const auto toNull = RunTo({input}, "/dev/null", format);
    EXPECT_EQ(toNull.exitCode, kBatchOk) << Joined(toNull.errors);
  }
  // Opening /dev/full succeeds and writing to it fails for lack of space, so that case tests
  // errors while writing; the others have a path that cannot be opened as an output. The FIFO is
  // created as the array is filled.
  const struct {
    std::string path;
    const char* message;
  } refused[] = {
      {"/dev/full", "nie można zapisać wyniku: brak miejsca na dysku"},
      {Fifo(folder, "nobody-reads"), "nikt nie czyta z tego potoku"},
      {folder.Path().string(), "to jest folder"},
      {(folder.Path() / "brak" / "wynik.csv").string(), "nie ma takiego pliku ani folderu"},
  };
  for (const auto& c : refused) {
    const auto outcome = RunTo({input}, c.path);
    EXPECT_EQ(outcome.exitCode, kBatchUnusable) << c.path;
    EXPECT_NE(Joined(outcome.errors).find(c.message), std::string::npos)
        << c.path << ": " << Joined(outcome.errors);
  }

  // A FIFO that someone reads gets the whole output. The reader holds it open without blocking
  // and reads until the run is over, so no moment without a reader can end its reading early.
  const std::string fifo = Fifo(folder, "read");
  std::string received;
  // Set once the read end is open. Without waiting for it, the run could find no reader and be
  // refused like "nobody-reads" above.
  std::atomic<bool> opened{false};
  std::atomic<bool> finished{false};
  std::thread reader([&] {
    // Without O_NONBLOCK this open would wait for a writer, while the test waits for `opened`
    // before it starts one.
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    opened = true;
    char buffer[4096];
    for (;;) {
      // Read before the data, not after. Otherwise the run could write and finish between an empty
      // read and the check, and its last bytes would be left in the FIFO.
      const bool last = finished;
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        received.append(buffer, static_cast<std::size_t>(n));
      } else if (last) {
        // Nothing came although the run was over before this read, so all of it has been received.
        // Until then an empty result, 0 without a writer or -1 with an idle one, only means to try
        // again.
        break;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    ::close(fd);
  });
  while (!opened) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto toFifo = RunTo({input}, fifo);
  finished = true;
  reader.join();
  EXPECT_EQ(toFifo.exitCode, kBatchOk) << Joined(toFifo.errors);
  EXPECT_EQ(received, RunOn({input}).output);
  // The path must still be the FIFO itself, not a regular file put in its place.
  EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
}

}  // namespace
}  // namespace zarvik::batch
