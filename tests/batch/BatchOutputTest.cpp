// The output of portfolio screening: its columns, exact numbers that read back, the decimal
// comma, JSON lines, XLSX, parallel runs in input order, and bounded reporting of row errors.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "BatchTestSupport.h"
#include "NumberText.h"
#include "ShortestText.h"

namespace zarvik::batch {
namespace {

using testing::ReadOutput;
using testing::RunOn;
using testing::ScratchFolder;

const std::string kHeader = "name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2,N1,N2,E2,E3\n";

// Rows whose figures need all seventeen digits, both modes, failed checks and, when asked for,
// bad cells.
std::string MixedTable(int rows, bool badCells = true) {
  std::ostringstream table;
  table << kHeader;
  for (int i = 0; i < rows; ++i) {
    const bool cold = i % 2 == 0;
    table << "AHU " << i << ',' << (cold ? "chlod" : "cieplo") << ',' << (cold ? "24" : "21.3")
          << ',' << (cold ? 30 + i % 17 : -(i % 23)) << ',' << 1000 + 7 * i << ",1.19,"
          << 60 + i % 13 << ",45.7," << (badCells && i % 7 == 3 ? "x" : std::to_string(55 + i % 30))
          << ",1234.5,8760," << 3 + i % 5 << ',' << (i % 11 == 5 ? 3 + i % 5 : 4.3 + i % 5)
          << ",0.77,313\n";
  }
  return table.str();
}

TEST(PortfolioOutput, ColumnsAreNamedBySlotKeyAndBaseUnit) {
  const ScratchFolder folder;
  const auto outcome = RunOn({folder.Write("t.csv", kHeader)});
  EXPECT_EQ(outcome.output,
            "name,mode,TWew [°C],TZew [°C],V [m^3/h],G [kg/m^3],IZew [kJ/kg],INaw [kJ/kg],"
            "Nt [%],X1 [h],X2 [h],N1 [kW],N2 [kW],E1 [PLN],E2 [PLN],E3 [PLN],Q [kW],TOdz [°C],"
            "Qw [kW],Qr [kW],E [kWh],C1 [PLN],C2 [PLN],Cr [PLN],C3 [PLN],message\n");
}

TEST(PortfolioOutput, NumbersReadBackToTheSameDoubles) {
  const ScratchFolder folder;
  const auto first = RunOn({folder.Write("t.csv", MixedTable(60, false))});
  const auto rows = ReadOutput(folder, first.output);
  ASSERT_EQ(rows.size(), 60U);
  // Q of a cold row recomputed from the echoed inputs, in the calculation's own order.
  const auto& row = rows[0];
  ASSERT_EQ(row.at("message"), "");
  const double q = std::stod(row.at("Q [kW]"));
  EXPECT_EQ(std::stod(row.at("Qr [kW]")),
            static_cast<double>(static_cast<long double>(q) - std::stod(row.at("Qw [kW]"))));

  // The output read as input gives the same output: every echoed input is exact.
  const auto second = RunOn({folder.Write("again.csv", first.output)});
  EXPECT_EQ(second.output, first.output);
  EXPECT_EQ(second.exitCode, first.exitCode);
}

TEST(PortfolioOutput, FiguresAreTheShortestTextsThatReadBack) {
  // Whole numbers take a shortcut of their own; it must write what std::to_chars writes.
  const auto shortest = [](double value) { return testing::ReferenceText(value); };
  for (double value = -10001; value <= 10001; value += 1) {
    std::string text;
    AppendNumber(value, false, text);
    ASSERT_EQ(text, shortest(value));
  }
  for (const double value : {-0.0, 0.0, 100000.0, 1e22, 0.1, 1.2, 302.49999999999994, -1e-300}) {
    std::string text;
    AppendNumber(value, false, text);
    EXPECT_EQ(text, shortest(value));
  }
  // Round figures stay plain as far as a spreadsheet shows them so.
  const struct {
    double value;
    const char* text;
  } plain[] = {{100000, "100000"},
               {2e6, "2000000"},
               {-1.5e7, "-15000000"},
               {1e-5, "0.00001"},
               {1e20, "100000000000000000000"},
               {1e21, "1e+21"},
               {1.5e-8, "1.5e-08"}};
  for (const auto& c : plain) {
    std::string text;
    AppendNumber(c.value, false, text);
    EXPECT_EQ(text, c.text);
  }
  std::string comma;
  AppendNumber(-1234.5, true, comma);
  EXPECT_EQ(comma, "-1234,5");
}

TEST(PortfolioOutput, InputTextsAreCopiedOnlyWhenTheyAreTheShortestText) {
  // Every text that IsShortestText lets through must be what std::to_chars writes for its value.
  std::mt19937 random(20261215);
  const auto digits = [&random](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text.push_back(static_cast<char>('0' + random() % 10));
    return text;
  };
  int copied = 0;
  for (int i = 0; i < 200000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    // At most fifteen digits, where no shorter text reads back to the same double.
    text += digits(1 + static_cast<int>(random() % 7));
    if (random() % 3 != 0) text += "." + digits(1 + static_cast<int>(random() % 8));
    const std::optional<double> value = ParseNumberEitherMark(text);
    ASSERT_TRUE(value) << text;
    const std::string shortest = testing::ReferenceText(*value);
    if (IsShortestText(text)) {
      ASSERT_EQ(text, shortest);
      ++copied;
    } else {
      ASSERT_NE(text, shortest) << "a shortest text that could have been copied";
    }
  }
  EXPECT_GT(copied, 1000);
  for (const char* text :
       {"1e5", "+1", "01", "1.50", "1.", ".5", "-0.0", "1234567890.123456", "0.00000001"}) {
    EXPECT_FALSE(IsShortestText(text)) << text;
  }
  for (const char* text :
       {"0", "-0", "10000", "100000", "0.001", "0.0001", "0.0000001", "16500", "-12.25", "1,2"}) {
    EXPECT_TRUE(IsShortestText(text)) << text;
  }
}

TEST(PortfolioOutput, DecimalCommaUsesSemicolonsAndQuotesWhenCommasSeparate) {
  const ScratchFolder folder;
  const std::string input = folder.Write(
      "t.csv", kHeader + "Biuro,chlod,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n");
  OutputOptions options;
  options.decimalComma = true;
  options.separator = ';';
  const auto semicolons = RunOn({input}, options);
  EXPECT_NE(semicolons.output.find("Biuro;chlod;24;46;16500;1,2;93;38;76;7000;8760;15;22;0,033;"
                                   "0,1;250;302,5;29,28;92,4198;"),
            std::string::npos)
      << semicolons.output;

  options.separator = ',';
  const auto commas = RunOn({input}, options);
  EXPECT_NE(commas.output.find("Biuro,chlod,24,46,16500,\"1,2\",93"), std::string::npos)
      << commas.output;
  const auto rows = ReadOutput(folder, commas.output);
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0].at("Q [kW]"), "302,5");
}

