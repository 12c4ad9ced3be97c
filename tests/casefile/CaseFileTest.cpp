// Case files: every field reads back exactly as written, and a bad file is refused with a message
// naming the file and its first problem.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "AnnualChecks.h"
#include "CaseFile.h"
#include "NumberText.h"
#include "SettingsStore.h"

namespace zarvik {
namespace {

using Json = nlohmann::ordered_json;

// Holds nothing itself; it is the common base from which the parameterised and on-disk fixtures
// derive.
class CaseFileTest : public ::testing::Test {};

// Gives a different value to each slot, n · 1.5 + offset, so two inputs swapped in the file are
// noticed: slot 3 holds 4.5 and slot 4 holds 6 at offset 0. Different offsets keep the seasons
// apart in the same way. The figures need not make sense physically, because reading a case does
// not run the calculation.
CaseSeason DefaultSeason(UnitStandard standard, double offset) {
  CaseSeason season;
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    auto& input = season.inputs[static_cast<std::size_t>(n)];
    input.value = n * 1.5 + offset;
    input.unit = DefaultUnitName(n, standard);
  }
  return season;
}

// A case using every field, with values that a shortest decimal text would easily get wrong.
Case FullCase() {
  Case value;
  value.name = "Hala „Północ” – AHU-7 \"zima\"";
  value.notes = "Projekt: 2024/17\nAutor: Żaneta Łęcka\ttab";
  value.coldRecovery = false;
  value.standard = UnitStandard::IP;
  value.programVersion = "9.8.7";
  // Neighbouring slots get different counts: slot 1 gets 7, slot 2 gets 4, slot 3 gets 1. A count
  // read into the wrong slot therefore shows.
  for (int n = kFirstInputSlot; n <= kLastSlot; ++n)
    value.decimals[static_cast<std::size_t>(n)] = (n * 7) % 10;
  value.decimals[kVSlot] = -4;  // kept as the settings hold it, even outside 0..9
  value.decimals[kGSlot] = 25;
  value.heat = DefaultSeason(UnitStandard::IP, 0.1);
  // In doubles this is 0.30000000000000004, so a text cut to 15 or 16 significant digits would
  // read back as another number.
  value.heat->inputs[kTWewSlot].value = 0.1 + 0.2;
  // Both temperatures take the same unit, as a pair in two different units is refused on reading.
  value.heat->inputs[kTWewSlot].unit = "°Re";
  value.heat->inputs[kTZewSlot].unit = "°Re";
  value.heat->inputs[kTZewSlot].value = -0.0;
  // The smallest positive double, which would become 0 if written with a fixed number of decimals.
  value.heat->inputs[kVSlot].value = std::numeric_limits<double>::denorm_min();
  value.heat->inputs[kGSlot].value = 1.0 / 3.0;
  value.heat->inputs[kGSlot].text = "";  // an emptied edit
  value.heat->inputs[kNtSlot].value = 1e300;
  value.heat->inputs[kNtSlot].text = "1E300";
  value.heat->inputs[kN1Slot].unit = "Ton (Refrig.)";
  value.heat->inputs[kN2Slot].unit = "Ton (Refrig.)";
  // A text that is no number is kept as typed, next to a value that has nothing to do with it.
  // Reading must not try to reconcile the two.
  value.heat->inputs[kE2Slot].text = "abc";
  value.cold = DefaultSeason(UnitStandard::IP, -7.25);
  AirInputs air;
  air.outdoor = {-0.1 - 0.2, HumidityKind::DewPoint, -12.345678901234567};
  air.exhaust = {1.0 / 3.0, HumidityKind::HumidityRatio, 7.1};
  // The pressure is typed and not taken from the altitude, yet both numbers are set: the one not
  // in use has to survive saving as well.
  air.site = {false, 317.5, 98765.4321};
  value.moistAir = air;
  AnnualInputs annual;
  annual.investment = 123456.789;
  annual.years = 40;
  // Negative zero equals zero under ==, so the test on this case checks its sign separately.
  annual.ratePercent = -0.0;
  annual.escalationPercent = 2.0 / 3.0;
  annual.exchanger = ExchangerKind::RunAroundCoil;
  annual.gridEmission = 0.7;
  annual.heatEmission = 0.0;
  annual.coolingEer = 4.25;
  annual.heatSeason = false;
  value.annual = annual;
  return value;
}

// For use on either season, including one that is absent. The ASSERT leaves this function and not
// the calling test, which goes on with its other comparisons.
void ExpectSameInputs(const std::optional<CaseSeason>& expected,
                      const std::optional<CaseSeason>& actual) {
  ASSERT_EQ(expected.has_value(), actual.has_value());
  // Both are absent at this point, as the line above has compared their presence, so there is
  // nothing to dereference.
  if (!expected) return;
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    SCOPED_TRACE(Slot(n).key);
    const auto& want = expected->inputs[static_cast<std::size_t>(n)];
    const auto& got = actual->inputs[static_cast<std::size_t>(n)];
    // Bit for bit: the sign of zero and the last bit of the mantissa count.
    EXPECT_EQ(std::signbit(want.value), std::signbit(got.value));
    EXPECT_EQ(want.value, got.value);
    EXPECT_EQ(want.unit, got.unit);
    // Compared as optionals: an emptied edit ("") and no saved text are different states and are
    // shown differently.
    EXPECT_EQ(want.text, got.text);
  }
}

