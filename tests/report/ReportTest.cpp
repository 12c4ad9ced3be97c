// The report as a reader gets it: the PDF's text holds the inputs, the formulas with this case's
// numbers and the results; its fonts are embedded; its pages are not blank; the CSV has a row
// per quantity.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include "CaseDocument.h"
#include "CaseReport.h"
#include "NumberText.h"
#include "SlotNumbers.h"

namespace zarvik {
namespace {

// Output of a poppler tool; fails the test when it cannot run.
QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
  EXPECT_EQ(process.exitCode(), 0)
      << program.toStdString() << ": " << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

Case Example(const char* name) {
  const CaseReadResult read =
      LoadCase(std::filesystem::path(ZARVIK_SOURCE_DIR) / "examples" / name);
  EXPECT_TRUE(read.value) << read.error;
  return read.value.value_or(Case{});
}

class ReportTest : public ::testing::Test {
 protected:
  // Writes the PDF and returns its text with every run of white space made one space.
  QString PdfText(const Case& value) {
    QString error;
    EXPECT_TRUE(WriteReportPdf(value, ReportDefaults{}, when_, pdf_, &error))
        << error.toStdString();
    return RunTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                    pdf_, QStringLiteral("-")})
        .simplified();
  }

  QTemporaryDir folder_;
  QString pdf_ = folder_.filePath(QStringLiteral("raport.pdf"));
  QDateTime when_{QDate(2025, 3, 14), QTime(9, 30)};
};

TEST_F(ReportTest, PdfHoldsTheCaseItsInputsFormulasAndResultsOfBothSeasons) {
  const QString text = PdfText(Example("przyklad.zarvik.json"));
  for (const char* expected : {
           "Przykład: centrala 16500 m³/h, oba sezony",
           "Projekt: przykładowy, centrala: N1/N2 15/22 kW.",
           "Data: 14.03.2025 09:30",
           "Program: Zarvik",
           "Odzysk chłodu (lato)",
           "Odzysk ciepła (zima)",
           "T wew Temperatura powietrza wywiewanego z pomieszczenia 24,0 °C",
           "V Przepływ 16500,00 m³/h",
           // Prices per unit of energy and power; an input shown rounded gives the value used.
           "0,03 PLN/kWh chłodniczej (w obliczeniu 0,033)",
           "energii cieplnej 0,03 PLN/kWh (w obliczeniu 0,033)",
           "e2 Jednostkowy koszt 1 kWh energii elektrycznej 0,10 PLN/kWh",
           "e3 Kwota przypadająca na 1 kW odzyskanej mocy 250,00 PLN/kW",
           "T zew > T wew: 46 > 24 – spełniony",
           "Q = (i zew - i naw) · g · V / 3600 = (93 - 38) · 1,2 · 16500 / 3600 = 302,5 [kW]",
           "Q = (T wew - T zew) · g · V / 3600 · 1,005 = (26 - (-10)) · 1,2 · 16500 / 3600 · "
           "1,005 = 198,99 [kW]",
           "C 3 = e 3 · Q w",
           "C r = C 1 - C 2",
           "23104,95 PLN",
           "28802,68 PLN",
           "646938,600 kWh",
           "1058626,800 kWh",
           "Strona 1 z ",
       }) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  }
  // The season shown comes first.
  EXPECT_LT(text.indexOf(QStringLiteral("Odzysk chłodu")),
            text.indexOf(QStringLiteral("Odzysk ciepła")));
}