TEST(PortfolioOutput, JsonLinesHoldOneObjectPerRowWithNullsForMissingFigures) {
  const ScratchFolder folder;
  const std::string input = folder.Write(
      "t.csv", kHeader +
                   "\"Hala \"\"A\"\"\",cieplo,26,-10,16500,1.2,93,38,76,7000,8760,15,22,0.1,0\n" +
                   "b,chlod,24,24,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n" +
                   "c,chlod,24,46,abc,1.2,93,38,76,7000,8760,15,22,0.1,250\n");
  OutputOptions options;
  options.format = OutputFormat::JsonLines;
  const auto outcome = RunOn({input}, options);
  EXPECT_EQ(outcome.exitCode, kBatchFailedRows);
  std::istringstream lines(outcome.output);
  std::vector<nlohmann::ordered_json> rows;
  for (std::string line; std::getline(lines, line);)
    rows.push_back(nlohmann::ordered_json::parse(line));
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_EQ(rows[0]["name"], "Hala \"A\"");
  EXPECT_EQ(rows[0]["Q [kW]"].get<double>(), 198.98999999999998);
  EXPECT_TRUE(rows[0]["TOdz [°C]"].is_null());
  EXPECT_EQ(rows[0].begin().key(), "name");
  EXPECT_EQ(rows[0].size(), 26U);
  EXPECT_EQ(rows[1]["message"], "T wew - za wysokie");
  EXPECT_TRUE(rows[1]["Q [kW]"].is_null());
  EXPECT_TRUE(rows[2]["V [m^3/h]"].is_null());
  EXPECT_NE(rows[2]["message"].get<std::string>().find("nie jest liczbą"), std::string::npos);
}

TEST(PortfolioOutput, XlsxIsAWorkbookWithOneSheet) {
  const ScratchFolder folder;
  OutputOptions options;
  options.format = OutputFormat::Xlsx;
  const auto outcome = RunOn({folder.Write("t.csv", MixedTable(50))}, options);
  EXPECT_EQ(outcome.exitCode, kBatchFailedRows);
  ASSERT_GT(outcome.output.size(), 1000U);
  EXPECT_EQ(outcome.output.substr(0, 4), std::string("PK\x03\x04", 4));
  EXPECT_NE(outcome.output.find("xl/worksheets/sheet1.xml"), std::string::npos);
  EXPECT_EQ(outcome.output.find("xl/worksheets/sheet2.xml"), std::string::npos);
}