TEST_F(CaseFileTest, EveryFieldReadsBackExactlyAsWritten) {
  const Case written = FullCase();
  const std::string text = CaseToJson(written);
  const CaseReadResult read = ParseCase(text, "a.zarvik.json");
  ASSERT_TRUE(read.value) << read.error;
  // No notice may appear for a file the program has just written, so the writer must not produce a
  // key the reader does not know.
  EXPECT_TRUE(read.notices.empty());
  const Case& got = *read.value;
  EXPECT_EQ(got.name, written.name);
  EXPECT_EQ(got.notes, written.notes);
  EXPECT_EQ(got.coldRecovery, written.coldRecovery);
  EXPECT_EQ(got.standard, written.standard);
  EXPECT_EQ(got.programVersion, written.programVersion);
  EXPECT_EQ(got.decimals, written.decimals);
  ExpectSameInputs(written.cold, got.cold);
  ExpectSameInputs(written.heat, got.heat);
  EXPECT_EQ(got.moistAir, written.moistAir);
  EXPECT_EQ(got.annual, written.annual);
  EXPECT_TRUE(std::signbit(got.annual->ratePercent));
  // Writing what was read gives the same file: nothing drifts from save to save.
  EXPECT_EQ(CaseToJson(got), text);
}

TEST_F(CaseFileTest, FileIsReadableUtf8WithPolishLettersAndOneKeyPerLine) {
  const std::string text = CaseToJson(FullCase());
  EXPECT_NE(text.find("\"name\": \"Hala „Północ” – AHU-7 \\\"zima\\\"\""), std::string::npos);
  // Fixes the layout as well as the content: two spaces of indentation and a line for each key, so
  // that a file can be read and compared as text.
  EXPECT_NE(text.find("\n  \"mode\": \"heat\",\n"), std::string::npos);
  EXPECT_NE(text.find("\"unit\": \"°Re\""), std::string::npos);
  // The format key comes ahead of the data. This relies on a JSON object that keeps insertion
  // order; a plain nlohmann::json sorts its keys.
  EXPECT_LT(text.find("\"format\""), text.find("\"seasons\""));
}

// A valid file text, changed by one edit of its JSON.
struct BrokenCase {
  const char* what;
  // Changes the parsed JSON of a valid case in place. The rest of the file stays correct, so the
  // message must come from this one edit.
  std::function<void(Json&)> edit;
  const char* problem;  // part of the message
};

// GoogleTest prints parameters through this operator, so a failure names the case in words and not
// as a dump of bytes.
std::ostream& operator<<(std::ostream& out, const BrokenCase& broken) { return out << broken.what; }

class RefusedCaseTest : public CaseFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(RefusedCaseTest, IsRefusedNamingTheFileAndTheProblem) {
  // Both seasons are present and the mode stays at its default, cold. The row that erases the cold
  // season therefore removes the one being shown, which a case may not lack.
  Case value;
  value.cold = DefaultSeason(UnitStandard::ISO, 0);
  value.heat = DefaultSeason(UnitStandard::ISO, 1);
  Json json = Json::parse(CaseToJson(value));
  GetParam().edit(json);
  // The path is used for the message alone; nothing is read from disk.
  const CaseReadResult read = ParseCase(json.dump(2), "/tmp/hala.zarvik.json");
  EXPECT_FALSE(read.value);
  // rfind with position 0 can match only at the start, so this tests that the message begins with
  // the file's name.
  EXPECT_EQ(read.error.rfind("Nie można otworzyć przypadku „/tmp/hala.zarvik.json”: ", 0), 0U)
      << read.error;
  EXPECT_NE(read.error.find(GetParam().problem), std::string::npos) << read.error;
}

