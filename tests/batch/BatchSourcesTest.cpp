// Portfolio rows from case files and the whole-year columns of a table.
#include <gtest/gtest.h>

#include <string>

#include "BatchTestSupport.h"
#include "CaseFile.h"
#include "SettingsStore.h"
#include "YearEvaluation.h"

namespace zarvik::batch {
namespace {

using testing::ReadOutput;
using testing::RunOn;
using testing::ScratchFolder;

// Sixteen columns without units, so the cells are read in base units. The line has no line break
// at its end, so a test can append further columns, such as ",investment", before it adds rows.
const std::string kHeader = "name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2,N1,N2,E1,E2,E3";

// Runs the case file and a table built from the same inputs, then compares the two output rows
// cell by cell, so a difference in reading either source is reported under its column name.
TEST(PortfolioSources, ACaseFileGivesTheRowItsInputsGiveInATable) {
  const ScratchFolder folder;
  const std::string casePath = ZARVIK_SOURCE_DIR "/examples/biurowiec-zima-ip.zarvik.json";
  const CaseReadResult read = LoadCase(casePath);
  ASSERT_TRUE(read.value) << read.error;
  const Case& value = *read.value;
  const auto& season = *value.Season(value.coldRecovery);
  // The same inputs, exactly, as a table row in base units.
  std::string table = kHeader + "\nx," + (value.coldRecovery ? "chlod" : "cieplo");
  // Both ends are included and the values go in slot order, so the slots have to run in the same
  // order as the header's columns from TWew to E3.
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    table += ',';
    // A comma separates the cells, so a value written with a decimal comma would split in two and
    // shift the rest of the row.
    AppendNumber(season.inputs[static_cast<std::size_t>(n)].value, false, table);
  }
  table += '\n';
  const auto fromCase = ReadOutput(folder, RunOn({casePath}).output);
  const auto fromTable = ReadOutput(folder, RunOn({folder.Write("t.csv", table)}).output);
  ASSERT_EQ(fromCase.size(), 1U);
  ASSERT_EQ(fromTable.size(), 1U);
  EXPECT_EQ(fromCase[0].at("name"), value.name);
  for (const auto& [column, text] : fromTable[0]) {
    // The names are meant to differ: the table row is called "x", the case row carries the case's
    // own name.
    if (column != "name") {
      EXPECT_EQ(fromCase[0].at(column), text) << column;
    }
  }
  // Two failed rows would agree as well, since a failed row leaves its figures blank; a filled Q
  // rules that out.
  EXPECT_NE(fromCase[0].at("Q [kW]"), "");
}

// A case that holds the whole year's inputs gives the whole-year columns: the one evaluation of
// its year, by its own method, that the window, the report and `zarvik year --case` give.
TEST(PortfolioSources, ACaseFileGivesTheYearOfItsOwnMethod) {
  const ScratchFolder folder;
  CaseReadResult read = LoadCase(ZARVIK_SOURCE_DIR "/examples/przyklad.zarvik.json");
  ASSERT_TRUE(read.value && read.value->annual) << read.error;
  for (const YearMethod method : {YearMethod::Design, YearMethod::Climate}) {
    // A fresh copy per method, so the climate data set in one pass does not reach the next.
    Case value = *read.value;
    value.climate = ClimateInputs{};
    value.climate->method = method;
    value.climate->station = "Warszawa";
    const std::string path = folder.Write("hala.zarvik.json", CaseToJson(value));
    const auto rows = ReadOutput(folder, RunOn({path}).output);
    ASSERT_EQ(rows.size(), 1U);
    // The expected year comes from the case in memory, while the run reads the case back from
    // JSON, so a year input lost on the way to disk would show as a difference.
    const YearEvaluation year = EvaluateYear(
        CaseYearBasis(value, BuiltInStartValues(), *value.annual), nullptr, kFileNumbers);
    ASSERT_NE(year.Figures(), nullptr) << year.Problem();
    // The comparison after std::stod is exact, so the output has to write enough digits to give
    // back the same double.
    EXPECT_EQ(std::stod(rows[0].at("npv [PLN]")), year.Figures()->npv);
    EXPECT_EQ(std::stod(rows[0].at("saving_per_year [PLN]")), year.Figures()->savingPerYear);
    EXPECT_EQ(std::stod(rows[0].at("simple_payback_years")), *year.Figures()->simplePayback.value);
    EXPECT_EQ(rows[0].at("warning"), year.Warning());
  }
}

TEST(PortfolioSources, ACaseFileThatDoesNotReadIsAFailedRowAndTheOthersGoOn) {
  const ScratchFolder folder;
  // The object is not closed, so the file opens but does not parse.
  const std::string broken = folder.Write("zepsuty.zarvik.json", "{\"format\": 7");
  const std::string table = folder.Write(
      "t.csv", kHeader + "\na,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.033,0.1,250\n");
  // The broken file goes first, so the table's row is reached only if the run carries on after the
  // failure.
  const auto outcome = RunOn({broken, table});
  EXPECT_EQ(outcome.exitCode, kBatchFailedRows);
  const auto rows = ReadOutput(folder, outcome.output);
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_NE(rows[0].at("message"), "");
  EXPECT_EQ(rows[0].at("Q [kW]"), "");
  EXPECT_EQ(rows[1].at("Q [kW]"), "302.5");
}

TEST(PortfolioSources, WholeYearColumnsAddTheInvestmentFigures) {
  const ScratchFolder folder;
  // Ends with a comma: each row puts its name in front and its whole-year cells behind, so the
  // recovery inputs are the same in all five.
  const std::string row = "chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.033,0.1,250,";
  const auto outcome = RunOn(
      {folder.Write("t.csv", kHeader + ",investment,years,rate [%],escalation\n" + "tani," + row +
                                 "30000,15,6,3\n" + "drogi," + row + "90000,15,6,3\n" +
                                 "domyslne," + row + "30000,,,\n" + "zle," + row +
                                 "30000,0.5,6,3\n" + "zla stopa," + row + "30000,15,-100,3\n")});
  // Years of 0.5 and a rate of -100 fail the last two rows, which sets this exit code although the
  // first three are computed.
  EXPECT_EQ(outcome.exitCode, kBatchFailedRows);
  const auto rows = ReadOutput(folder, outcome.output);
  ASSERT_EQ(rows.size(), 5U);
  // A dearer exchanger: the same yearly saving, a lower NPV and a longer payback.
  EXPECT_EQ(rows[0].at("saving_per_year [PLN]"), rows[1].at("saving_per_year [PLN]"));
  EXPECT_GT(std::stod(rows[0].at("npv [PLN]")), std::stod(rows[1].at("npv [PLN]")));
  EXPECT_LT(std::stod(rows[0].at("simple_payback_years")),
            std::stod(rows[1].at("simple_payback_years")));
  // Empty cells take the built-in values.
  EXPECT_EQ(rows[2].at("years"), "15");
  EXPECT_EQ(rows[2].at("rate [%]"), "6");
  // The escalation was left empty too; the equal NPV shows that it was taken as 3, as in the first
  // row.
  EXPECT_EQ(rows[2].at("npv [PLN]"), rows[0].at("npv [PLN]"));
  EXPECT_NE(
      rows[3].at("message").find("kolumna „years”: wartość musi być liczbą całkowitą od 1 do 100"),
      std::string::npos);
  EXPECT_EQ(rows[3].at("Q [kW]"), "") << "a failed row shows no figures";
  EXPECT_NE(rows[4].at("message").find("kolumna „rate [%]”"), std::string::npos);
}

TEST(PortfolioSources, ImplausibleYearInputsAreWarnedOfAndStillComputed) {
  const ScratchFolder folder;
  // n t 120 %, x1 9000 h above x2 8760 h; then a plausible row.
  const auto outcome = RunOn({folder.Write(
      "t.csv", kHeader + ",investment\n" +
                   "dziwny,chlod,24,46,16500,1.2,93,38,120,9000,8760,15,22,0.033,0.1,250,30000\n" +
                   "zwykly,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.033,0.1,250,30000\n")});
  const auto rows = ReadOutput(folder, outcome.output);
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(rows[0].at("warning"),
            "n t (lato) ponad 100 %: 120 %; x 1 (lato) większe od x 2: 9000 h > 8760 h");
  EXPECT_NE(rows[0].at("npv [PLN]"), "");
  EXPECT_EQ(rows[0].at("message"), "");
  EXPECT_EQ(rows[1].at("warning"), "");
}

// A warning's numbers are written with a point on every thread, whatever the cells' decimal mark.
TEST(PortfolioSources, WarningsWriteTheirNumbersWithAPointOnEveryThread) {
  // Within this test the local type hides the Case that the tests above load from files.
  struct Case {
    const char* name;
    OutputOptions output;
    unsigned jobs;
  };
  const Case cases[] = {
      {"one thread", {}, 1},
      {"three threads", {}, 3},
      {"decimal comma cells", {OutputFormat::Csv, ';', true, false}, 2},
  };
  const ScratchFolder folder;
  std::string table = kHeader + ",investment\n";
  // Twelve rows are more than the largest job count, three, so there is work to share out. The
  // value 120.5 has a fraction, which makes the decimal mark visible in the warning.
  for (int i = 0; i < 12; ++i)
    table += "r,chlod,24,46,16500,1.2,93,38,120.5,7000,8760,15,22,0.033,0.1,250,30000\n";
  const std::string path = folder.Write("t.csv", table);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rows = ReadOutput(folder, RunOn({path}, c.output, c.jobs).output);
    ASSERT_EQ(rows.size(), 12U);
    for (const auto& row : rows) EXPECT_EQ(row.at("warning"), "n t (lato) ponad 100 %: 120.5 %");
  }
}

// With no data rows the output has column names only, so the search looks for whole-year columns
// in the header.
TEST(PortfolioSources, TablesWithoutWholeYearColumnsGetNone) {
  const ScratchFolder folder;
  const auto outcome = RunOn({folder.Write("t.csv", kHeader + "\n")});
  EXPECT_EQ(outcome.output.find("npv"), std::string::npos);
}

}  // namespace
}  // namespace zarvik::batch
