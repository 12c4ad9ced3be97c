// Reading, checking and writing case files: JSON through nlohmann-json, written only through the
// safe replacement of files.
#include "CaseFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "AnnualChecks.h"
#include "JsonShape.h"
#include "NumberText.h"
#include "SafeFile.h"

namespace zarvik {
namespace {

using Json = nlohmann::ordered_json;

// Both ParseCase and ReadRecentCases test raw text against these limits before handing it to the
// JSON parser. The member limit matters because ordered_json searches an object's members from the
// front, so the cost of each lookup grows with the size of the object.
constexpr JsonShapeLimits kCaseShape{.depth = kMaxCaseNesting, .members = kMaxCaseObjectMembers};

// These two texts serve twice: as the value of the "mode" field and as the names of the two
// members of "seasons". Changing one changes both places, and files saved earlier would no longer
// open.
constexpr std::string_view kColdKey = "cold";
constexpr std::string_view kHeatKey = "heat";

// The names of the enumerations in the file, in the order of their values.
constexpr std::array<std::string_view, 4> kHumidityKindNames{"rh", "twb", "tdp", "x"};
// ReadChoice turns a name's position into the enumeration value and the writers index the same
// table by that value, so one order serves both directions. Moving an entry without moving its
// enumerator would silently give saved files another meaning.
constexpr std::array<std::string_view, 2> kExchangerNames{"airToAir", "runAroundCoil"};
constexpr std::array<std::string_view, 2> kYearMethodNames{"design", "climate"};
constexpr std::array<std::string_view, 2> kHeatPriceUnitNames{"kWh", "GJ"};
constexpr std::array<std::string_view, 3> kScheduleDaysNames{"pn-pt", "pn-sb", "pn-nd"};

// The first problem found in a file; ends the reading.
class CaseProblem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Wraps a text in Polish quotation marks for the messages shown to the user. The result is display
// text only and is not used for anything written into a case.
std::string Quoted(std::string_view text) { return "„" + std::string(text) + "”"; }

// Gives the word the file stores as well as the one shown in messages. Read accepts exactly these
// two spellings, so a change here has to be made there too.
std::string StandardName(UnitStandard standard) {
  return standard == UnitStandard::IP ? "IP" : "ISO";
}

std::string VersionText(int major, int minor) {
  return std::to_string(major) + "." + std::to_string(minor);
}

// Line and column of a 1-based byte position, for syntax messages.
std::string PlaceText(std::string_view text, std::size_t byte) {
  std::size_t line = 1;
  std::size_t column = 1;
  const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U) {
      ++column;  // count characters, not the continuation bytes of UTF-8
    }
  }
  return "wiersz " + std::to_string(line) + ", kolumna " + std::to_string(column);
}

// Characters of UTF-8 text: every byte but the continuation bytes.
std::size_t CharacterCount(std::string_view text) {
  // Limits on names and notes are meant in characters, not bytes: "żółw" takes 7 bytes but counts
  // as 4, because the second bytes of "ż", "ó" and "ł" are skipped. Each invalid byte that is not
  // of the continuation form counts as one character.
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
  return count;
}

// A text of exactly `limit` characters passes. A longer one ends the reading with a CaseProblem
// and is not cut, so what the user wrote is not shortened unnoticed.
void CheckLength(const std::string& text, std::string_view key, std::size_t limit) {
  if (CharacterCount(text) > limit)
    throw CaseProblem("pole " + Quoted(key) + " jest dłuższe niż " + std::to_string(limit) +
                      " znaków, a tyle najwyżej może mieć");
}

// The first of `text`'s characters up to `limit`, and "…" when some were left off.
std::string ShortenedText(const std::string& text, std::size_t limit) {
  // The count rises only on the first byte of a character, so the cut falls in front of character
  // limit + 1 and cannot split a UTF-8 sequence. With a limit of 3, "abcd" gives "abc…", while
  // "abc" comes back whole.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0U) == 0x80U) continue;
    if (++characters > limit) return text.substr(0, i) + "…";
  }
  return text;
}

// The unknown keys as the notice lists them: the first few, each cut to a readable length, and
// how many there are when that is more, so that a file full of them gives a short notice.
std::string UnknownKeysText(const std::vector<std::string>& keys) {
  // With 25 unknown keys the notice lists the first 20 and then gives the total, 25, not the 5
  // left over. With exactly 20 no total is added.
  constexpr std::size_t kListedKeys = 20;
  constexpr std::size_t kKeyLength = 80;
  std::string text;
  for (std::size_t i = 0; i < keys.size() && i < kListedKeys; ++i)
    text += (text.empty() ? "" : ", ") + ShortenedText(keys[i], kKeyLength);
  if (keys.size() > kListedKeys)
    text += ", … (wszystkich nieznanych pól: " + std::to_string(keys.size()) + ")";
  return text;
}