// One row for each kind of fault: header, enumerated words, missing fields, wrong types, units and
// ranges. The problem text usually includes the dotted path of the field, such as
// seasons.cold.V.value. The decimals of 4294967296 are 2 to the power 32 and would turn into 0 if
// cut to 32 bits, so the range has to be checked before narrowing.
INSTANTIATE_TEST_SUITE_P(
    BrokenFields, RefusedCaseTest,
    ::testing::Values(
        BrokenCase{"not an object", [](Json& j) { j = Json::array({1}); }, "obiekt JSON"},
        BrokenCase{"another file format", [](Json& j) { j["format"] = "inny"; },
                   "to nie jest plik przypadku"},
        BrokenCase{"newer major version", [](Json& j) { j["formatVersion"] = "2.0"; },
                   "nowszej wersji formatu (2.0)"},
        BrokenCase{"version without a dot", [](Json& j) { j["formatVersion"] = "1"; },
                   "formatVersion"},
        BrokenCase{"version as a number", [](Json& j) { j["formatVersion"] = 1.0; },
                   "„formatVersion” musi być tekstem"},
        BrokenCase{"unknown mode", [](Json& j) { j["mode"] = "lato"; }, "„lato”"},
        BrokenCase{"unknown standard", [](Json& j) { j["standard"] = "SI"; }, "„SI”"},
        BrokenCase{"missing decimals of one slot", [](Json& j) { j["decimals"].erase("C3"); },
                   "brak pola „decimals.C3”"},
        BrokenCase{"fractional decimals", [](Json& j) { j["decimals"]["V"] = 1.5; },
                   "„decimals.V” musi być liczbą całkowitą"},
        BrokenCase{"decimals beyond 32 bits", [](Json& j) { j["decimals"]["V"] = 4294967296LL; },
                   "„decimals.V”"},
        BrokenCase{"season of the shown mode missing", [](Json& j) { j["seasons"].erase("cold"); },
                   "brak pola „seasons.cold”"},
        BrokenCase{"input missing", [](Json& j) { j["seasons"]["heat"].erase("N2"); },
                   "brak pola „seasons.heat.N2”"},
        BrokenCase{"value as text", [](Json& j) { j["seasons"]["cold"]["V"]["value"] = "16500"; },
                   "„seasons.cold.V.value” musi być liczbą"},
        BrokenCase{"unit of the other standard",
                   [](Json& j) { j["seasons"]["cold"]["V"]["unit"] = "ft^3/h"; },
                   "jednostka „ft^3/h” w polu „seasons.cold.V.unit” nie należy do jednostek "
                   "standardu ISO"},
        BrokenCase{"unknown unit", [](Json& j) { j["seasons"]["heat"]["G"]["unit"] = "kg/l"; },
                   "„kg/l”"},
        BrokenCase{"coupled pair in two units",
                   [](Json& j) { j["seasons"]["cold"]["TZew"]["unit"] = "°F"; },
                   "„T wew” i „T zew”"},
        BrokenCase{"value that overflows in its unit",
                   [](Json& j) {
                     // The value is a legal double in the base unit, m³/h, but one m³/h is about
                     // 278 cm³/s, so the figure to show would be near 2.8e310 and overflow.
                     j["seasons"]["cold"]["V"]["value"] = 1e308;
                     j["seasons"]["cold"]["V"]["unit"] = "cm^3/s";
                   },
                   "nie da się przeliczyć na jednostkę „cm^3/s”"},
        BrokenCase{"text that is not a string",
                   [](Json& j) { j["seasons"]["cold"]["G"]["text"] = 1.2; },
                   "„seasons.cold.G.text” musi być tekstem"},
        BrokenCase{"a feature section that is not an object",
                   [](Json& j) { j["annual"] = "cały rok"; }, "„annual” musi być obiektem"},
        BrokenCase{"an air state that is not an object",
                   [](Json& j) {
                     // A JSON number stands where an object is needed. The outer braces build an
                     // object from a key and its value, the form used by the rows that follow.
                     j["moistAir"] = Json{{"outdoor", 20}};
                   },
                   "„moistAir.outdoor” musi być obiektem"},
        BrokenCase{"a temperature as text",
                   [](Json& j) {
                     j["moistAir"] = Json{{"exhaust", {{"dryBulb", "22"}}}};
                   },
                   "„moistAir.exhaust.dryBulb” musi być liczbą"},
        BrokenCase{"an unknown kind of humidity",
                   [](Json& j) {
                     j["moistAir"] = Json{{"outdoor", {{"humidityKind", "RH"}}}};
                   },
                   "„moistAir.outdoor.humidityKind” musi mieć jedną z wartości „rh”, „twb”, "
                   "„tdp”, „x”, a ma „RH”"},
        BrokenCase{"a pressure switch that is not true or false",
                   [](Json& j) {
                     j["moistAir"] = Json{{"site", {{"byAltitude", 1}}}};
                   },
                   "„moistAir.site.byAltitude” musi mieć wartość true albo false"},
        BrokenCase{"a lifetime of no years",
                   [](Json& j) {
                     // Lifetimes run from 1 to 100 years. This row and the one with 101 lie just
                     // outside the two ends, and 15.5 lies inside but is not whole.
                     j["annual"] = Json{{"years", 0}};
                   },
                   "„annual.years” musi być liczbą całkowitą od 1 do 100"},
        BrokenCase{"a fractional lifetime",
                   [](Json& j) {
                     j["annual"] = Json{{"years", 15.5}};
                   },
                   "„annual.years”"},
        BrokenCase{"a lifetime beyond the longest",
                   [](Json& j) {
                     j["annual"] = Json{{"years", 101}};
                   },
                   "„annual.years”"},
        BrokenCase{"a discount rate out of its range",
                   [](Json& j) {
                     j["annual"] = Json{{"ratePercent", 2000}};
                   },
                   "pole „annual.ratePercent” musi być liczbą od -99 do 1000 (%)"},
        BrokenCase{"a cooling efficiency of zero",
                   [](Json& j) {
                     j["annual"] = Json{{"coolingEer", 0}};
                   },
                   "pole „annual.coolingEer” musi być liczbą większą od 0"},
        BrokenCase{"an unknown exchanger kind",
                   [](Json& j) {
                     j["annual"] = Json{{"exchanger", "rotor"}};
                   },
                   "„annual.exchanger” musi mieć jedną z wartości „airToAir”, „runAroundCoil”"},
        BrokenCase{"an investment as text",
                   [](Json& j) {
                     j["annual"] = Json{{"investment", "10 000"}};
                   },
                   "„annual.investment” musi być liczbą"}));