TEST_F(ReportTest, PdfHoldsTheMoistAirStatesTheFrostCheckAndTheWholeYear) {
  const QString text = PdfText(Example("przyklad.zarvik.json"));
  QFile::remove(QStringLiteral("raport-przyklad.pdf"));
  QFile::copy(pdf_, QStringLiteral("raport-przyklad.pdf"));  // to look at
  for (const char* expected : {
           // Outdoor 46 °C with 18,06 g/kg: i = 1,006 · 46 + 0,01806 · (2501 + 1,86 · 46).
           "Powietrze wilgotne",
           "Ciśnienie barometryczne: 101325 Pa",
           "x Zawartość wilgoci 18,06 5,44 g/kg",
           "i Entalpia właściwa 92,99 37,99 kJ/kg",
           // The winter season's T wew 26 °C and T zew -10 °C, n t 76 %:
           // t_l = 26 - 0,76 · 36 = -1,36 °C; frost begins below 26 · (1 - 1/0,76) = -8,21 °C.
           "Ryzyko szronienia",
           "Stany podane: powietrze zewnętrzne t = 46,00 °C, x = 18,06 g/kg; powietrze wywiewane "
           "t = 24,00 °C, x = 5,44 g/kg.",
           "t_l = t_ex - n_t · (t_ex - t_zew) = -1,36 °C przy n t = 76,0 %, t_ex = 26,00 °C i "
           "t_zew = -10,00 °C",
           "poniżej -8,21 °C",
           // S = 21348,97 + 34934,68 - 6132,00; I0 = 150000 - 23104,95; 126895,05 / 50151,66.
           "Opłacalność roczna",
           "S Oszczędność netto w roku 50151,66 PLN",
           "I0 Inwestycja netto 126895,05 PLN",
           "SPBT Prosty okres zwrotu 2,53 roku",
           "spełnia: 76,0 % ≥ 73 %",
           // (22 - 15) kW / (16500 / 3600) m³/s
           "nie spełnia: 1527 W/(m³/s) > 300 W/(m³/s)",
           "Wrażliwość: prosty okres zwrotu / NPV [PLN]",
           "Nakład inwestycyjny",
       }) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  }
  // Both charts are in the file as images.
  const QStringList images = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf_})
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                 .mid(2);
  EXPECT_EQ(images.size(), 2) << text.toStdString();
}

// The tools' parts of a case changed one way, and what its report then says and does not say.
struct ToolVariant {
  const char* what;
  const char* example;
  std::function<void(Case&)> edit;
  std::vector<const char*> present;
  std::vector<const char*> absent;
};

std::ostream& operator<<(std::ostream& out, const ToolVariant& variant) {
  return out << variant.what;
}

class ToolVariantTest : public ReportTest, public ::testing::WithParamInterface<ToolVariant> {};

TEST_P(ToolVariantTest, ReportSaysWhatTheToolsGive) {
  Case value = Example(GetParam().example);
  GetParam().edit(value);
  const QString text = PdfText(value);
  for (const char* expected : GetParam().present)
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  for (const char* unexpected : GetParam().absent)
    EXPECT_FALSE(text.contains(QString::fromUtf8(unexpected))) << unexpected;
}

AirInputs SummerAir() {
  AirInputs air;
  air.outdoor = {46.0, HumidityKind::HumidityRatio, 18.06};
  air.exhaust = {24.0, HumidityKind::HumidityRatio, 5.44};
  return air;
}