// "1.0" -> (1, 0); anything else is refused.
std::pair<int, int> ParseVersion(const std::string& text) {
  // Only the first dot separates the parts. "1.2.3" therefore leaves "2.3" for the minor number,
  // which is refused because a dot is not a digit; "1." and ".0" fail on their empty part.
  const std::size_t dot = text.find('.');
  const auto number = [](std::string_view digits) {
    // The limit of six digits keeps std::stoi within the range of int, so it cannot throw an
    // exception that the callers do not expect. The digit test also refuses signs and spaces,
    // which std::stoi by itself would accept.
    if (digits.empty() || digits.size() > 6 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      throw CaseProblem("pole „formatVersion” musi mieć postać „główna.poboczna”, np. „1.0”");
    return std::stoi(std::string(digits));
  };
  if (dot == std::string::npos)
    throw CaseProblem("pole „formatVersion” musi mieć postać „główna.poboczna”, np. „1.0”");
  return {number(std::string_view(text).substr(0, dot)),
          number(std::string_view(text).substr(dot + 1))};
}

// Walks the document, remembering keys it does not know.
class Reader {
 public:
  // Filled while Read runs, in the order the sections are walked, and read by ParseCase afterwards
  // for a single notice. Nothing clears it, so a Reader serves one document.
  std::vector<std::string> unknownKeys;

  // Goes from the identity of the file to its contents: format tag, version, then the fields. A
  // foreign JSON file is thus reported as such and not as a case with some field missing. The
  // first problem leaves by exception, so a partly filled Case is not returned.
  Case Read(const Json& root) {
    if (!root.is_object()) throw CaseProblem("to nie jest obiekt JSON z danymi przypadku");
    ReportUnknown(root, "",
                  {"format", "formatVersion", "programVersion", "name", "notes", "mode", "standard",
                   "decimals", "seasons", "moistAir", "annual", "climate"});
    const Json* tag = Find(root, "format");
    if (tag == nullptr || !tag->is_string() || tag->get<std::string>() != kCaseFormatTag)
      throw CaseProblem("to nie jest plik przypadku (brak pola „format” o wartości „" +
                        std::string(kCaseFormatTag) + "”)");
    Case result;
    // A higher major number stops the reading here, before any field whose meaning may have
    // changed is looked at. A higher minor number passes: its unknown fields are collected and
    // skipped, and ParseCase adds a notice about it.
    const auto [major, minor] = ParseVersion(RequiredString(root, "formatVersion"));
    if (major > kCaseFormatMajor)
      throw CaseProblem("plik zapisano w nowszej wersji formatu (" + VersionText(major, minor) +
                        ") niż ta, którą zna program (" +
                        VersionText(kCaseFormatMajor, kCaseFormatMinor) +
                        "); potrzebna jest nowsza wersja programu");
    if (major < kCaseFormatMajor)
      throw CaseProblem("nieznana wersja formatu " + Quoted(VersionText(major, minor)));
    result.formatMajor = major;
    result.formatMinor = minor;
    result.programVersion = OptionalString(root, "programVersion");
    result.name = OptionalString(root, "name");
    CheckLength(result.name, "name", kMaxCaseNameLength);
    result.notes = OptionalString(root, "notes");
    CheckLength(result.notes, "notes", kMaxCaseNotesLength);

    const std::string mode = RequiredString(root, "mode");
    if (mode != kColdKey && mode != kHeatKey)
      throw CaseProblem(
          "pole „mode” musi mieć wartość „cold” (odzysk chłodu) albo „heat” "
          "(odzysk ciepła), a ma " +
          Quoted(mode));
    // The mode has to be known before the seasons are read, since it decides which of them must be
    // present. The standard below has to precede them as well, because ReadSeason checks each unit
    // against it.
    result.coldRecovery = mode == kColdKey;
    const std::string standard = RequiredString(root, "standard");
    if (standard != "ISO" && standard != "IP")
      throw CaseProblem("pole „standard” musi mieć wartość „ISO” albo „IP”, a ma " +
                        Quoted(standard));
    result.standard = standard == "IP" ? UnitStandard::IP : UnitStandard::ISO;

    // "decimals" and "seasons" are required sections, while "moistAir", "annual" and "climate" are
    // optional. An optional section that is left out keeps its member of the Case empty, and
    // CaseToJson then leaves it out again.
    ReadDecimals(RequiredObject(root, "decimals", "decimals"), result);

    const Json& seasons = RequiredObject(root, "seasons", "seasons");
    ReportUnknown(seasons, "seasons.", {kColdKey, kHeatKey});
    for (const bool cold : {true, false}) {
      const std::string_view key = cold ? kColdKey : kHeatKey;
      const Json* season = Find(seasons, key);
      if (season == nullptr) {
        // Only the season of the stored mode is compulsory. A case saved as "cold" may lack
        // "heat", whose entry then stays empty and makes SeasonValuesOr return the starting
        // values; lacking "cold" is an error.
        if (cold == result.coldRecovery)
          throw CaseProblem("brak pola „seasons." + std::string(key) +
                            "” z danymi trybu zapisanego w polu „mode”");
        continue;
      }
      result.Season(cold) = ReadSeason(*season, "seasons." + std::string(key), result.standard);
    }
    if (Find(root, "moistAir") != nullptr)
      result.moistAir = ReadMoistAir(RequiredObject(root, "moistAir", "moistAir"));
    if (Find(root, "annual") != nullptr)
      result.annual = ReadAnnual(RequiredObject(root, "annual", "annual"));
    if (Find(root, "climate") != nullptr)
      result.climate = ReadClimate(RequiredObject(root, "climate", "climate"));
    return result;
  }

 private:
  // The pointer refers into the parsed document and holds only while that document lives
  // unchanged. A null result means the key is absent; a key whose value is JSON null is still
  // found, and the callers tell the two apart.
  static const Json* Find(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  }

  void ReportUnknown(const Json& object, const std::string& prefix,
                     std::initializer_list<std::string_view> known) {
    // Looks at one level only, so each nested object needs its own call with its own prefix. The
    // prefix brings its trailing dot: "annual." and an unknown key "foo" are remembered as
    // "annual.foo".
    for (const auto& item : object.items()) {
      bool isKnown = false;
      for (const std::string_view key : known) isKnown = isKnown || item.key() == key;
      if (!isKnown) unknownKeys.push_back(prefix + item.key());
    }
  }

  static std::string RequiredString(const Json& object, std::string_view key) {
    // The message names only the key, without the path of the object that holds it, unlike those
    // of ReadNumber and RequiredObject.
    const Json* found = Find(object, key);
    if (found == nullptr) throw CaseProblem("brak pola " + Quoted(key));
    if (!found->is_string()) throw CaseProblem("pole " + Quoted(key) + " musi być tekstem");
    return found->get<std::string>();
  }

  static std::string OptionalString(const Json& object, std::string_view key) {
    // An absent field reads as an empty string, so the caller cannot tell it from one stored
    // empty. A value of another type, JSON null included, is refused.
    const Json* found = Find(object, key);
    if (found == nullptr) return {};
    if (!found->is_string()) throw CaseProblem("pole " + Quoted(key) + " musi być tekstem");
    return found->get<std::string>();
  }

  static const Json& RequiredObject(const Json& object, std::string_view key,
                                    const std::string& path) {
    // `path` is used only for the messages, while `key` does the lookup. The returned reference
    // points into the document, as with Find.
    const Json* found = Find(object, key);
    if (found == nullptr) throw CaseProblem("brak pola " + Quoted(path));
    if (!found->is_object()) throw CaseProblem("pole " + Quoted(path) + " musi być obiektem JSON");
    return *found;
  }

  // A missing number keeps `target` as it is; a present one must be a finite number.
  static void ReadNumber(const Json& object, std::string_view key, const std::string& path,
                         double& target) {
    // The value already in `target` acts as the default, so callers must set it beforehand.
    // Integers are accepted as well as fractions: 20 and 20.0 give the same double.
    const Json* found = Find(object, key);
    if (found == nullptr) return;
    const std::string fieldPath = path + "." + std::string(key);
    if (!found->is_number()) throw CaseProblem("pole " + Quoted(fieldPath) + " musi być liczbą");
    target = found->get<double>();
    if (!std::isfinite(target))
      throw CaseProblem("wartość " + Quoted(fieldPath) + " przekracza zakres liczb");
  }

  // A missing number or null leaves `target` empty; a present one must be a finite number.
  static void ReadOptionalNumber(const Json& object, std::string_view key, const std::string& path,
                                 std::optional<double>& target) {
    const Json* found = Find(object, key);
    // Unlike ReadNumber, this clears the target first, so a default set by the caller does not
    // survive a missing key. Null has to be caught here, because ReadNumber would refuse it as not
    // being a number.
    target.reset();
    if (found == nullptr || found->is_null()) return;
    double value = 0.0;
    ReadNumber(object, key, path, value);
    target = value;
  }

  static void ReadFlag(const Json& object, std::string_view key, const std::string& path,
                       bool& target) {
    // Only JSON true and false are taken; 0, 1 and "true" are refused. A missing field keeps the
    // caller's default.
    const Json* found = Find(object, key);
    if (found == nullptr) return;
    if (!found->is_boolean())
      throw CaseProblem("pole " + Quoted(path + "." + std::string(key)) +
                        " musi mieć wartość true albo false");
    target = found->get<bool>();
  }

  // The index of the field's text among `names`; a missing field keeps `target`.
  template <typename Enum, std::size_t N>
  static void ReadChoice(const Json& object, std::string_view key, const std::string& path,
                         const std::array<std::string_view, N>& names, Enum& target) {
    const Json* found = Find(object, key);
    if (found == nullptr) return;
    const std::string fieldPath = path + "." + std::string(key);
    // The list of allowed names is built ahead of the type test because both messages below need
    // it.
    std::string allowed;
    for (const std::string_view name : names)
      allowed += (allowed.empty() ? "" : ", ") + Quoted(name);
    if (!found->is_string())
      throw CaseProblem("pole " + Quoted(fieldPath) + " musi mieć jedną z wartości " + allowed);
    const std::string text = found->get<std::string>();
    for (std::size_t i = 0; i < N; ++i) {
      // The comparison is exact, including the case of letters. For example "GJ" stands at
      // position 1 of kHeatPriceUnitNames and becomes the enumeration value 1, whereas "gj" falls
      // through to the error.
      if (names.at(i) == text) {
        target = static_cast<Enum>(i);
        return;
      }
    }
    throw CaseProblem("pole " + Quoted(fieldPath) + " musi mieć jedną z wartości " + allowed +
                      ", a ma " + Quoted(text));
  }

  AirStateInput ReadAirStateInput(const Json& object, const std::string& path,
                                  AirStateInput stateInput) {
    // `stateInput` arrives by value holding the defaults of the outdoor or the exhaust air; fields
    // present in the file overwrite it and the rest come back unchanged.
    if (!object.is_object()) throw CaseProblem("pole " + Quoted(path) + " musi być obiektem JSON");
    ReportUnknown(object, path + ".", {"dryBulb", "humidityKind", "humidity"});
    ReadNumber(object, "dryBulb", path, stateInput.dryBulb);
    ReadChoice(object, "humidityKind", path, kHumidityKindNames, stateInput.kind);
    ReadNumber(object, "humidity", path, stateInput.humidity);
    return stateInput;
  }

  // Fields left out keep the tool's own defaults, so a hand-written section may name only some.
  AirInputs ReadMoistAir(const Json& section) {
    ReportUnknown(section, "moistAir.", {"outdoor", "exhaust", "site"});
    // Each part starts from what a default-constructed AirInputs holds. The numbers are checked
    // here only for being finite, not for lying in a sensible range.
    AirInputs result;
    if (const Json* outdoor = Find(section, "outdoor"))
      result.outdoor = ReadAirStateInput(*outdoor, "moistAir.outdoor", result.outdoor);
    if (const Json* exhaust = Find(section, "exhaust"))
      result.exhaust = ReadAirStateInput(*exhaust, "moistAir.exhaust", result.exhaust);
    if (Find(section, "site") != nullptr) {
      const Json& site = RequiredObject(section, "site", "moistAir.site");
      ReportUnknown(site, "moistAir.site.", {"byAltitude", "altitude", "pressure"});
      ReadFlag(site, "byAltitude", "moistAir.site", result.site.byAltitude);
      ReadNumber(site, "altitude", "moistAir.site", result.site.altitude);
      ReadNumber(site, "pressure", "moistAir.site", result.site.pressure);
    }
    return result;
  }

  // The annual inputs have the ranges of the whole-year computation.
  static void CheckRange(AnnualField field, std::string_view key, double value) {
    // AnnualRangeProblem returns an empty string for an accepted value and otherwise the end of a
    // sentence, which is joined to the name of the field here.
    if (const std::string problem = AnnualRangeProblem(field, value); !problem.empty())
      throw CaseProblem("pole " + Quoted("annual." + std::string(key)) + " " + problem);
  }

  AnnualInputs ReadAnnual(const Json& section) {
    const std::string path = "annual";
    ReportUnknown(section, "annual.",
                  {"investment", "years", "ratePercent", "escalationPercent", "exchanger",
                   "gridEmission", "heatEmission", "coolingEer", "coldSeason", "heatSeason"});
    // The numbers are read first and checked afterwards as they stand in `result`, so a default
    // kept for a missing key goes through the same range checks as a value from the file.
    AnnualInputs result;
    ReadNumber(section, "investment", path, result.investment);
    if (const Json* years = Find(section, "years")) {
      // Anything that is not a number is handed to the range check as NaN. The check has to come
      // before the conversion to int below, since converting a double that does not fit an int is
      // undefined behaviour in C++.
      const double value =
          years->is_number() ? years->get<double>() : std::numeric_limits<double>::quiet_NaN();
      CheckRange(AnnualField::Years, "years", value);
      result.years = static_cast<int>(value);
    }
    ReadNumber(section, "ratePercent", path, result.ratePercent);
    ReadNumber(section, "escalationPercent", path, result.escalationPercent);
    ReadChoice(section, "exchanger", path, kExchangerNames, result.exchanger);
    ReadNumber(section, "gridEmission", path, result.gridEmission);
    ReadNumber(section, "heatEmission", path, result.heatEmission);
    ReadNumber(section, "coolingEer", path, result.coolingEer);
    // A negative investment, which earlier versions accepted, still opens: the year then says
    // what to mend instead of the file being refused.
    CheckRange(AnnualField::Rate, "ratePercent", result.ratePercent);
    CheckRange(AnnualField::Escalation, "escalationPercent", result.escalationPercent);
    CheckRange(AnnualField::GridEmission, "gridEmission", result.gridEmission);
    CheckRange(AnnualField::HeatEmission, "heatEmission", result.heatEmission);
    CheckRange(AnnualField::CoolingEer, "coolingEer", result.coolingEer);
    ReadFlag(section, "coldSeason", path, result.coldSeason);
    ReadFlag(section, "heatSeason", path, result.heatSeason);
    return result;
  }

  ClimateInputs ReadClimate(const Json& section) {
    const std::string path = "climate";
    ReportUnknown(section, "climate.",
                  {"method", "station", "weatherPath", "weatherChecksum", "fromHour", "toHour",
                   "days", "supplySetpoint", "frostProtection", "exhaustRh", "moistureEfficiency",
                   "heatingLimit", "winterIndoorRh", "humidifierPrice", "summerExhaustRh",
                   "summerExhaustX", "heatPrice", "heatPriceUnit", "weatherAltitude"});
    // A file from before the heating limit, the summer exhaust humidity and the heat price keeps
    // the figures it was saved with: what a key it lacks stood for then.
    ClimateInputs result = EarlierClimateInputs();
    // Fields present in the file replace the values EarlierClimateInputs supplied. Only after all
    // of them are read are the rules that join several fields applied, at the end of the method.
    ReadChoice(section, "method", path, kYearMethodNames, result.method);
    result.station = OptionalString(section, "station");
    result.weatherPath = OptionalString(section, "weatherPath");
    result.weatherChecksum = OptionalString(section, "weatherChecksum");
    // Both hours go through the same test: whole numbers from 0 to kHoursPerDay, the upper bound
    // included, so that a schedule can run to the end of the day. A value such as 8.0 is refused,
    // since JSON stores it as a fraction. The bound is also spelled out in the message and has to
    // follow the constant.
    for (const auto& [key, target] : {std::pair{"fromHour", &result.schedule.fromHour},
                                      std::pair{"toHour", &result.schedule.toHour}}) {
      if (const Json* hour = Find(section, key)) {
        // An unsigned number too large for a signed 64-bit integer turns negative when converted,
        // so the test against 0 refuses it as well.
        if (!hour->is_number_integer() || hour->get<std::int64_t>() < 0 ||
            hour->get<std::int64_t>() > kHoursPerDay)
          throw CaseProblem("pole „climate." + std::string(key) +
                            "” musi być liczbą całkowitą od 0 do 24");
        *target = static_cast<int>(hour->get<std::int64_t>());
      }
    }
    ReadChoice(section, "days", path, kScheduleDaysNames, result.schedule.days);
    ReadNumber(section, "supplySetpoint", path, result.supplySetpoint);
    ReadFlag(section, "frostProtection", path, result.frostProtection);
    ReadNumber(section, "exhaustRh", path, result.exhaustRh);
    ReadNumber(section, "moistureEfficiency", path, result.moistureEfficiency);
    ReadOptionalNumber(section, "heatingLimit", path, result.heatingLimit);
    ReadOptionalNumber(section, "winterIndoorRh", path, result.winterIndoorRh);
    ReadOptionalNumber(section, "humidifierPrice", path, result.humidifierPrice);
    ReadOptionalNumber(section, "summerExhaustRh", path, result.summerExhaustRh);
    ReadOptionalNumber(section, "summerExhaustX", path, result.summerExhaustX);
    ReadOptionalNumber(section, "heatPrice", path, result.heatPrice);
    ReadChoice(section, "heatPriceUnit", path, kHeatPriceUnitNames, result.heatPriceUnit);
    ReadOptionalNumber(section, "weatherAltitude", path, result.weatherAltitude);
    // A case names its climate either by a station or by a weather file. With both present there
    // is no rule for which one wins, so the case is refused.
    if (!result.station.empty() && !result.weatherPath.empty())
      throw CaseProblem("pola „climate.station” i „climate.weatherPath” wykluczają się");
    // Runs last because it judges the section as a whole, with the defaults of missing keys
    // already in place.
    if (const std::string problem = CheckClimateInputs(result); !problem.empty())
      throw CaseProblem("dane roku klimatycznego: " + problem);
    return result;
  }

  void ReadDecimals(const Json& decimals, Case& result) {
    // The known keys come from the slot catalogue, inputs and results alike, so they cannot be
    // given to ReportUnknown as a fixed list. The views stay valid because the catalogue has
    // static lifetime.
    std::vector<std::string_view> keys;
    for (int n = kFirstInputSlot; n <= kLastSlot; ++n) keys.push_back(Slot(n).key);
    for (const auto& item : decimals.items()) {
      bool isKnown = false;
      for (const std::string_view key : keys) isKnown = isKnown || item.key() == key;
      if (!isKnown) unknownKeys.push_back("decimals." + item.key());
    }
    for (int n = kFirstInputSlot; n <= kLastSlot; ++n) {
      const std::string path = "decimals." + std::string(Slot(n).key);
      const Json* found = Find(decimals, Slot(n).key);
      if (found == nullptr) throw CaseProblem("brak pola " + Quoted(path));
      // The library stores a non-negative integer as unsigned and a negative one as signed, and
      // is_number_integer is true for both, hence the two branches. For example 2 takes the
      // unsigned one and -1 the signed one. A value beyond 32 bits fails here instead of being cut
      // by the conversion below.
      const bool fits = (found->is_number_integer() && !found->is_number_unsigned() &&
                         found->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                         found->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) ||
                        (found->is_number_unsigned() &&
                         found->get<std::uint64_t>() <=
                             static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));
      if (!fits) throw CaseProblem("pole " + Quoted(path) + " musi być liczbą całkowitą");
      // Only whether the number fits 32 bits has been tested. Negative or very large counts of
      // places are stored as they are.
      result.decimals[static_cast<std::size_t>(n)] =
          static_cast<std::int32_t>(found->get<std::int64_t>());
    }
  }

  // Reads all inputs of one season. `standard` must be the one stored in the same file, because a
  // unit name counts as valid only if that standard offers it for the slot.
  CaseSeason ReadSeason(const Json& season, const std::string& path, UnitStandard standard) {
    if (!season.is_object()) throw CaseProblem("pole " + Quoted(path) + " musi być obiektem JSON");
    std::vector<std::string_view> keys;
    for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) keys.push_back(Slot(n).key);
    for (const auto& item : season.items()) {
      bool isKnown = false;
      for (const std::string_view key : keys) isKnown = isKnown || item.key() == key;
      if (!isKnown) unknownKeys.push_back(path + "." + item.key());
    }
    CaseSeason result;
    for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
      const std::string inputPath = path + "." + std::string(Slot(n).key);
      const Json& input = RequiredObject(season, Slot(n).key, inputPath);
      ReportUnknown(input, inputPath + ".", {"value", "unit", "text"});
      // The entry is filled in place: the value in the slot's base unit, the name of the unit it
      // is shown in, and, when present, the text as the user typed it. The text is not compared
      // with the value here; InputDisplayText does that when it is shown.
      CaseInput& target = result.inputs[static_cast<std::size_t>(n)];
      const Json* value = Find(input, "value");
      if (value == nullptr) throw CaseProblem("brak pola " + Quoted(inputPath + ".value"));
      if (!value->is_number())
        throw CaseProblem("pole " + Quoted(inputPath + ".value") + " musi być liczbą");
      target.value = value->get<double>();
      if (!std::isfinite(target.value))
        throw CaseProblem("wartość " + Quoted(inputPath + ".value") + " przekracza zakres liczb");
      target.unit = RequiredString(input, "unit");
      if (const Json* text = Find(input, "text")) {
        if (!text->is_string())
          throw CaseProblem("pole " + Quoted(inputPath + ".text") + " musi być tekstem");
        target.text = text->get<std::string>();
      }
      // This has to precede the conversion below: InputQuantity falls back to unit index 0 for a
      // name it cannot find, which would hide a wrong unit.
      if (!OfferedUnitIndex(n, standard, target.unit))
        throw CaseProblem("jednostka " + Quoted(target.unit) + " w polu " +
                          Quoted(inputPath + ".unit") + " nie należy do jednostek standardu " +
                          StandardName(standard) + " dla tej wielkości");
      // A number may be finite in the base unit and still overflow when converted to the display
      // unit. Trying the conversion now turns that into a message instead of an infinity in an
      // input field.
      if (!std::isfinite(InputQuantity(n, target)->GetValue()))
        throw CaseProblem("wartości " + Quoted(inputPath + ".value") +
                          " nie da się przeliczyć na jednostkę " + Quoted(target.unit));
    }
    for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
      // Coupled inputs share one unit, so their names must agree. Taking a pair only when the
      // partner has the higher number checks it once, and the loop runs separately because both
      // entries must have been read.
      const int partner = CoupledPartner(n);
      if (partner > n && result.inputs[static_cast<std::size_t>(n)].unit !=
                             result.inputs[static_cast<std::size_t>(partner)].unit)
        throw CaseProblem("wielkości " + Quoted(Slot(n).caption) + " i " +
                          Quoted(Slot(partner).caption) + " w polu " + Quoted(path) +
                          " muszą mieć tę samą jednostkę");
    }
    return result;
  }
};