// Faults that no edit of parsed JSON can produce, because the text itself is damaged, so the raw
// text is given here.
struct BrokenText {
  const char* what;
  std::string text;
  const char* problem;
};

std::ostream& operator<<(std::ostream& out, const BrokenText& broken) { return out << broken.what; }

class RefusedTextTest : public CaseFileTest, public ::testing::WithParamInterface<BrokenText> {};

TEST_P(RefusedTextTest, IsRefusedNamingTheFileAndTheProblem) {
  const CaseReadResult read = ParseCase(GetParam().text, "x.zarvik.json");
  EXPECT_FALSE(read.value);
  EXPECT_NE(read.error.find("„x.zarvik.json”"), std::string::npos) << read.error;
  EXPECT_NE(read.error.find(GetParam().problem), std::string::npos) << read.error;
}

// The smallest valid case in these tests: a cold season, which is the mode shown by default, and
// no heat season, which may be absent.
std::string ValidText() {
  Case value;
  value.cold = DefaultSeason(UnitStandard::ISO, 0);
  return CaseToJson(value);
}

// Cut-off text has its own message, apart from other syntax errors. In the syntax row the colon is
// missing after "mode", on the third line, and the message must say so. The byte 0xFF cannot occur
// in UTF-8, and 1e999 is above the largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    BrokenTexts, RefusedTextTest,
    ::testing::Values(
        BrokenText{"empty", "", "plik jest pusty"},
        BrokenText{"only white space", " \n\t", "plik jest pusty"},
        BrokenText{"truncated", ValidText().substr(0, ValidText().size() / 2), "urywa się"},
        BrokenText{"syntax error", "{\n  \"format\": \"zarvik-case\",\n  \"mode\" \"cold\"\n}",
                   "błąd składni JSON (wiersz 3"},
        BrokenText{"not UTF-8", "{\"name\": \"\xff\"}", "błąd składni JSON"},
        BrokenText{"number beyond a double", "{\"name\": 1e999}", "poza zakresem"}));

TEST_F(CaseFileTest, UnknownKeysOfANewerMinorVersionAreIgnoredAndNamed) {
  Json json = Json::parse(ValidText());
  // A higher minor number is accepted with a notice, in contrast to a higher major number such as
  // 2.0, which is refused.
  json["formatVersion"] = "1.7";
  json["colour"] = "blue";
  json["seasons"]["cold"]["V"]["tolerance"] = 0.1;
  const CaseReadResult read = ParseCase(json.dump(), "n.zarvik.json");
  ASSERT_TRUE(read.value) << read.error;
  ASSERT_EQ(read.notices.size(), 2U);
  EXPECT_NE(read.notices[0].find("nowszej wersji formatu (1.7)"), std::string::npos);
  // Nested keys are named by their whole dotted path, and unknown keys share a single notice,
  // separate from the one about the version.
  EXPECT_NE(read.notices[1].find("colour, seasons.cold.V.tolerance"), std::string::npos)
      << read.notices[1];
  // What was read is written back at the version this program knows.
  EXPECT_NE(CaseToJson(*read.value).find("\"formatVersion\": \"1.1\""), std::string::npos);
}