// What an archive tool reads from a ZIP archive: the entry's text, after checking every entry's
// checksum; nullopt when the archive is broken.
std::optional<std::string> UnzipEntry(const ScratchFolder& folder, const std::string& archive,
                                      const std::string& entry) {
  const std::string path = folder.Write("archive.xlsx", archive);
  if (std::system(("unzip -tqq '" + path + "' >/dev/null 2>&1").c_str()) != 0) return std::nullopt;
  FILE* pipe = ::popen(("unzip -p '" + path + "' '" + entry + "'").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string text;
  std::array<char, 65536> buffer{};
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    text.append(buffer.data(), n);
  }
  if (::pclose(pipe) != 0) return std::nullopt;
  return text;
}

bool HaveUnzip() { return std::system("unzip -v >/dev/null 2>&1") == 0; }

// The cells of a sheet, row by row: the text of a string cell (markup unescaped), the value of
// a number cell, "" for an empty one.
std::vector<std::vector<std::string>> SheetCells(const std::string& sheet) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t at = sheet.find("<row>"); at != std::string::npos;
       at = sheet.find("<row>", at + 1)) {
    const std::size_t end = sheet.find("</row>", at);
    const std::string row = sheet.substr(at + 5, end - at - 5);
    std::vector<std::string> cells;
    // Read without std::regex, which recurses once per character of a long cell.
    for (std::size_t p = 0; p < row.size();) {
      std::string text;
      if (row.compare(p, 4, "<c/>") == 0) {
        p += 4;
      } else {
        const bool number = row.compare(p, 6, "<c><v>") == 0;
        const std::size_t open = number ? p + 5 : row.find("<t", p);
        const std::size_t from = row.find('>', open) + 1;
        const std::size_t to = row.find('<', from);
        text = row.substr(from, to - from);
        p = row.find("</c>", to) + 4;
      }
      for (const auto& [escaped, plain] :
           {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&#13;", "\r"}, {"&amp;", "&"}}) {
        for (std::size_t e = text.find(escaped); e != std::string::npos;
             e = text.find(escaped, e + 1)) {
          text.replace(e, std::string_view(escaped).size(), plain);
        }
      }
      cells.push_back(text);
    }
    rows.push_back(cells);
  }
  return rows;
}

TEST(PortfolioOutput, XlsxCellsHoldExactlyTheTextsOfTheCsv) {
  if (!HaveUnzip()) GTEST_SKIP() << "needs the unzip program";
  const ScratchFolder folder;
  const std::string input =
      folder.Write("t.csv", MixedTable(300) +
                                "\"  <Hala> & \"\"B\"\" \",cieplo,26,-10,100000,1.2,93,38,76,"
                                "7000,8760,15,22,0.1,0\n");
  OutputOptions xlsx;
  xlsx.format = OutputFormat::Xlsx;
  const auto workbook = RunOn({input}, xlsx, 3);
  const auto csv = RunOn({input});
  const std::optional<std::string> sheet =
      UnzipEntry(folder, workbook.output, "xl/worksheets/sheet1.xml");
  ASSERT_TRUE(sheet);
  const auto rows = SheetCells(*sheet);
  const auto expected = ReadOutput(folder, csv.output);
  ASSERT_EQ(rows.size(), expected.size() + 1);
  const std::vector<std::string>& header = rows[0];
  EXPECT_EQ(header.front(), "name");
  EXPECT_EQ(header.back(), "message");
  for (std::size_t r = 0; r < expected.size(); ++r) {
    ASSERT_EQ(rows[r + 1].size(), header.size()) << "row " << r;
    for (std::size_t c = 0; c < header.size(); ++c) {
      ASSERT_EQ(rows[r + 1][c], expected[r].at(header[c])) << "row " << r << ", " << header[c];
    }
  }
  EXPECT_EQ(rows.back()[0], "  <Hala> & \"B\" ");
  EXPECT_EQ(rows.back()[4], "100000");
  EXPECT_NE(sheet->find(R"(<t xml:space="preserve">)"), std::string::npos);
  // Every part of the package is there.
  for (const char* part :
       {"_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml"}) {
    EXPECT_TRUE(UnzipEntry(folder, workbook.output, part)) << part;
  }
}