std::string ErrorText(const std::string& displayName, const std::string& problem) {
  // Adds the closing full stop, so the problem texts passed in must not end with one.
  return "Nie można otworzyć przypadku " + Quoted(displayName) + ": " + problem + ".";
}

Json SeasonJson(const CaseSeason& season) {
  // Inputs are written in slot order, which ordered_json preserves, so saving the same case again
  // gives the same text. "text" is left out when the user's own wording is not kept, and
  // ReadSeason accepts its absence.
  Json result = Json::object();
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    const CaseInput& input = season.inputs[static_cast<std::size_t>(n)];
    Json item = Json::object();
    item["value"] = input.value;
    item["unit"] = input.unit;
    if (input.text) item["text"] = *input.text;
    result[std::string(Slot(n).key)] = std::move(item);
  }
  return result;
}

Json AirStateInputJson(const AirStateInput& stateInput) {
  Json result = Json::object();
  result["dryBulb"] = stateInput.dryBulb;
  // at() makes a value outside the table throw instead of reading past its end. The same holds for
  // the other enumerations written below.
  result["humidityKind"] = kHumidityKindNames.at(static_cast<std::size_t>(stateInput.kind));
  result["humidity"] = stateInput.humidity;
  return result;
}

Json MoistAirJson(const AirInputs& air) {
  Json result = Json::object();
  result["outdoor"] = AirStateInputJson(air.outdoor);
  result["exhaust"] = AirStateInputJson(air.exhaust);
  Json site = Json::object();
  site["byAltitude"] = air.site.byAltitude;
  site["altitude"] = air.site.altitude;
  site["pressure"] = air.site.pressure;
  result["site"] = std::move(site);
  return result;
}