TEST_F(CaseFileTest, HandWrittenIntegersAndMissingOptionalFieldsAreAccepted) {
  Json json = Json::parse(ValidText());
  json.erase("name");
  json.erase("notes");
  json.erase("programVersion");
  // Replaces a number written with a fraction by a JSON integer, as a person would type it. The
  // reader must take both kinds for a value.
  json["seasons"]["cold"]["V"]["value"] = 16500;
  const CaseReadResult read = ParseCase(json.dump(), "n.zarvik.json");
  ASSERT_TRUE(read.value) << read.error;
  EXPECT_TRUE(read.notices.empty());
  EXPECT_EQ(read.value->cold->inputs[kVSlot].value, 16500.0);
  EXPECT_FALSE(read.value->heat);
}

// The tools' sections in the states a case may hold them.
struct FeatureSections {
  const char* what;
  std::optional<AirInputs> moistAir;
  std::optional<AnnualInputs> annual;
};

std::ostream& operator<<(std::ostream& out, const FeatureSections& sections) {
  return out << sections.what;
}

class FeatureSectionsTest : public CaseFileTest,
                            public ::testing::WithParamInterface<FeatureSections> {};

// Presence is checked in the text as well as in the value read: a section that was not set must
// not be written out with default figures, or every saved case would seem to use the tools.
TEST_P(FeatureSectionsTest, ReadBackExactlyAsWrittenAndAbsentSectionsStayAbsent) {
  Case written;
  written.cold = DefaultSeason(UnitStandard::ISO, 0);
  written.moistAir = GetParam().moistAir;
  written.annual = GetParam().annual;
  const std::string text = CaseToJson(written);
  const CaseReadResult read = ParseCase(text, "s.zarvik.json");
  ASSERT_TRUE(read.value) << read.error;
  EXPECT_TRUE(read.notices.empty());
  EXPECT_EQ(read.value->moistAir, written.moistAir);
  EXPECT_EQ(read.value->annual, written.annual);
  EXPECT_EQ(text.find("\"moistAir\"") != std::string::npos, written.moistAir.has_value());
  EXPECT_EQ(text.find("\"annual\"") != std::string::npos, written.annual.has_value());
}

// Altitude and pressure are both set whatever the switch says, so the test shows that the number
// not in use is kept too.
AirInputs AirWith(HumidityKind kind, double humidity, bool byAltitude) {
  AirInputs air;
  air.outdoor = {31.5, kind, humidity};
  air.exhaust = {24.0, HumidityKind::RelativeHumidity, 55.0};
  air.site.byAltitude = byAltitude;
  air.site.altitude = 1250.0;
  air.site.pressure = 87000.0;
  return air;
}

AnnualInputs AnnualWith(ExchangerKind kind, int years, bool cold, bool heat) {
  AnnualInputs annual;
  annual.investment = 250000.0;
  annual.years = years;
  annual.exchanger = kind;
  annual.coldSeason = cold;
  annual.heatSeason = heat;
  return annual;
}

// Covers the four kinds of humidity between the exhaust and outdoor states, both settings of the
// pressure switch, both exchanger kinds and the shortest and longest lifetimes. The last row has
// neither season switched on, which a file may hold.
INSTANTIATE_TEST_SUITE_P(
    Sections, FeatureSectionsTest,
    ::testing::Values(
        FeatureSections{"neither", std::nullopt, std::nullopt},
        FeatureSections{"built-in air inputs", AirInputs{}, std::nullopt},
        FeatureSections{"wet bulb, altitude", AirWith(HumidityKind::WetBulb, 22.0, true),
                        std::nullopt},
        FeatureSections{"dew point, typed pressure", AirWith(HumidityKind::DewPoint, 18.0, false),
                        std::nullopt},
        FeatureSections{"humidity ratio", AirWith(HumidityKind::HumidityRatio, 12.5, true),
                        std::nullopt},
        FeatureSections{"built-in annual inputs", std::nullopt, AnnualInputs{}},
        FeatureSections{"run-around coil, summer only", std::nullopt,
                        AnnualWith(ExchangerKind::RunAroundCoil, 1, true, false)},
        FeatureSections{"both, a century, no season", AirWith(HumidityKind::WetBulb, 0.5, false),
                        AnnualWith(ExchangerKind::AirToAir, kMaxYears, false, false)}));