INSTANTIATE_TEST_SUITE_P(
    Variants, ToolVariantTest,
    ::testing::Values(
        // 46 °C = 114,8 °F; 18,06 g/kg · 7 = 126,4 gr/lb; 101325 Pa = 29,921 inHg. The frost
        // check takes the winter season's T wew 70 °F and T zew 5 °F, not the tool's states:
        // t_l = 70 - 0,72 · 65 = 23,2 °F.
        ToolVariant{"IP units in a winter-only case",
                    "biurowiec-zima-ip.zarvik.json",
                    [](Case& c) { c.moistAir = SummerAir(); },
                    {"Ciśnienie barometryczne: 29,921 inHg", "t = 114,80 °F, x = 126,4 gr/lb",
                     "x Zawartość wilgoci 126,4 38,1 gr/lb",
                     "t_l = t_ex - n_t · (t_ex - t_zew) = 23,20 °F przy n t = 72,0 %, t_ex = "
                     "70,00 °F i t_zew = 5,00 °F"},
                    {"Opłacalność roczna"}},
        ToolVariant{"an outdoor state beyond saturation",
                    "przyklad.zarvik.json",
                    [](Case& c) {
                      c.moistAir->outdoor = {20.0, HumidityKind::RelativeHumidity, 150.0};
                    },
                    {"Powietrze zewnętrzne: Wilgotność względna musi leżeć między 0 % a 100 %.",
                     "Opłacalność roczna", "Ryzyko szronienia"},
                    {}},
        ToolVariant{"a pressure out of range",
                    "przyklad.zarvik.json",
                    [](Case& c) {
                      c.moistAir->site = {false, 0.0, 5.0};
                    },
                    {"Powietrze wilgotne"},
                    {"Entalpia właściwa", "Kondensacja i szronienie"}},
        // S = 34934,68 - 6132,00 without summer; no chiller saving, so I0 = I.
        ToolVariant{"summer switched off",
                    "przyklad.zarvik.json",
                    [](Case& c) { c.annual->coldSeason = false; },
                    {"lato (odzysk chłodu): nie liczone", "S Oszczędność netto w roku 28802,68 PLN",
                     "I0 Inwestycja netto 150000,00 PLN"},
                    {}},
        ToolVariant{"a winter that fails its check",
                    "przyklad.zarvik.json",
                    [](Case& c) { c.heat->inputs[kTZewSlot].value = 30.0; },
                    {"Opłacalność roczna", "Zima: "},
                    {"Wyniki roczne", "Wrażliwość"}},
        // No investment entered: no paybacks, but what is missing.
        ToolVariant{"no investment",
                    "przyklad.zarvik.json",
                    [](Case& c) { c.annual->investment = 0.0; },
                    {"0,00 (nie podano) PLN",
                     "SPBT Prosty okres zwrotu brak nakładu inwestycyjnego I – podaj go, aby "
                     "obliczyć",
                     "DPBT Zdyskontowany okres zwrotu brak nakładu inwestycyjnego I",
                     "IRR Wewnętrzna stopa zwrotu brak nakładu inwestycyjnego I", "brak I / "},
                    {"natychmiast", "0 lat"}},
        // The winter season the case lacks takes the built-in start values.
        ToolVariant{"a summer-only case with the year",
                    "przyklad.zarvik.json",
                    [](Case& c) { c.heat.reset(); },
                    {"zima (odzysk ciepła): wartości początkowe programu",
                     "S Oszczędność netto w roku 50151,66 PLN"},
                    {"Kondensacja i szronienie"}}));

TEST_F(ReportTest, FailedCheckShowsTheCorrectionMessageInsteadOfTheMethod) {
  const QString text = PdfText(Example("bledne-dane.zarvik.json"));
  EXPECT_TRUE(text.contains(QStringLiteral("T zew > T wew: 22 > 24 – niespełniony")));
  EXPECT_TRUE(text.contains(QStringLiteral("Komunikat programu: „T wew - za wysokie”.")));
  EXPECT_FALSE(text.contains(QStringLiteral("Metoda obliczeń")));
  EXPECT_FALSE(text.contains(QStringLiteral("Odzysk ciepła")));  // the case holds one season
  // Nor does it hold the tools' inputs.
  EXPECT_FALSE(text.contains(QStringLiteral("Powietrze wilgotne")));
  EXPECT_FALSE(text.contains(QStringLiteral("Opłacalność roczna")));
}

TEST_F(ReportTest, PdfIsArchivalWithEveryFontEmbeddedAndPagesNumbered) {
  const QString text = PdfText(Example("przyklad.zarvik.json"));
  const QString meta = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf_});
  EXPECT_TRUE(meta.contains(QStringLiteral("pdfaid:part=\"1\""))) << meta.toStdString();
  EXPECT_TRUE(meta.contains(QStringLiteral("pdfaid:conformance=\"B\""))) << meta.toStdString();
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf_});
  EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
  const QStringList fonts = RunTool(QStringLiteral("pdffonts"), {pdf_}).split(QLatin1Char('\n'));
  ASSERT_GT(fonts.size(), 2);
  for (const QString& line : fonts.mid(2)) {
    if (line.trimmed().isEmpty()) continue;
    // name, type..., encoding, emb, sub, uni, object, generation: emb is the fifth from the end.
    const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_GE(columns.size(), 6);
    EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << line.toStdString();
  }
  const int pages =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
  ASSERT_GE(pages, 2);
  EXPECT_TRUE(text.contains(QStringLiteral("Strona %1 z %1").arg(pages)));
}