Json ClimateJson(const ClimateInputs& climate) {
  Json result = Json::object();
  result["method"] = kYearMethodNames.at(static_cast<std::size_t>(climate.method));
  // An empty station or weather path is left out altogether, and OptionalString reads the missing
  // key back as empty. The checksum goes with the path, since without a file it has nothing to
  // describe.
  if (!climate.station.empty()) result["station"] = climate.station;
  if (!climate.weatherPath.empty()) {
    result["weatherPath"] = climate.weatherPath;
    result["weatherChecksum"] = climate.weatherChecksum;
  }
  result["fromHour"] = climate.schedule.fromHour;
  result["toHour"] = climate.schedule.toHour;
  result["days"] = kScheduleDaysNames.at(static_cast<std::size_t>(climate.schedule.days));
  result["supplySetpoint"] = climate.supplySetpoint;
  result["frostProtection"] = climate.frostProtection;
  result["exhaustRh"] = climate.exhaustRh;
  result["moistureEfficiency"] = climate.moistureEfficiency;
  // An empty input is written as null: read back, it stays empty.
  const auto optional = [&result](const char* key, const std::optional<double>& value) {
    // Both branches are spelled out as Json so that the conditional has one type. Null keeps the
    // field visible in the file, and ReadOptionalNumber reads it as an empty input.
    result[key] = value ? Json(*value) : Json(nullptr);
  };
  optional("heatingLimit", climate.heatingLimit);
  optional("winterIndoorRh", climate.winterIndoorRh);
  optional("humidifierPrice", climate.humidifierPrice);
  optional("summerExhaustRh", climate.summerExhaustRh);
  optional("summerExhaustX", climate.summerExhaustX);
  optional("heatPrice", climate.heatPrice);
  result["heatPriceUnit"] = kHeatPriceUnitNames.at(static_cast<std::size_t>(climate.heatPriceUnit));
  optional("weatherAltitude", climate.weatherAltitude);
  return result;
}