TEST_F(CaseFileTest, FeatureSectionsNameOnlySomeFieldsTheRestKeepTheToolsDefaults) {
  Json json = Json::parse(ValidText());
  // Names one field in each of two nested objects. A section given in part is completed from the
  // defaults and is not refused, unlike a season with an input missing.
  json["moistAir"] = Json{{"outdoor", {{"dryBulb", 30}}}, {"site", {{"altitude", 500}}}};
  json["annual"] = Json{{"investment", 90000}, {"exchanger", "runAroundCoil"}};
  const CaseReadResult read = ParseCase(json.dump(), "r.zarvik.json");
  ASSERT_TRUE(read.value) << read.error;
  EXPECT_TRUE(read.notices.empty());
  // The expected sections start from default objects and change the named fields, so a changed
  // default needs no change here.
  AirInputs air;
  air.outdoor.dryBulb = 30.0;
  air.site.altitude = 500.0;
  EXPECT_EQ(read.value->moistAir, air);
  AnnualInputs annual;
  annual.investment = 90000.0;
  annual.exchanger = ExchangerKind::RunAroundCoil;
  EXPECT_EQ(read.value->annual, annual);
}

// A negative investment, which earlier versions wrote, still opens; the year refuses it with its
// range, so the case can be mended rather than being lost.
TEST_F(CaseFileTest, ANegativeInvestmentOpensAndTheYearNamesItsRange) {
  Json json = Json::parse(ValidText());
  json["annual"] = Json{{"investment", -5000}};
  const CaseReadResult read = ParseCase(json.dump(), "r.zarvik.json");
  ASSERT_TRUE(read.value) << read.error;
  // The reader accepts the figure and CheckAnnualInputs objects to it later. Moving that range
  // check into the reader would make such files impossible to open.
  ASSERT_TRUE(read.value->annual);
  EXPECT_EQ(read.value->annual->investment, -5000.0);
  EXPECT_NE(CheckAnnualInputs(*read.value->annual).find("Nakład inwestycyjny"), std::string::npos)
      << CheckAnnualInputs(*read.value->annual);
}

TEST_F(CaseFileTest, UnknownKeysInsideTheToolsSectionsAreIgnoredAndNamed) {
  Json json = Json::parse(ValidText());
  json["moistAir"] = Json{{"exhaust", {{"dryBulb", 21}, {"enthalpy", 40}}}, {"chart", true}};
  json["annual"] = Json{{"years", 20}, {"subsidy", 0.3}};
  const CaseReadResult read = ParseCase(json.dump(), "u.zarvik.json");
  ASSERT_TRUE(read.value) << read.error;
  // One notice covers both sections. Unknown keys directly in a section come before those of its
  // nested objects, so chart is named ahead of exhaust.enthalpy although it stands after it in the
  // JSON.
  ASSERT_EQ(read.notices.size(), 1U);
  EXPECT_NE(read.notices[0].find("moistAir.chart, moistAir.exhaust.enthalpy, annual.subsidy"),
            std::string::npos)
      << read.notices[0];
  EXPECT_EQ(read.value->moistAir->exhaust.dryBulb, 21.0);
  EXPECT_EQ(read.value->annual->years, 20);
}

TEST_F(CaseFileTest, AFileOfTheFirstMinorVersionWithoutTheToolsReadsWithoutNotices) {
  Json json = Json::parse(ValidText());
  // An older minor version is no reason for a notice, unlike a newer one, and the missing sections
  // stay empty and are not filled with defaults.
  json["formatVersion"] = "1.0";
  const CaseReadResult read = ParseCase(json.dump(), "v.zarvik.json");
  ASSERT_TRUE(read.value) << read.error;
  EXPECT_TRUE(read.notices.empty());
  EXPECT_FALSE(read.value->moistAir);
  EXPECT_FALSE(read.value->annual);
}

