// `zarvik air`: the properties of one state on standard output, refusals on standard error.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "RunProgram.h"

namespace zarvik::testing {
namespace {

// Output that is not one complete JSON document parses to nothing and gives an empty object, so
// stray text on standard output shows up as missing keys.
QJsonObject JsonOf(const ProgramRun& run) {
  return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

// Arguments follow the word "air". A case may list only the lines it is about, because the test
// checks the number of lines separately.
struct TextCase {
  const char* name;
  QStringList arguments;
  QStringList lines;  // whole lines of standard output
};

class AirCommandText : public ::testing::TestWithParam<TextCase> {};

// The text answer speaks as the air window does: its labels, decimals and units, decimal commas,
// its words for a figure that does not exist.
TEST_P(AirCommandText, PrintsEveryPropertyAsTheAirWindowShowsIt) {
  const TextCase& c = GetParam();
  const ProgramRun run = RunZarvik(QStringList{"air"} + c.arguments);
  // Stops here after a crash, since the exit code and output would then say nothing about the
  // command.
  ASSERT_FALSE(run.crashed);
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
  // Skipping empty parts drops the piece after the final newline, so the count below is of lines
  // with text.
  const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Eight properties, one line each. A line too many or too few fails even when the case does not
  // list it.
  EXPECT_EQ(lines.size(), 8) << run.out.toStdString();
  for (const QString& line : c.lines) EXPECT_TRUE(lines.contains(line)) << line.toStdString();
  // Looks for a digit, a point and a digit anywhere in the output, which also covers lines that
  // the case does not compare.
  EXPECT_FALSE(run.out.contains(QRegularExpression(QStringLiteral("\\d\\.\\d"))))
      << "a decimal point in\n"
      << run.out.toStdString();
}

// Indoor lists all eight lines and so fixes labels, alignment, decimals and units; the others list
// what is special to them. Between them they use both -t and --t, a typed decimal comma, and a
// negative temperature that must be read as a value and not as an option.
INSTANTIATE_TEST_SUITE_P(
    States, AirCommandText,
    ::testing::Values(
        TextCase{"Indoor",
                 {"-t", "20", "--rh", "50"},
                 {"Temperatura t:            20,00 °C", "Wilgotność względna φ:    50,0 %",
                  "Zawartość wilgoci x:      7,26 g/kg", "Entalpia i:               38,55 kJ/kg",
                  "Punkt rosy t r:           9,27 °C", "Termometr mokry t m:      13,78 °C",
                  "Gęstość ρ:                1,199 kg/m^3", "Ciśnienie barometryczne:  101325 Pa"}},
        TextCase{"BoneDryAirHasNoDewPoint",
                 {"--t", "20", "--rh", "0"},
                 {"Punkt rosy t r:           brak (powietrze suche)",
                  "Zawartość wilgoci x:      0,00 g/kg"}},
        TextCase{"FrostyAtAltitude",
                 {"-t", "-10", "--rh", "80", "--altitude", "500"},
                 {"Temperatura t:            -10,00 °C", "Entalpia i:               -6,69 kJ/kg",
                  "Punkt rosy t r:           -12,49 °C", "Ciśnienie barometryczne:  95461 Pa"}},
        TextCase{"WetBulbAndTypedPressure",
                 {"-t", "30", "--twb", "20,0", "--pressure", "90000"},
                 {"Wilgotność względna φ:    41,4 %", "Termometr mokry t m:      20,00 °C",
                  "Gęstość ρ:                1,027 kg/m^3"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

struct JsonCase {
  const char* name;
  QStringList arguments;
  // Expected figures in the units of the text answer: °C, %, g/kg, kJ/kg, kg/m^3 and Pa. The
  // initialisers below are positional, so the order here must not change without them.
  double t, rh, x, h, dew, wet, rho, p;
};

class AirCommandJson : public ::testing::TestWithParam<JsonCase> {};

TEST_P(AirCommandJson, GivesTheStateAsAnObjectOfSIFigures) {
  const JsonCase& c = GetParam();
  const ProgramRun run = RunZarvik(QStringList{"air", "--json"} + c.arguments);
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject air = JsonOf(run);
  EXPECT_EQ(air.keys(), (QStringList{"h", "p", "rh", "rho", "t", "t_dp", "t_wb", "x"}));
  // The temperature is only passed through, so it must come back practically exact. The tolerances
  // below are wider because the expected figures are rounded.
  EXPECT_NEAR(air["t"].toDouble(), c.t, 1e-9);
  EXPECT_NEAR(air["rh"].toDouble(), c.rh, 0.01);
  EXPECT_NEAR(air["x"].toDouble(), c.x, 0.002);
  EXPECT_NEAR(air["h"].toDouble(), c.h, 0.01);
  EXPECT_NEAR(air["t_dp"].toDouble(), c.dew, 0.002);
  EXPECT_NEAR(air["t_wb"].toDouble(), c.wet, 0.002);
  EXPECT_NEAR(air["rho"].toDouble(), c.rho, 1e-4);
  EXPECT_NEAR(air["p"].toDouble(), c.p, 0.5);
}

// The cases confirm each other. A dew point of 7.7942 at 22 °C must lead back to the state given
// by 40 % humidity, and an altitude of 500 m must match a typed pressure of 95461 Pa. The last two
// describe saturated air, where dew point, wet bulb and air temperature are all 20 °C.
INSTANTIATE_TEST_SUITE_P(
    FourWaysAndTwoSites, AirCommandJson,
    ::testing::Values(JsonCase{"RelativeHumidity",
                               {"--t", "22", "--rh", "40"},
                               22,
                               40,
                               6.562,
                               38.81,
                               7.794,
                               13.898,
                               1.1913,
                               101325},
                      JsonCase{"WetBulbWithDecimalComma",
                               {"--t", "40", "--twb", "20,0"},
                               40,
                               13.98,
                               6.401,
                               56.73,
                               7.434,
                               20.0,
                               1.1229,
                               101325},
                      JsonCase{"DewPoint",
                               {"--t", "22", "--tdp", "7.7942"},
                               22,
                               40,
                               6.562,
                               38.81,
                               7.794,
                               13.898,
                               1.1913,
                               101325},
                      JsonCase{"HumidityRatioAtAltitude",
                               {"--t", "20", "--x", "15.620", "--altitude", "500"},
                               20,
                               100,
                               15.62,
                               59.77,
                               20.0,
                               20.0,
                               1.1240,
                               95461},
                      JsonCase{"TypedPressure",
                               {"--t", "20", "--rh", "100", "--pressure", "95461"},
                               20,
                               100,
                               15.62,
                               59.77,
                               20.0,
                               20.0,
                               1.1240,
                               95461}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(AirCommand, GivesNullForTheDewPointOfBoneDryAir) {
  const ProgramRun run = RunZarvik({"air", "--t", "20", "--rh", "0", "--json"});
  ASSERT_EQ(run.exitCode, 0);
  // Without water vapour there is nothing to condense, so the dew point has no number, and null
  // keeps a reader from taking a made-up figure for one. The text answer says "brak" instead.
  EXPECT_TRUE(JsonOf(run)["t_dp"].isNull());
  // The wet-bulb temperature does exist for dry air and must stay a number.
  EXPECT_TRUE(JsonOf(run)["t_wb"].isDouble());
}

struct RefusalCase {
  const char* name;
  QStringList arguments;
  // A fragment that the error text must contain, not the whole of it, so the surrounding wording
  // may change. It is kept as UTF-8 bytes and decoded before the comparison.
  const char* message;
};

class AirCommandRefusal : public ::testing::TestWithParam<RefusalCase> {};

// A refusal is told from a crash and from success by the exit code 2. Standard output must stay
// empty, so that a script reading it does not receive half an answer.
TEST_P(AirCommandRefusal, ExitsWithTwoAndAPolishMessageOnStandardError) {
  const RefusalCase& c = GetParam();
  const ProgramRun run = RunZarvik(QStringList{"air"} + c.arguments);
  ASSERT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
}

// Three groups: values that are numbers but physically impossible or out of range, text that is
// not a number, and wrong combinations of options. "inf" and "5e" are refused although lenient
// number parsers accept them or their beginning. Altitude 0 with 101325 Pa is refused even though
// the two agree, because giving both is itself the error. Messages name the option as -t even when
// it was typed as --t.
INSTANTIATE_TEST_SUITE_P(
    BadInput, AirCommandRefusal,
    ::testing::Values(
        RefusalCase{"WetBulbAboveDryBulb",
                    {"--t", "20", "--twb", "25"},
                    "Temperatura termometru mokrego nie może być wyższa od temperatury termometru "
                    "suchego."},
        RefusalCase{"HumidityOver100", {"--t", "20", "--rh", "101"}, "Wilgotność względna musi"},
        RefusalCase{"DewPointAboveDryBulb", {"--t", "20", "--tdp", "21"}, "punktu rosy nie może"},
        RefusalCase{"TooHot", {"--t", "95", "--rh", "10"}, "między -60 °C a 90 °C"},
        RefusalCase{"AltitudeOutOfRange",
                    {"--t", "20", "--rh", "50", "--altitude", "20000"},
                    "Wysokość n.p.m."},
        RefusalCase{"NotANumber", {"--t", "abc", "--rh", "50"}, "opcji -t nie jest liczbą"},
        RefusalCase{
            "AMarkAloneIsNotANumber", {"--t", ".", "--rh", "50"}, "opcji -t nie jest liczbą"},
        RefusalCase{
            "AnExponentNeedsDigits", {"--t", "20", "--rh", "5e"}, "opcji --rh nie jest liczbą"},
        RefusalCase{
            "InfinityIsNotANumber", {"--t", "20", "--rh", "inf"}, "opcji --rh nie jest liczbą"},
        RefusalCase{"RatioNotANumber", {"-t", "20", "-x", "suche"}, "opcji -x nie jest liczbą"},
        RefusalCase{"NoHumidity", {"--t", "20"}, "dokładnie jedną"},
        RefusalCase{"TwoHumidities", {"--t", "20", "--rh", "50", "--x", "5"}, "dokładnie jedną"},
        RefusalCase{"NoTemperature", {"--rh", "50"}, "brak opcji -t."},
        RefusalCase{"AltitudeAndPressure",
                    {"--t", "20", "--rh", "50", "--altitude", "0", "--pressure", "101325"},
                    "nie obie"},
        RefusalCase{"UnknownOption", {"--t", "20", "--rh", "50", "--wind"}, "nieznana opcja"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Help that was asked for is a success: exit code 0 and text on standard output, where a refusal
// would use standard error. One option is looked up as a sign that the list of options is printed
// too.
TEST(AirCommand, AnswersHelpInPolish) {
  const ProgramRun run = RunZarvik({"air", "--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.out.contains("Użycie: zarvik air")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("--twb")) << run.out.toStdString();
}

}  // namespace
}  // namespace zarvik::testing