// A notice when the case's weather file has moved or changed since it was chosen.
void NoticeWeatherFile(const Case& value, std::vector<std::string>& notices) {
  // Expects the path as LoadCase has already resolved it; a bare file name would be looked up in
  // the program's current folder. Whatever is found gives only a notice, and the case still opens.
  if (!value.climate || value.climate->weatherPath.empty()) return;
  const std::string& path = value.climate->weatherPath;
  // An empty checksum means the file could not be read as weather data. The branches below then
  // separate a file that is gone from one that exists but cannot be used, because the user has to
  // act differently. A case saved without a checksum has nothing to compare and gives no notice.
  const std::optional<std::string> checksum = WeatherFileChecksum(path);
  if (!checksum) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
      notices.push_back(
          "Nie ma pliku pogodowego przypadku „" + path +
          "” (przeniesiony albo usunięty?): wybierz go ponownie albo wybierz stację.");
    } else {
      // Something is there under the name, but not a weather file this program can read.
      std::string problem = WeatherFileProblem(path);
      if (problem.empty()) problem = "plik nie daje się odczytać";
      notices.push_back("Plik pogodowy przypadku „" + path + "”: " + problem +
                        "; wybierz inny plik albo wybierz stację.");
    }
  } else if (!value.climate->weatherChecksum.empty() &&
             *checksum != value.climate->weatherChecksum) {
    notices.push_back("Plik pogodowy przypadku „" + path +
                      "” zmienił się od chwili wyboru (inna suma kontrolna): wyniki roku "
                      "klimatycznego mogą się różnić od zapisanych.");
  }
}

