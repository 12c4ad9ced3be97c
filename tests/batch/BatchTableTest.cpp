// Portfolio tables as users write them: header forms, units, separators, decimal commas, byte
// order marks, missing and bad cells, overflow, and what each does to the output and exit code.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "BatchTestSupport.h"

namespace zarvik::batch {
namespace {

using testing::ReadOutput;
using testing::RunOn;
using testing::ScratchFolder;

// Sixteen columns, the numeric ones with their base units, on a finished line, so rows can be
// appended directly. Messages quote a column as its header writes it: „V [m^3/h]” with this
// header, „V” with a bare one.
const std::string kFullHeader =
    "name,mode,TWew [°C],TZew [°C],V [m^3/h],G [kg/m^3],IZew [kJ/kg],INaw [kJ/kg],Nt [%],"
    "X1 [h],X2 [h],N1 [kW],N2 [kW],E1 [PLN],E2 [PLN],E3 [PLN]\n";
// The worked example of both modes, in base units.
const std::string kColdRow = "Biuro,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.033,0.1,250\n";
// Differs from the cold row in the mode, TWew and TZew. It still fills IZew, INaw and E3, which a
// heat-recovery row may leave empty.
const std::string kHeatRow =
    "Biuro,cieplo,26,-10,16500,1.2,93,38,76,7000,8760,15,22,0.033,0.1,250\n";

// One expected output cell: exact text, or a part of the message.
struct Cell {
  // The name as the output header writes it, with the base unit even where the input used another:
  // X1 [min] is checked as "X1 [h]".
  std::string column;
  // Outside the message column this is compared as text, number format included: "6132" would not
  // match "6132.0". An empty text there demands a blank cell, which is how the cases show that a
  // failed row gives no figures.
  std::string text;
};

struct TableCase {
  std::string name;
  // The whole file content, line ends included, so a case can hold a byte order mark or CRLF.
  std::string table;
  // 0 when no row is in error, 1 when at least one is, even if others are computed. A failed
  // check, such as TWew equal to TZew at 24, is a result with a correction message and keeps 0; a
  // cell like „16 500”, which does not convert, gives 1.
  int exitCode;
  // Needs one entry per output row, failed rows included. An entry may name just some columns; the
  // rest go unchecked. An empty list stands for a header without rows.
  std::vector<std::vector<Cell>> rows;  // expected cells of each output row, in order
};

// GoogleTest finds this function through the namespace of TableCase, so it has to stay beside the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class PortfolioTable : public ::testing::TestWithParam<TableCase> {};

// Writes the case's table to a scratch file, runs the batch on it and reads the output back as
// rows keyed by column name. A new input form normally needs a new entry in the list of cases and
// no change here.
TEST_P(PortfolioTable, GivesTheExpectedRowsAndExitCode) {
  const TableCase& c = GetParam();
  const ScratchFolder folder;
  const auto outcome = RunOn({folder.Write("table.csv", c.table)});
  // Not fatal, so the cells are still compared after a wrong exit code. The output is printed
  // because it holds the row messages.
  EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.output;
  const auto rows = ReadOutput(folder, outcome.output);
  // Fatal, because the loop below indexes c.rows by output row; a longer output would read past
  // its end.
  ASSERT_EQ(rows.size(), c.rows.size()) << outcome.output;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (const Cell& cell : c.rows[r]) {
      // Stops at a mistyped or dropped column and names it, before at() would throw.
      ASSERT_TRUE(rows[r].count(cell.column)) << "no column " << cell.column;
      const std::string& actual = rows[r].at(cell.column);
      // Messages are matched by a part, so a case can give the piece it is about and leave out the
      // row prefix.
      if (cell.column == "message") {
        EXPECT_NE(actual.find(cell.text), std::string::npos)
            << "row " << r << ": " << actual << " lacks " << cell.text;
      } else {
        EXPECT_EQ(actual, cell.text) << "row " << r << ", column " << cell.column;
      }
    }
  }
}

const std::vector<Cell> kColdResults{{"mode", "chlod"},       {"Q [kW]", "302.5"},
                                     {"TOdz [°C]", "29.28"},  {"Qw [kW]", "92.4198"},
                                     {"Qr [kW]", "210.0802"}, {"E [kWh]", "646938.6"},
                                     {"C2 [PLN]", "6132"},    {"message", ""}};
// Q = 5.5 * 1.005 * (26 + 10) = 198.99, which comes out of double arithmetic as
// 198.98999999999998; the text shows that the output does not round. C3 = 198.99 * 0.76 * 7000 *
// 0.033 - 6132 = 34934.6844 - 6132 = 28802.6844. TOdz, Qr and Cr have to be blank in a
// heat-recovery row.
const std::vector<Cell> kHeatResults{{"mode", "cieplo"},        {"Q [kW]", "198.98999999999998"},
                                     {"TOdz [°C]", ""},         {"Qr [kW]", ""},
                                     {"Cr [PLN]", ""},          {"C2 [PLN]", "6132"},
                                     {"C3 [PLN]", "28802.6844"}};

// Rows are counted with the header as row 1, so the second data row is „wiersz 3”. Conversions:
// 420000 min / 60 = 7000 h, 212 °F = 100 °C. An E1 left out follows E2: 0.1 gives 0.033, so C1 =
// 646938.6 * 0.033 = 21348.9738. Overflow is met in two places: 1E200 * 1E200 in the calculation,
// and 1E307 m^3/s * 3600 in the unit conversion. Between comma separators 1,2 makes two cells,
// hence 17 fields against 16.
INSTANTIATE_TEST_SUITE_P(
    Tables, PortfolioTable,
    ::testing::Values(
        TableCase{"full header in base units",
                  kFullHeader + kColdRow + kHeatRow,
                  0,
                  {kColdResults, kHeatResults}},
        TableCase{"keys without units take the base units",
                  "name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2,N1,N2,E1,E2,E3\n" + kColdRow,
                  0,
                  {kColdResults}},
        TableCase{"keys and name/mode ignore letter case, columns in any order",
                  "MODE,e3,e2,e1,n2,n1,x2,x1,nt,inaw,izew,g,v,tzew,twew,Name\n"
                  "chlod,250,0.1,0.033,22,15,8760,7000,76,38,93,1.2,16500,46,24,Biuro\n",
                  0,
                  {kColdResults}},
        TableCase{"other units are converted to the base units",
                  "name,mode,TWew [°C],TZew [°C],V [m^3/h],G [kg/m^3],IZew [kJ/kg],INaw [kJ/kg],"
                  "Nt [%],X1 [min],X2 [h],N1 [W],N2 [W],E1 [PLN],E2 [PLN],E3 [PLN]\n"
                  "Biuro,chlod,24,46,16500,1.2,93,38,76,420000,8760,15000,22000,0.033,0.1,250\n",
                  0,
                  {{{"X1 [h]", "7000"},
                    {"N1 [kW]", "15"},
                    {"N2 [kW]", "22"},
                    {"Q [kW]", "302.5"},
                    {"C2 [PLN]", "6132"}}}},
        TableCase{"a unit only the IP standard offers is accepted",
                  "name,mode,TWew [°F],TZew [°F],V,G,IZew,INaw,Nt,X1,X2,N1,N2,E2,E3\n"
                  "x,cieplo,212,32,16500,1.2,0,0,76,7000,8760,15,22,0.1,0\n",
                  0,
                  {{{"TWew [°C]", "100"}, {"TZew [°C]", "0"}}}},
        TableCase{"semicolons with decimal commas, as Polish spreadsheets write them",
                  "name;mode;TWew;TZew;V;G;IZew;INaw;Nt;X1;X2;N1;N2;E1;E2;E3\n"
                  "Biuro;chlod;24;46;16500;1,2;93;38;76;7000;8760;15;22;0,033;0,1;250\n",
                  0,
                  {kColdResults}},
        TableCase{"a byte order mark before the header",
                  "\xEF\xBB\xBF" + kFullHeader + kColdRow,
                  0,
                  {kColdResults}},
        TableCase{"a byte order mark with semicolons and CRLF line ends",
                  "\xEF\xBB\xBFname;mode;TWew;TZew;V;G;IZew;INaw;Nt;X1;X2;N1;N2;E2;E3\r\n"
                  "Biuro;chlod;24;46;16500;1,2;93;38;76;7000;8760;15;22;0,1;250\r\n",
                  0,
                  {kColdResults}},
        TableCase{"a quoted name holding the separator and a quote",
                  kFullHeader +
                      "\"Hala \"\"B\"\", nr 2\",chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,"
                      "0.033,0.1,250\n",
                  0,
                  {{{"name", "Hala \"B\", nr 2"}, {"Q [kW]", "302.5"}}}},
        TableCase{"modes with Polish letters and capitals",
                  "name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2,N1,N2,E2,E3\n"
                  "a,Chłód,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n"
                  "b,CIEPŁO,26,-10,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n",
                  0,
                  {{{"mode", "chlod"}}, {{"mode", "cieplo"}}}},
        TableCase{"e1 left out follows e2",
                  "name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2,N1,N2,E2,E3\n"
                  "a,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n",
                  0,
                  {{{"E1 [PLN]", "0.033"}, {"C1 [PLN]", "21348.9738"}}}},
        TableCase{"an empty e1 cell follows e2, a given e1 is used as it is",
                  kFullHeader + "a,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,,0.1,250\n" +
                      "b,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.05,0.1,250\n",
                  0,
                  {{{"E1 [PLN]", "0.033"}}, {{"E1 [PLN]", "0.05"}, {"C1 [PLN]", "32346.93"}}}},
        TableCase{"failed checks are results: the correction message, no figures, exit 0",
                  "name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2,N1,N2,E2,E3\n"
                  "a,chlod,24,24,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n"
                  "b,chlod,24,46,16500,1.2,38,38,76,7000,8760,15,22,0.1,250\n"
                  "c,cieplo,26,-10,16500,1.2,93,38,76,7000,8760,15,15,0.1,250\n"
                  "d,cieplo,26,26,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n",
                  0,
                  {{{"message", "T wew - za wysokie"}, {"Q [kW]", ""}, {"TWew [°C]", "24"}},
                   {{"message", "Popraw entalpie"}, {"C3 [PLN]", ""}},
                   {{"message", "Popraw moce"}},
                   {{"message", "T wew - za niskie"}}}},
        TableCase{"a cell that is not a number fails its row only",
                  kFullHeader + kColdRow +
                      "Zle,chlod,24,46,16 500,1.2,93,38,76,7000,8760,15,22,0.033,0.1,250\n" +
                      kHeatRow,
                  1,
                  {kColdResults,
                   {{"message", "wiersz 3, kolumna „V [m^3/h]”: „16 500” nie jest liczbą"},
                    {"Q [kW]", ""},
                    {"V [m^3/h]", ""},
                    {"TWew [°C]", "24"}},
                   kHeatResults}},
        TableCase{"a number with both decimal marks does not convert",
                  "name;mode;TWew;TZew;V;G;IZew;INaw;Nt;X1;X2;N1;N2;E2;E3\n"
                  "a;chlod;24;46;16.500,5;1,2;93;38;76;7000;8760;15;22;0,1;250\n",
                  1,
                  {{{"message", "kolumna „V”: „16.500,5” nie jest liczbą"}}}},
        TableCase{"a mark alone or an exponent without digits is no number",
                  "name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2,N1,N2,E2,E3\n"
                  "a,chlod,24,46,.,1.2,93,38,76,7000,8760,15,22,0.1,250\n"
                  "b,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.1,1e\n",
                  1,
                  {{{"message", "kolumna „V”: „.” nie jest liczbą"}, {"Q [kW]", ""}},
                   {{"message", "kolumna „E3”: „1e” nie jest liczbą"}, {"Q [kW]", ""}}}},
        TableCase{"e1 of a row whose e2 fails is not taken from the row before",
                  "name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2,N1,N2,E2,E3\n"
                  "a,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n"
                  "b,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,x,250\n",
                  1,
                  {{{"E1 [PLN]", "0.033"}}, {{"E1 [PLN]", ""}, {"E2 [PLN]", ""}}}},
        TableCase{"an empty cell",
                  kFullHeader + "a,chlod,24,46,,1.2,93,38,76,7000,8760,15,22,0.033,0.1,250\n",
                  1,
                  {{{"message", "kolumna „V [m^3/h]”: pusta komórka"}}}},
        TableCase{"a row shorter than the header",
                  kFullHeader + "a,chlod,24,46,16500,1.2,93,38,76,7000,8760,15\n",
                  1,
                  {{{"message", "kolumna „N2 [kW]”: brak wartości"}, {"N1 [kW]", "15"}}}},
        TableCase{"a decimal comma between comma separators makes the row too long",
                  kFullHeader + "a,chlod,24,46,16500,1,2,93,38,76,7000,8760,15,22,0.033,0.1,250\n",
                  1,
                  {{{"message", "wiersz 2: 17 pól, a nagłówek ma 16"}}}},
        TableCase{"a missing column fails every row",
                  "name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2,N1,E2,E3\n"
                  "a,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,0.1,250\n"
                  "b,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,0.1,250\n",
                  1,
                  {{{"message", "wiersz 2, brak kolumny „N2”"}},
                   {{"message", "wiersz 3, brak kolumny „N2”"}}}},
        TableCase{"several missing columns make one message",
                  "name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2\n"
                  "a,chlod,24,46,16500,1.2,93,38,76,7000,8760\n",
                  1,
                  {{{"message", "wiersz 2, brak kolumn „N1”, „N2”, „E2”, „E3”"}}}},
        TableCase{"units as the report writes them, and a price per unit of energy or power",
                  "name,mode,TWew,TZew,V [m³/h],G [kg/m³],IZew,INaw,Nt,X1,X2,N1,N2,E1 [PLN/kWh],"
                  "E2 [PLN/kWh],E3 [PLN/kW]\n"
                  "a,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.033,0.1,250\n",
                  0,
                  {kColdResults}},
        TableCase{"a price per unit of power is no price per unit of energy",
                  "name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2,N1,N2,E2 [PLN/kW],E3\n"
                  "a,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n",
                  1,
                  {{{"message", "kolumna „E2 [PLN/kW]”: nieznana jednostka „PLN/kW”"}}}},
        TableCase{"heat recovery does without the columns only cold recovery reads",
                  "name,mode,TWew,TZew,V,G,Nt,X1,X2,N1,N2,E2\n"
                  "z,cieplo,26,-10,16500,1.2,76,7000,8760,15,22,0.1\n"
                  "l,chlod,24,46,16500,1.2,76,7000,8760,15,22,0.1\n",
                  1,
                  {{{"message", ""}, {"IZew [kJ/kg]", ""}, {"E3 [PLN]", ""}},
                   {{"message", "wiersz 3, brak kolumn „IZew”, „INaw”, „E3”"}}}},
        TableCase{
            "a heat-recovery row may leave those cells empty, a cold-recovery row may not",
            kFullHeader + "z,cieplo,26,-10,16500,1.2,,,76,7000,8760,15,22,0.033,0.1,\n" +
                "l,chlod,24,46,16500,1.2,,38,76,7000,8760,15,22,0.033,0.1,250\n",
            1,
            {{{"message", ""}}, {{"message", "wiersz 3, kolumna „IZew [kJ/kg]”: pusta komórka"}}}},
        TableCase{"an unknown unit names the units on offer",
                  "name,mode,TWew,TZew,V [m3/h],G,IZew,INaw,Nt,X1,X2,N1,N2,E2,E3\n"
                  "a,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n",
                  1,
                  {{{"message",
                     "kolumna „V [m3/h]”: nieznana jednostka „m3/h” (dozwolone: "
                     "m^3/h, m^3/s, cm^3/s, m^3/min, ft^3/h, ft^3/min, ft^3/s)"}}}},
        TableCase{"a unit of another quantity is unknown",
                  "name,mode,TWew,TZew,V [kW],G,IZew,INaw,Nt,X1,X2,N1,N2,E2,E3\n"
                  "a,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n",
                  1,
                  {{{"message", "nieznana jednostka „kW”"}}}},
        TableCase{"a column named twice",
                  "name,mode,TWew,TZew,V,V,G,IZew,INaw,Nt,X1,X2,N1,N2,E2,E3\n"
                  "a,chlod,24,46,16500,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n",
                  1,
                  {{{"message", "kolumna „V” występuje drugi raz"}}}},
        TableCase{"an unknown mode",
                  "name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2,N1,N2,E2,E3\n"
                  "a,lato,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n",
                  1,
                  {{{"mode", "lato"},
                    {"message", "kolumna „mode”: „lato” nie jest trybem (chlod albo cieplo)"}}}},
        TableCase{"a result beyond the double range is a row error, never inf",
                  "name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2,N1,N2,E2,E3\n"
                  "a,chlod,24,46,1E200,1E200,93,38,76,7000,8760,15,22,0.1,250\n"
                  "b,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n",
                  1,
                  {{{"message", "wiersz 2: Floating point overflow."}, {"Q [kW]", ""}},
                   {{"Q [kW]", "302.5"}}}},
        TableCase{"an input overflowing in its unit conversion is a row error",
                  "name,mode,TWew,TZew,V [m^3/s],G,IZew,INaw,Nt,X1,X2,N1,N2,E2,E3\n"
                  "a,chlod,24,46,1E307,1.2,93,38,76,7000,8760,15,22,0.1,250\n",
                  1,
                  {{{"message", "Floating point overflow."}, {"V [m^3/h]", ""}}}},
        TableCase{"unknown columns and results of an earlier run are ignored",
                  "uwagi,name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2,N1,N2,E2,E3,Q [kW],message\n"
                  "x,a,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.1,250,1,stare\n",
                  0,
                  {{{"Q [kW]", "302.5"}, {"message", ""}}}},
        TableCase{"a header without rows gives a header without rows", kFullHeader, 0, {}}),
    [](const ::testing::TestParamInfo<TableCase>& param) {
      // GoogleTest rejects spaces and punctuation in a test name and stops on a duplicate, so case
      // names must differ in more than punctuation: "a-b" and "a b" would both become "a_b".
      std::string name;
      for (const char c : param.param.name) {
        // The cast is needed where char is signed: a byte of a non-ASCII letter would be negative,
        // and std::isalnum is undefined for such a value.
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      }
      return name;
    });

// No column is recognised, so the whole file is refused and nothing is written. In a table with
// some known columns, a missing one such as N2 is instead an error of the rows that need it, and
// the output is still produced.
TEST(PortfolioInput, AFileWhoseHeaderNamesNoPortfolioColumnIsUnusable) {
  const ScratchFolder folder;
  const auto outcome = RunOn({folder.Write("lista.csv", "Imię,Nazwisko\nJan,Kowalski\n")});
  EXPECT_EQ(outcome.exitCode, kBatchUnusable);
  EXPECT_TRUE(outcome.output.empty());
  // Fatal, because the next line reads errors[0].
  ASSERT_FALSE(outcome.errors.empty());
  EXPECT_NE(outcome.errors[0].find("to nie jest tabela portfela"), std::string::npos);
}

// Three inputs without a header to read: a file of zero bytes, a path with no file and a folder.
// They end the run as unusable, while a case file that opens but does not parse counts as one
// failed row.
TEST(PortfolioInput, AnEmptyFileOrAMissingFileIsUnusable) {
  const ScratchFolder folder;
  const auto empty = RunOn({folder.Write("empty.csv", "")});
  EXPECT_EQ(empty.exitCode, kBatchUnusable);
  ASSERT_FALSE(empty.errors.empty());
  EXPECT_NE(empty.errors[0].find("brak wiersza nagłówka"), std::string::npos);

  const auto missing = RunOn({(folder.Path() / "nie-ma.csv").string()});
  EXPECT_EQ(missing.exitCode, kBatchUnusable);
  EXPECT_TRUE(missing.output.empty()) << "nothing is written before every input opens";
  ASSERT_FALSE(missing.errors.empty());
  EXPECT_NE(missing.errors[0].find("nie ma takiego pliku"), std::string::npos);

  // The folder exists, so a check for existence alone would let it through.
  const auto folderInput = RunOn({folder.Path().string()});
  EXPECT_EQ(folderInput.exitCode, kBatchUnusable);
}

// Pins the full text of the error lines, where the table cases look for a part of the message in
// the output cell.
TEST(PortfolioInput, RowErrorsGoToStandardErrorWithFileAndRow) {
  const ScratchFolder folder;
  const std::string path = folder.Write(
      "t.csv", kFullHeader + "a,chlod,24,46,abc,1.2,93,38,76,7000,8760,15,22,0.033,0.1,250\n");
  const auto outcome = RunOn({path});
  // One line for the failed row and one for the closing summary.
  ASSERT_EQ(outcome.errors.size(), 2U);
  // The path comes first, in Polish quotation marks, so a row number can be traced to its table
  // when a run has several.
  EXPECT_EQ(outcome.errors[0],
            "„" + path + "”: wiersz 2, kolumna „V [m^3/h]”: „abc” nie jest liczbą");
  EXPECT_EQ(outcome.errors[1], "błędne wiersze: 1 z 1");
}

TEST(PortfolioInput, SeveralTablesGiveOneOutputInInputOrder) {
  const ScratchFolder folder;
  const std::string first = folder.Write("a.csv", kFullHeader + kColdRow);
  // This table uses semicolons and decimal commas and has no E1 column, so it reads correctly only
  // if separator and columns are worked out for each file and not carried over from the first.
  const std::string second =
      folder.Write("b.csv",
                   "name;mode;TWew;TZew;V;G;IZew;INaw;Nt;X1;X2;N1;N2;E2;E3\n"
                   "Druga;cieplo;26;-10;16500;1,2;93;38;76;7000;8760;15;22;0,1;250\n");
  const auto outcome = RunOn({first, second});
  EXPECT_EQ(outcome.exitCode, kBatchOk);
  const auto rows = ReadOutput(folder, outcome.output);
  // One data row from each file; the second header must not turn up as a row.
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(rows[0].at("mode"), "chlod");
  EXPECT_EQ(rows[1].at("name"), "Druga");
  // The same Q as in the suite's heat-recovery row, which shows that 1,2 was read as 1.2.
  EXPECT_EQ(rows[1].at("Q [kW]"), "198.98999999999998");
}

}  // namespace
}  // namespace zarvik::batch