TEST_F(ReportTest, RenderedPagesAreNotBlank) {
  PdfText(Example("przyklad.zarvik.json"));
  const QString stem = folder_.filePath(QStringLiteral("strona"));
  RunTool(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf_, stem});
  const QStringList pages =
      QDir(folder_.path()).entryList({QStringLiteral("strona*.png")}, QDir::Files, QDir::Name);
  ASSERT_FALSE(pages.isEmpty());
  for (const QString& page : pages) {
    const QImage image(folder_.filePath(page));
    ASSERT_FALSE(image.isNull());
    qsizetype ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
    // Text or a chart covers at least a few per mille of a page, however short the last page is.
    EXPECT_GT(ink, image.width() * image.height() / 500) << page.toStdString();
  }
}

TEST_F(ReportTest, CsvHasOneQuotedRowPerQuantityWithItsFullValueUnitAndShownText) {
  const std::string csv = ReportCsv(Example("przyklad.zarvik.json"), ReportDefaults{});
  ASSERT_EQ(csv.rfind("\xEF\xBB\xBF", 0), 0U);
  const QStringList lines =
      QString::fromUtf8(csv.substr(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  EXPECT_EQ(lines.first(), QStringLiteral("\"Sezon\";\"Rodzaj\";\"Symbol\";\"Opis\";\"Wartość\";"
                                          "\"Jednostka\";\"Tekst raportu\""));
  // 14 inputs and 9 results in summer, 11 inputs and 6 results in winter.
  EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^\"Odzysk (chłodu|ciepła)"))).size(),
            14 + 9 + 11 + 6);
  for (const char* expected : {
           // Values at full precision beside the text the report shows.
           "\"Odzysk chłodu (lato)\";\"dane\";\"e₁\";\"Jednostkowy koszt wytworzenia 1 kWh "
           "energii chłodniczej\";\"0,033\";\"PLN/kWh\";\"0,03\"",
           "\"Odzysk chłodu (lato)\";\"dane\";\"x₁\";",
           "\"Odzysk chłodu (lato)\";\"wynik\";\"Q\";\"Średnia moc chłodnicy / nagrzewnicy podczas "
           "sezonu\";\"302,5\";\"kW\";\"302,500\"",
           "\"Odzysk ciepła (zima)\";\"dane\";\"T zew\";\"Temperatura powietrza na zewnątrz (na "
           "wlocie nawiewu)\";\"-10\";\"°C\";\"-10,0\"",
           "\"Odzysk ciepła (zima)\";\"wynik\";\"C r\";",
           "\"Powietrze wilgotne: Powietrze zewnętrzne\";\"wynik\";\"i\";\"Entalpia "
           "właściwa\";\"92,9",
           "\"Opłacalność roczna\";\"wynik\";\"S\";\"Oszczędność netto w roku\";\"50151,6",
           "\"Opłacalność roczna\";\"dane\";\"I\";\"Nakład na sekcję odzysku (wymiennik, obudowa, "
           "automatyka, montaż)\";\"150000\";\"PLN\";\"150000,00\"",
           "\"Opłacalność roczna\";\"wynik\";\"SPBT\";\"Prosty okres zwrotu\";\"2,53",
           "\"Opłacalność roczna\";\"wynik\";\"n t\";\"Sprawność temperaturowa wymiennika (",
           // The sensitivity table's payback and NPV stand in cells of their own.
           "\"Opłacalność roczna: wrażliwość\";\"wynik\";\"SPBT\";\"Prosty okres zwrotu; Nakład "
           "inwestycyjny -20 %\";\"",
           "\"Opłacalność roczna: wrażliwość\";\"wynik\";\"NPV\";\"Wartość bieżąca netto; Nakład "
           "inwestycyjny -20 %\";\"",
       }) {
    EXPECT_FALSE(lines.filter(QString::fromUtf8(expected)).isEmpty()) << expected;
  }
  // Every value cell reads back as a number with the decimal comma; no cell repeats its source.
  for (const QString& line : lines.mid(1)) {
    const QStringList cells = line.split(QStringLiteral("\";\""));
    ASSERT_EQ(cells.size(), 7) << line.toStdString();
    EXPECT_TRUE(cells[4].isEmpty() || ParseNumber(cells[4].toStdString(), kScreenNumbers))
        << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("Ekoprojekt: Ekoprojekt"))) << line.toStdString();
    EXPECT_FALSE(cells[2].contains(QRegularExpression(QStringLiteral("^\\w \\d+$"))))
        << line.toStdString();
  }
}