Json AnnualJson(const AnnualInputs& annual) {
  Json result = Json::object();
  result["investment"] = annual.investment;
  result["years"] = annual.years;
  result["ratePercent"] = annual.ratePercent;
  result["escalationPercent"] = annual.escalationPercent;
  result["exchanger"] = kExchangerNames.at(static_cast<std::size_t>(annual.exchanger));
  result["gridEmission"] = annual.gridEmission;
  result["heatEmission"] = annual.heatEmission;
  result["coolingEer"] = annual.coolingEer;
  result["coldSeason"] = annual.coldSeason;
  result["heatSeason"] = annual.heatSeason;
  return result;
}

}  // namespace

std::optional<std::int32_t> OfferedUnitIndex(int slot, UnitStandard standard,
                                             std::string_view unitName) {
  // Returns the index of the unit within the slot's quantity class, not its position in the list
  // of offered units. Result slots give no index.
  if (!IsInputSlot(slot)) return std::nullopt;
  const std::string_view mask =
      UnitMasks[static_cast<std::size_t>(slot)][static_cast<std::size_t>(standard)];
  const auto quantity = Slot(slot).create();
  // Each character of the mask stands for the unit of the same index, and "1" marks it as offered.
  // With the mask "0101" only units 1 and 3 are tried, and a match on the second of them returns
  // 3, not 1. The object is set to each unit in turn because its name can be asked only for the
  // current UnitIndex.
  for (std::size_t k = 0; k < mask.size(); ++k) {
    if (mask[k] != '1') continue;
    quantity->UnitIndex = static_cast<std::int32_t>(k);
    if (quantity->UnitName() == unitName) return quantity->UnitIndex;
  }
  return std::nullopt;
}

std::string DefaultUnitName(int slot, UnitStandard standard) {
  const auto quantity = Slot(slot).create();
  // DefaultItem counts within the list the standard offers, while UnitIndex counts all units of
  // the class, so the one has to be translated into the other.
  quantity->UnitIndex = UnitIndexForItem(slot, DefaultItem(slot, standard), standard);
  return std::string(quantity->UnitName());
}

std::unique_ptr<TMetricClass> InputQuantity(int slot, const CaseInput& input) {
  auto quantity = Slot(slot).create();
  // The stored value is already in the base unit and is set without conversion; UnitIndex only
  // decides how GetValue and UnitName present it.
  quantity->BaseValue = input.value;
  // CaseInput does not say which standard its unit belongs to, so both are tried, ISO first. If
  // neither offers the name, UnitIndex stays 0.
  for (const UnitStandard standard : {UnitStandard::ISO, UnitStandard::IP}) {
    if (const auto index = OfferedUnitIndex(slot, standard, input.unit)) {
      quantity->UnitIndex = *index;
      break;
    }
  }
  return quantity;
}

std::string InputDisplayText(int slot, const CaseInput& input, int decimals) {
  // The user's own wording is shown only while it still stands for the stored value; otherwise the
  // number is formatted anew. This settles, for instance, a file in which "value" was edited by
  // hand and the old "text" was left behind.
  const auto quantity = InputQuantity(slot, input);
  if (input.text) {
    // As the window reads an edit back: a text that does not convert stands for 0.
    auto probe = Slot(slot).create();
    // The unit must be set before SetValue, which converts from the current unit to the base unit.
    // The comparison after it is exact: a text rounded to fewer places than the stored value does
    // not match, and the value is formatted instead.
    probe->UnitIndex = quantity->UnitIndex;
    probe->SetValue(ParseNumber(*input.text, kScreenNumbers).value_or(0.0));
    if (probe->BaseValue == input.value) return *input.text;
  }
  return FormatFixed(quantity->GetValue(), kInputPrecision, decimals, kScreenNumbers);
}