TEST(PortfolioOutput, XlsxTextsAreValidXmlWhateverTheInputHolds) {
  if (!HaveUnzip()) GTEST_SKIP() << "needs the unzip program";
  const ScratchFolder folder;
  const struct {
    const char* name;
    std::string cell;      // the name cell as the table holds it
    std::string expected;  // the cell text in the sheet
  } cases[] = {
      {"control characters",
       "a\x01"
       "b\x1F",
       "a\uFFFDb\uFFFD"},
      {"invalid UTF-8", "\xFF\xC3(", "\uFFFD\uFFFD("},
      {"a character XML cannot hold", "x\xEF\xBF\xBEy", "x\uFFFDy"},
      {"Polish letters", "Łódź żółć", "Łódź żółć"},
      {"tabs and line breaks", "\"a\tb\r\nc\"", "a\tb\r\nc"},
  };
  // Rows of UTF-8 first, longer than the part of a table that decides its encoding, so that
  // invalid bytes further down are not taken for Windows-1250.
  std::string utf8Rows = kHeader;
  while (utf8Rows.size() < 100000) utf8Rows += "ł,cieplo,26,-10,16500\n";
  for (const auto& c : cases) {
    const std::string input = folder.Write(
        "t.csv", utf8Rows + c.cell + ",cieplo,26,-10,16500,1.2,93,38,76,7000,8760,15,22,0.1,0\n");
    OutputOptions xlsx;
    xlsx.format = OutputFormat::Xlsx;
    const auto outcome = RunOn({input}, xlsx);
    const std::optional<std::string> sheet =
        UnzipEntry(folder, outcome.output, "xl/worksheets/sheet1.xml");
    ASSERT_TRUE(sheet) << c.name;
    const auto rows = SheetCells(*sheet);
    ASSERT_GT(rows.size(), 2U) << c.name;
    EXPECT_EQ(rows.back()[0], c.expected) << c.name;
  }
  // A text longer than a cell holds is cut at the limit, on a character boundary.
  const std::string input = folder.Write("t.csv", kHeader + std::string(40000, 'x') + "ł,cieplo\n");
  OutputOptions xlsx;
  xlsx.format = OutputFormat::Xlsx;
  const auto rows = SheetCells(
      UnzipEntry(folder, RunOn({input}, xlsx).output, "xl/worksheets/sheet1.xml").value_or(""));
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(rows[1][0], std::string(32767, 'x'));
}

TEST(PortfolioOutput, CsvForASpreadsheetStartsWithAByteOrderMark) {
  const ScratchFolder folder;
  const std::string input = folder.Write("t.csv", MixedTable(3));
  OutputOptions options;
  options.byteOrderMark = true;
  const auto marked = RunOn({input}, options);
  const auto plain = RunOn({input});
  EXPECT_EQ(marked.output, "\xEF\xBB\xBF" + plain.output);
  // Read back as input, the mark is skipped.
  EXPECT_EQ(RunOn({folder.Write("again.csv", marked.output)}).output,
            RunOn({folder.Write("again2.csv", plain.output)}).output);
}

TEST(PortfolioOutput, ParallelRunsWriteTheSameOutputInInputOrder) {
  const ScratchFolder folder;
  // Enough rows for several blocks of several threads.
  const std::string input = folder.Write("t.csv", MixedTable(30000));
  const auto one = RunOn({input}, {}, 1);
  const auto three = RunOn({input}, {}, 3);
  EXPECT_EQ(one.exitCode, kBatchFailedRows);
  EXPECT_EQ(three.exitCode, one.exitCode);
  EXPECT_EQ(three.output, one.output);
  EXPECT_EQ(three.errors, one.errors);
}

TEST(PortfolioOutput, ABlockWithFewerRowsThanThreadsIsWrittenOnce) {
  const ScratchFolder folder;
  // One full block of three threads, then a block of a single row.
  const std::string input = folder.Write("t.csv", MixedTable(3 * 4096 + 1));
  EXPECT_EQ(RunOn({input}, {}, 3).output, RunOn({input}, {}, 1).output);
  if (!HaveUnzip()) return;
  // Compressed in other pieces, the sheet's text is the same.
  OutputOptions xlsx;
  xlsx.format = OutputFormat::Xlsx;
  const auto three = UnzipEntry(folder, RunOn({input}, xlsx, 3).output, "xl/worksheets/sheet1.xml");
  const auto one = UnzipEntry(folder, RunOn({input}, xlsx, 1).output, "xl/worksheets/sheet1.xml");
  ASSERT_TRUE(three && one);
  EXPECT_EQ(*three, *one);
}

TEST(PortfolioOutput, StandardErrorNamesTheFirstHundredRowErrorsAndCountsTheRest) {
  const ScratchFolder folder;
  std::string table = kHeader;
  for (int i = 0; i < 250; ++i)
    table += "a,lato,24,46,16500,1.2,93,38,76,7000,8760,15,22,0.1,250\n";
  const auto outcome = RunOn({folder.Write("t.csv", table)});
  EXPECT_EQ(outcome.exitCode, kBatchFailedRows);
  ASSERT_EQ(outcome.errors.size(), 102U);
  EXPECT_NE(outcome.errors[99].find("wiersz 101,"), std::string::npos);
  EXPECT_NE(outcome.errors[100].find("150 dalszych"), std::string::npos);
  EXPECT_EQ(outcome.errors[101], "błędne wiersze: 250 z 250");
}

}  // namespace
}  // namespace zarvik::batch