class CaseFileOnDiskTest : public CaseFileTest {
 protected:
  // Includes the test's name, so tests run side by side work in different folders. GoogleTest sets
  // current_test_info() while a test runs, and the fixture is built within that time, so the
  // initialiser may use it.
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() /
      ("zarvik-case-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(folder_); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
};

TEST_F(CaseFileOnDiskTest, SavedCaseLoadsBack) {
  const auto path = folder_ / "hala.zarvik.json";
  std::string error;
  ASSERT_TRUE(SaveCase(path, FullCase(), &error)) << error;
  const CaseReadResult read = LoadCase(path);
  ASSERT_TRUE(read.value) << read.error;
  // Comparing the two JSON texts covers all saved fields at once, including the sign of a zero.
  EXPECT_EQ(CaseToJson(*read.value), CaseToJson(FullCase()));
}

TEST_F(CaseFileOnDiskTest, FailedSaveKeepsTheOldFileAndSaysSo) {
  const auto path = folder_ / "hala.zarvik.json";
  std::string error;
  ASSERT_TRUE(SaveCase(path, FullCase(), &error));
  // Without write permission on the folder no file can be created or replaced in it, while the
  // existing case can still be read.
  std::filesystem::permissions(
      folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  Case other = FullCase();
  other.name = "inna";
  const bool saved = SaveCase(path, other, &error);
  // Restored before any check can leave the test, since TearDown could not empty a folder that is
  // not writable.
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
  // Permission bits do not stop root, so the save succeeds there and the failure cannot be staged.
  if (saved) GTEST_SKIP() << "the folder stays writable (running as root)";
  EXPECT_NE(error.find("Nie można zapisać przypadku „" + path.string() + "”"), std::string::npos);
  // The file on disk must still hold the earlier name and not "inna": a failed save may not leave
  // a half-written or emptied case.
  EXPECT_EQ(LoadCase(path).value->name, FullCase().name);
}

TEST_F(CaseFileOnDiskTest, FailedSaveNamesItsCause) {
  std::string error;
  // Three causes in turn, each with its own message: the parent folder does not exist, the parent
  // is a regular file, and the target itself is a folder.
  const auto missing = folder_ / "brak" / "hala.zarvik.json";
  EXPECT_FALSE(SaveCase(missing, FullCase(), &error));
  EXPECT_EQ(error, "Nie można zapisać przypadku „" + missing.string() + "”: folder „" +
                       (folder_ / "brak").string() + "” nie istnieje.");
  const auto file = folder_ / "plik";
  ASSERT_TRUE(SaveCase(file, FullCase(), &error));
  EXPECT_FALSE(SaveCase(file / "hala.zarvik.json", FullCase(), &error));
  EXPECT_NE(error.find("„" + file.string() + "” nie jest folderem."), std::string::npos) << error;
  EXPECT_FALSE(SaveCase(folder_, FullCase(), &error));
  EXPECT_NE(error.find("pod tą nazwą jest folder"), std::string::npos) << error;
}

TEST(FileNameFromTitleTest, KeepsWhatAFileNameHoldsAndReplacesTheRest) {
  const std::string longTitle = std::string(199, 'a') + "ąb";  // "ą" would straddle byte 200
  // Each row is a title and the file name expected. Separators, wildcards and control characters
  // become "_", while letters such as "³" stay. Dots and spaces at the ends go, and a title with
  // nothing left gives the fallback name. In the long title "ą" takes bytes 200 and 201, so the
  // cut falls before it and leaves 199 letters, not half a character.
  const std::array<std::array<std::string, 2>, 9> cases{{
      {"Przykład: centrala 16500 m³/h, oba sezony", "Przykład_ centrala 16500 m³_h, oba sezony"},
      {"hala B", "hala B"},
      {"a\\b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
      {"wiersz\ndrugi\tkoniec", "wiersz_drugi_koniec"},
      {"..ukryty.", "ukryty"},
      {"  spacje  ", "spacje"},
      {"...", "raport"},
      {"", "raport"},
      {longTitle, std::string(199, 'a')},
  }};
  for (const auto& [title, expected] : cases)
    EXPECT_EQ(FileNameFromTitle(title, "raport"), expected) << title;
  EXPECT_LE(FileNameFromTitle(std::string(1000, 'x'), "raport").size(), kMaxTitleFileNameBytes);
}

// A folder exists but cannot be read as a case, so it must not be reported as missing.
TEST_F(CaseFileOnDiskTest, MissingFileAndFolderAreRefusedWithTheirOwnReasons) {
  EXPECT_NE(LoadCase(folder_ / "brak.zarvik.json").error.find("plik nie istnieje"),
            std::string::npos);
  EXPECT_NE(LoadCase(folder_).error.find("nie można odczytać pliku"), std::string::npos);
}

// The texts the edits show for an input.
struct ShownText {
  const char* what;
  // Value in the base unit, name of the unit shown, and the text typed in the edit, which may be
  // absent.
  CaseInput input;
  int slot;
  int decimals;
  const char* expected;
};

std::ostream& operator<<(std::ostream& out, const ShownText& shown) { return out << shown.what; }

class InputDisplayTextTest : public CaseFileTest,
                             public ::testing::WithParamInterface<ShownText> {};

// A saved text is shown if reading it in the unit shown gives the saved value; otherwise the value
// is formatted anew. A file whose value was edited by hand therefore does not show a stale text.
TEST_P(InputDisplayTextTest, ShowsTheSavedTextOnlyWhenItStandsForTheValue) {
  EXPECT_EQ(InputDisplayText(GetParam().slot, GetParam().input, GetParam().decimals),
            GetParam().expected);
}

// 100 °C is 212 °F, so the text "212" stands for it and is shown as typed, without the two
// decimals. The text "24" beside a value of 25 is dropped for "25,0". A text that is empty or no
// number counts as 0: it is kept beside 0.0, but an empty one beside 5 gives way to "5".
INSTANTIATE_TEST_SUITE_P(
    Texts, InputDisplayTextTest,
    ::testing::Values(
        ShownText{"typed without decimals", {24.0, "°C", "24"}, 1, 1, "24"},
        ShownText{"no text: the value with its decimals", {24.0, "°C", std::nullopt}, 1, 1, "24,0"},
        ShownText{"value in the unit shown", {100.0, "°F", std::nullopt}, 1, 2, "212,00"},
        ShownText{"text in the unit shown", {100.0, "°F", "212"}, 1, 2, "212"},
        ShownText{"text edited apart from the value", {25.0, "°C", "24"}, 1, 1, "25,0"},
        ShownText{"text that does not convert stands for 0", {0.0, "h", "abc"}, 8, 0, "abc"},
        ShownText{"emptied edit", {0.0, "h", ""}, 8, 0, ""},
        ShownText{"emptied edit with a value", {5.0, "h", ""}, 8, 0, "5"}));

TEST_F(CaseFileTest, WorkedExampleHoldsBothSeasonsAtTheBuiltInStartValues) {
  const CaseReadResult read =
      LoadCase(std::filesystem::path(ZARVIK_SOURCE_DIR) / "examples/przyklad.zarvik.json");
  ASSERT_TRUE(read.value) << read.error;
  EXPECT_TRUE(read.notices.empty());
  for (const bool cold : {true, false}) {
    ASSERT_TRUE(read.value->Season(cold));
    // The built-in start values are kept as texts, so they are parsed with the file's number
    // format before the exact comparison. Changing a start value means changing the example file
    // with it.
    const auto& defaults = DefaultStartValues[cold ? kColdBlock : kHeatBlock];
    for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
      const auto& input = read.value->Season(cold)->inputs[static_cast<std::size_t>(n)];
      EXPECT_EQ(input.value, ParseNumber(defaults[static_cast<std::size_t>(n)], kFileNumbers));
      EXPECT_EQ(input.unit, DefaultUnitName(n, UnitStandard::ISO));
    }
  }
  for (int n = kFirstInputSlot; n <= kLastSlot; ++n)
    EXPECT_EQ(read.value->decimals[static_cast<std::size_t>(n)],
              ParseInteger(DefaultPrecisions[static_cast<std::size_t>(n)]));
}

TEST_F(CaseFileTest, EveryExampleOpensWithoutNotices) {
  int count = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(ZARVIK_SOURCE_DIR) / "examples")) {
    // Other files in the folder are passed over, so an example saved under a different suffix
    // would not be tested.
    if (!entry.path().string().ends_with(kCaseFileSuffix)) continue;
    ++count;
    const CaseReadResult read = LoadCase(entry.path());
    EXPECT_TRUE(read.value) << read.error;
    EXPECT_TRUE(read.notices.empty()) << entry.path();
    EXPECT_FALSE(read.value->name.empty()) << entry.path();
  }
  // Keeps the test from passing with nothing opened, for instance if the suffix or the folder
  // changed.
  EXPECT_GE(count, 2);
}

TEST_F(CaseFileTest, TitleIsTheNameOrTheFileNameWithoutItsSuffix) {
  Case value;
  // The long suffix .zarvik.json is removed as a whole, giving "hala b" and not "hala b.zarvik",
  // and a plain .json is removed too. Once the case has a name, the path no longer matters.
  EXPECT_EQ(CaseTitle(value, "/x/hala b.zarvik.json"), "hala b");
  EXPECT_EQ(CaseTitle(value, "/x/hala.json"), "hala");
  value.name = "Hala B";
  EXPECT_EQ(CaseTitle(value, "/x/hala.zarvik.json"), "Hala B");
}

}  // namespace
}  // namespace zarvik