CaseReadResult ParseCase(std::string_view text, const std::string& displayName) {
  // Exactly one of two outcomes leaves this function: `value` is set, possibly with notices, or
  // `error` is set and `value` stays empty. Exceptions of the JSON library and of Reader are
  // turned into messages here.
  CaseReadResult result;
  // Refused before parsing, so that nothing walks data shaped beyond what a case holds.
  switch (CheckJsonShape(text, kCaseShape)) {
    case JsonShape::Fits: break;
    case JsonShape::TooDeep:
      result.error = ErrorText(displayName, "dane są zagnieżdżone głębiej niż " +
                                                std::to_string(kMaxCaseNesting) +
                                                " poziomów tablic i obiektów, a tyle najwyżej "
                                                "może mieć plik przypadku");
      return result;
    case JsonShape::TooManyMembers:
      result.error = ErrorText(displayName, "jeden z obiektów JSON ma więcej niż " +
                                                std::to_string(kMaxCaseObjectMembers) +
                                                " pól, a tyle najwyżej może mieć plik przypadku");
      return result;
  }
  Json root;
  try {
    // The handler for parse_error has to stand before the general one, which is its base class and
    // would catch it too. The second handler takes what is not a syntax error, such as a number
    // like 1e999 that overflows a double.
    root = Json::parse(text);
  } catch (const Json::parse_error& error) {
    // A text of nothing but white space is tested first, because the parser's error for it also
    // lies at the end of the text and would be reported as a file that breaks off.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
      result.error = ErrorText(displayName, "plik jest pusty");
    else if (error.byte >= text.size())
      result.error = ErrorText(
          displayName, "plik urywa się przed końcem danych (" + PlaceText(text, error.byte) + ")");
    else
      result.error =
          ErrorText(displayName, "błąd składni JSON (" + PlaceText(text, error.byte) + ")");
    return result;
  } catch (const Json::exception& error) {
    result.error = ErrorText(displayName, "liczba poza zakresem albo błędne dane JSON");
    return result;
  }
  // Declared outside the try block so that the unknown keys can still be read after Read has
  // returned.
  Reader reader;
  try {
    result.value = reader.Read(root);
  } catch (const CaseProblem& problem) {
    result.error = ErrorText(displayName, problem.what());
    return result;
  } catch (const Json::exception&) {
    result.error = ErrorText(displayName, "nieoczekiwany typ danych JSON");
    return result;
  }
  // The minor number comes from the file and can exceed the program's, as Read lets it through. A
  // file of version 1.3 read by a program that knows 1.0 would open with this notice, followed by
  // the list of skipped fields if there are any.
  if (result.value->formatMinor > kCaseFormatMinor)
    result.notices.push_back(
        "Przypadek " + Quoted(displayName) + " zapisano w nowszej wersji formatu (" +
        VersionText(result.value->formatMajor, result.value->formatMinor) +
        ") niż ta, którą zna program (" + VersionText(kCaseFormatMajor, kCaseFormatMinor) +
        "); dane, których program nie zna, pominięto.");
  if (!reader.unknownKeys.empty()) {
    const std::string keys = UnknownKeysText(reader.unknownKeys);
    result.notices.push_back("Pominięto nieznane pola przypadku " + Quoted(displayName) + ": " +
                             keys + ".");
  }
  return result;
}

CaseReadResult LoadCase(const std::filesystem::path& path) {
  const std::string displayName = path.string();
  std::error_code error;
  // The overload with an error code does not throw; a query that fails ends in the same message as
  // a missing file. Testing first gives a missing file its own message, since ReadSmallFile
  // answers other failures with the same empty result.
  if (!std::filesystem::exists(path, error)) {
    CaseReadResult result;
    result.error = ErrorText(displayName, "plik nie istnieje");
    return result;
  }
  const std::optional<std::string> text = ReadSmallFile(path, kMaxCaseFileSize);
  if (!text) {
    CaseReadResult result;
    // The size limit is written out in this text, so a change of kMaxCaseFileSize has to be
    // repeated here.
    result.error = ErrorText(displayName,
                             "nie można odczytać pliku (brak dostępu, to nie jest zwykły plik "
                             "albo jest większy niż 4 MiB)");
    return result;
  }
  CaseReadResult result = ParseCase(*text, displayName);
  if (result.value && result.value->climate) {
    // A relative weather path names a file beside the case, wherever the program was started.
    std::string& weather = result.value->climate->weatherPath;
    // Undoes what StoredWeatherPath does on saving: "year.epw" in a case opened from /data/a.json
    // becomes /data/year.epw. It has to happen before NoticeWeatherFile, which opens the path as
    // it stands.
    if (!weather.empty() && std::filesystem::path(weather).is_relative())
      weather = (path.parent_path() / weather).lexically_normal().string();
  }
  if (result.value) NoticeWeatherFile(*result.value, result.notices);
  return result;
}