// A season the case lacks is filled from the start values of the settings the case is shown with,
// as the annual dialog fills it from its document; a season the case holds is its own.
TEST_F(ReportTest, TheYearFillsASeasonTheCaseLacksAsTheAnnualDialogDoes) {
  struct Row {
    const char* what;
    bool dropWinter;
    bool yearMoves;  // whether other start values change the whole year's figures
  };
  const Row rows[] = {
      {"winter taken from the start values", true, true},
      {"both seasons the case's own", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Case value = Example("przyklad.zarvik.json");
    ASSERT_TRUE(value.annual && value.cold && value.heat);
    value.coldRecovery = true;
    if (row.dropWinter) value.heat.reset();

    Settings settings;
    auto& winter = settings.StartValues.at(static_cast<std::size_t>(kHeatBlock));
    winter.at(static_cast<std::size_t>(kVSlot)) *= 2;
    const ReportDefaults given{settings.StartValues, *value.annual};

    CaseDocument document;
    document.SetSettings(settings);
    document.Open(value, "przyklad.zarvik.json");
    const auto [cold, heat] = AnnualSeasons(value, given.startValues);
    EXPECT_EQ(cold, document.SeasonValues(true));
    EXPECT_EQ(heat, document.SeasonValues(false));

    EXPECT_EQ(ReportCsv(value, given) != ReportCsv(value, ReportDefaults{}), row.yearMoves);
  }
}

TEST_F(ReportTest, CsvQuotesTextsWithSeparatorsAndQuotes) {
  Case value = Example("bledne-dane.zarvik.json");
  const std::string csv = ReportCsv(value, ReportDefaults{});
  EXPECT_NE(csv.find("\"komunikat\";\"\";\"T wew - za wysokie\""), std::string::npos);
  // A quote inside a field is doubled.
  value.cold->inputs[kTWewSlot].text = "2\"4;";
  value.cold->inputs[kTWewSlot].value = 0.0;
  EXPECT_NE(ReportCsv(value, ReportDefaults{}).find("\"2\"\"4;\""), std::string::npos);
}

TEST_F(ReportTest, VeryLongNameAndNotesAreLaidOutWholeOnNumberedPages) {
  Case value = Example("bledne-dane.zarvik.json");
  std::string name;
  for (int i = 0; name.size() < 300000; ++i) name += "Hala" + std::to_string(i);
  value.name = name;  // one word of 300 000 characters
  std::string notes;
  for (int i = 0; i < 200000; ++i) notes += i % 1000 == 999 ? "słowo\n" : "słowo ";
  value.notes = notes + "ostatnie";
  const QString text = PdfText(value);
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf_});
  const int pages =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
  ASSERT_GT(pages, 100);
  EXPECT_TRUE(text.contains(QStringLiteral("Strona %1 z %1").arg(pages)));
  EXPECT_FALSE(text.contains(QStringLiteral("Strona %1 z").arg(pages + 1)));
  // The whole name and the notes to their last word, then the calculation after them.
  EXPECT_TRUE(text.contains(QStringLiteral("Hala0Hala1Hala2")));
  // The name from its first to its last character, the notes to their last word.
  QString body = text;
  body.remove(QLatin1Char(' '));
  EXPECT_TRUE(body.contains(QStringLiteral("Przypadek:Hala0Hala1Hala2")));
  EXPECT_TRUE(body.contains(QString::fromStdString(name.substr(name.size() - 12))));
  EXPECT_TRUE(body.contains(QStringLiteral("słowosłowoostatnie")));
  EXPECT_GT(text.indexOf(QStringLiteral("Odzysk chłodu (lato)")),
            text.indexOf(QStringLiteral("ostatnie")));
}

TEST_F(ReportTest, ReportInAMissingFolderIsNotWrittenAndSaysSo) {
  const QString path = folder_.filePath(QStringLiteral("brak/raport.pdf"));
  QString error;
  EXPECT_FALSE(
      WriteReportPdf(Example("przyklad.zarvik.json"), ReportDefaults{}, when_, path, &error));
  EXPECT_EQ(error, QStringLiteral("Nie można zapisać raportu „%1”: folder „%2” nie istnieje.")
                       .arg(path, folder_.filePath(QStringLiteral("brak"))));
  EXPECT_FALSE(WriteReportCsv(Example("przyklad.zarvik.json"), ReportDefaults{}, path, &error));
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace zarvik

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