std::string CaseToJson(const Case& value) {
  // Writes the current format version whatever version the case was read from, so an older case
  // takes on the new format when saved. The program version, by contrast, is taken from the case
  // and must be set by the caller.
  Json root = Json::object();
  root["format"] = kCaseFormatTag;
  root["formatVersion"] = VersionText(kCaseFormatMajor, kCaseFormatMinor);
  root["programVersion"] = value.programVersion;
  root["name"] = value.name;
  root["notes"] = value.notes;
  root["mode"] = value.coldRecovery ? kColdKey : kHeatKey;
  root["standard"] = StandardName(value.standard);
  Json decimals = Json::object();
  // The keys are the catalogue keys ReadDecimals requires, one for every slot from the first input
  // to the last result; leaving one out would give a file that cannot be opened.
  for (int n = kFirstInputSlot; n <= kLastSlot; ++n)
    decimals[std::string(Slot(n).key)] = value.decimals[static_cast<std::size_t>(n)];
  root["decimals"] = std::move(decimals);
  Json seasons = Json::object();
  // A season the case does not hold is left out. For the file to open again, the season of the
  // stored mode has to be present.
  if (value.cold) seasons[std::string(kColdKey)] = SeasonJson(*value.cold);
  if (value.heat) seasons[std::string(kHeatKey)] = SeasonJson(*value.heat);
  root["seasons"] = std::move(seasons);
  if (value.moistAir) root["moistAir"] = MoistAirJson(*value.moistAir);
  if (value.annual) root["annual"] = AnnualJson(*value.annual);
  if (value.climate) root["climate"] = ClimateJson(*value.climate);
  // Texts come from the window as UTF-8; a stray invalid byte is replaced rather than refused.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

namespace {

// The weather path as the case file at `casePath` stores it: the bare file name when the weather
// file lies in the case's folder (so that the two can be moved or sent together), else as given.
std::string StoredWeatherPath(const std::filesystem::path& casePath, const std::string& weather) {
  // Both paths are made absolute and normalised so that "./a.json" and "a.json" name the same
  // folder. Symbolic links are not followed, so the same folder reached by another name keeps the
  // path as given.
  std::error_code error;
  const std::filesystem::path caseFolder =
      std::filesystem::absolute(casePath, error).lexically_normal().parent_path();
  const std::filesystem::path file = std::filesystem::absolute(weather, error).lexically_normal();
  // The second call may overwrite the error of the first, whose failure still shows as an empty
  // folder, hence the two tests. When in doubt the path is stored as it was given.
  if (error || caseFolder.empty() || file.parent_path() != caseFolder) return weather;
  return file.filename().string();
}

}  // namespace

bool SaveCase(const std::filesystem::path& path, const Case& value, std::string* error) {
  // Cleared so that a failure which sets no errno does not report the reason of some earlier call.
  errno = 0;
  // The case is copied only when its weather path has to be shortened for the file. The caller's
  // object keeps the full path, so the open case goes on finding its weather file.
  std::optional<Case> stored;
  if (value.climate && !value.climate->weatherPath.empty()) {
    const std::string relative = StoredWeatherPath(path, value.climate->weatherPath);
    if (relative != value.climate->weatherPath) {
      stored = value;
      stored->climate->weatherPath = relative;
    }
  }
  if (WriteFileSafely(path, CaseToJson(stored ? *stored : value))) return true;
  // Saved at once, because building the message below allocates memory and calls other functions
  // that may change errno.
  const int failure = errno;
  if (error != nullptr)
    *error = "Nie można zapisać przypadku " + Quoted(path.string()) + ": " +
             WriteFailureReason(path, failure) + ".";
  return false;
}

// Works in three steps whose order matters: replace, shorten, trim. The title "A/B: test." becomes
// "A_B_ test.", then loses its last dot and gives "A_B_ test".
std::string FileNameFromTitle(std::string_view title, std::string_view fallback) {
  std::string name;
  name.reserve(std::min(title.size(), kMaxTitleFileNameBytes));
  for (const char c : title) {
    const auto byte = static_cast<unsigned char>(c);
    // Control characters and those that some file systems forbid become underscores one for one,
    // so words stay apart. The bytes of non-ASCII characters are all 0x80 or above and pass
    // unchanged.
    if (byte < 0x20 || byte == 0x7F ||
        std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
      name += '_';
    } else {
      name += c;
    }
  }
  // Cut at a character boundary: a UTF-8 continuation byte is 10xxxxxx.
  if (name.size() > kMaxTitleFileNameBytes) {
    // name[cut] is the first byte to be dropped. If it continues a character, the cut moves back
    // to that character's first byte, so the whole character goes and the result may be a few
    // bytes shorter than the limit.
    std::size_t cut = kMaxTitleFileNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0U) == 0x80U) --cut;
    name.resize(cut);
  }
  // No leading dot (a hidden file) and no trailing dots or spaces, which some systems drop.
  const std::size_t first = name.find_first_not_of(". ");
  const std::size_t last = name.find_last_not_of(". ");
  if (first == std::string::npos) return std::string(fallback);
  return name.substr(first, last - first + 1);
}

std::string_view ProgramVersion() { return ZARVIK_VERSION; }

std::string CaseTitle(const Case& value, const std::filesystem::path& path) {
  if (!value.name.empty()) return value.name;
  std::string file = path.filename().string();
  // Only one suffix is removed, and the case format's own is tried first. The name must be longer
  // than the suffix, so a file called just ".json" keeps its name and the title is not empty.
  for (const std::string_view suffix : {kCaseFileSuffix, std::string_view(".json")}) {
    if (file.size() > suffix.size() && file.ends_with(suffix)) {
      file.resize(file.size() - suffix.size());
      break;
    }
  }
  return file;
}

std::vector<std::string> ReadRecentCases(const std::filesystem::path& listFile) {
  std::vector<std::string> paths;
  const std::optional<std::string> text = ReadSmallFile(listFile, kMaxCaseFileSize);
  // The list of recent files is a convenience, so a missing, oversized or odd file gives an empty
  // list and no message.
  if (!text || CheckJsonShape(*text, kCaseShape) != JsonShape::Fits) return paths;
  // With exceptions turned off, broken JSON gives a discarded value, for which is_object is false;
  // the next line therefore handles syntax errors too.
  const Json root = Json::parse(*text, nullptr, false);
  if (!root.is_object() || !root.contains("recent") || !root["recent"].is_array()) return paths;
  for (const Json& item : root["recent"]) {
    // A path longer than any the system accepts is no file the list could name.
    constexpr std::size_t kMaxPathBytes = 4096;
    // Unfit entries are skipped one by one, and the rest of the list is kept. Whether the files
    // still exist is not tested here.
    if (item.is_string() && paths.size() < kMaxRecentCases &&
        item.get_ref<const std::string&>().size() <= kMaxPathBytes)
      paths.push_back(item.get<std::string>());
  }
  return paths;
}

bool WriteRecentCases(const std::filesystem::path& listFile,
                      const std::vector<std::string>& paths) {
  Json root = Json::object();
  root["recent"] = Json::array();
  // Writes from the front, where WithRecentCase puts the newest path, so the oldest ones are
  // dropped when the list is too long.
  for (std::size_t i = 0; i < paths.size() && i < kMaxRecentCases; ++i)
    root["recent"].push_back(paths[i]);
  return WriteFileSafely(listFile, root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
}

std::vector<std::string> WithRecentCase(std::vector<std::string> paths, const std::string& path) {
  // Removing the path before inserting it moves a known file to the front instead of listing it
  // twice: a, b, c with c opened again gives c, a, b. Paths are compared as text, so two spellings
  // of one file count as two entries.
  std::erase(paths, path);
  paths.insert(paths.begin(), path);
  if (paths.size() > kMaxRecentCases) paths.resize(kMaxRecentCases);
  return paths;
}

SeasonInputs SeasonValuesOr(const Case& value, bool coldSeason, const SeasonInputs& start) {
  const std::optional<CaseSeason>& season = value.Season(coldSeason);
  // Without the season the starting values come back unchanged. With it, only the input slots are
  // replaced, and the other entries keep what `start` holds.
  if (!season) return start;
  SeasonInputs values = start;
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    const auto index = static_cast<std::size_t>(n);
    // Values are copied in base units without conversion; the units and typed texts of the case
    // are not carried over.
    values.at(index) = season->inputs.at(index).value;
  }
  return values;
}

}  // namespace zarvik
