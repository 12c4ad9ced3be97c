// A case: everything the window shows of one air-handling unit, and its JSON file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AirInputs.h"
#include "Annual.h"
#include "Catalog.h"
#include "ClimateYear.h"
#include "UnitStandards.h"

namespace zarvik {

inline constexpr int kCaseFormatMajor = 1;
inline constexpr int kCaseFormatMinor = 1;
inline constexpr std::string_view kCaseFormatTag = "zarvik-case";
inline constexpr std::string_view kCaseFileSuffix = ".zarvik.json";
// Larger files are refused before parsing: a case is a few kilobytes.
inline constexpr std::size_t kMaxCaseFileSize = 4U * 1024U * 1024U;
// What a case may hold, checked before and while reading it, so that a hostile file can neither
// exhaust the stack of whatever walks nested data, nor make parsing quadratic (an object's keys
// are kept in file order and looked up one by one), nor feed a later stage (the report's layout,
// the notice of unknown fields) text beyond measure. A case nests four levels deep and its
// largest object has 23 members; the limits leave room for sections of newer minor versions.
// Lengths count characters, not bytes.
inline constexpr std::size_t kMaxCaseNesting = 16;
inline constexpr std::size_t kMaxCaseObjectMembers = 256;
inline constexpr std::size_t kMaxCaseNameLength = 200;
inline constexpr std::size_t kMaxCaseNotesLength = 10000;

// One input as the window shows it.
struct CaseInput {
  double value = 0.0;               // in the base unit of the slot's class, exactly as held
  std::string unit;                 // the unit name the drop-down shows ("°F", "m^3/h", ...)
  std::optional<std::string> text;  // the edit's text as shown (an empty edit included)

  bool operator==(const CaseInput&) const = default;
};

// The fourteen inputs of one recovery mode, [1..14]; entry 0 is unused.
struct CaseSeason {
  std::array<CaseInput, kLastInputSlot + 1> inputs;

  bool operator==(const CaseSeason&) const = default;
};

struct Case {
  std::string name;
  std::string notes;         // free text: project, unit tag, author
  bool coldRecovery = true;  // the mode shown
  UnitStandard standard = UnitStandard::ISO;
  std::optional<CaseSeason> cold;  // the mode shown always has its season
  std::optional<CaseSeason> heat;
  std::array<std::int32_t, kLastSlot + 1> decimals{};  // [1..23]
  std::string programVersion;
  int formatMajor = kCaseFormatMajor;
  int formatMinor = kCaseFormatMinor;
  // The inputs of the moist-air tool (base units: °C, %, g/kg, m, Pa) and of the whole year
  // (investment, lifetime, rates, exchanger kind, factors, season switches); absent in files
  // written before those features.
  std::optional<AirInputs> moistAir;
  std::optional<AnnualInputs> annual;
  // The climate year's method and inputs; absent in files written before it.
  std::optional<ClimateInputs> climate;

  [[nodiscard]] const std::optional<CaseSeason>& Season(bool coldSeason) const {
    return coldSeason ? cold : heat;
  }
  std::optional<CaseSeason>& Season(bool coldSeason) { return coldSeason ? cold : heat; }

  bool operator==(const Case&) const = default;
};

// The base-unit values of one season of a case: its own, else `start` (the mode's start values of
// the settings the case is shown with). Every whole-year computation of a case fills a season it
// lacks this way: the annual dialog, the report and the command line.
SeasonInputs SeasonValuesOr(const Case& value, bool coldSeason, const SeasonInputs& start);

// The outcome of reading a case: the case, or a Polish message naming the file and the first
// problem. Notices (also Polish) tell of what was ignored in a case that was read.
struct CaseReadResult {
  std::optional<Case> value;
  std::string error;
  std::vector<std::string> notices;
};

// Reads and checks a case file; messages name it by its path as given. A weather file of the
// case's climate inputs that has moved or changed since it was chosen is told in a notice.
CaseReadResult LoadCase(const std::filesystem::path& path);
// The same checks on the text of a file called `displayName` in messages.
CaseReadResult ParseCase(std::string_view text, const std::string& displayName);

// The file text of a case: UTF-8 JSON, two-space indentation, keys in a fixed order, numbers that
// read back as the same doubles.
std::string CaseToJson(const Case& value);

// Writes the case through the safe replacement of files; false with a Polish `error` on failure
// that names the cause: a missing folder, no space, no right to write, a read-only file ...
bool SaveCase(const std::filesystem::path& path, const Case& value, std::string* error);

// The unit index of `unitName` among the units slot `slot` offers under `standard`, or nullopt.
std::optional<std::int32_t> OfferedUnitIndex(int slot, UnitStandard standard,
                                             std::string_view unitName);

// The name of the slot's default unit under the standard (what a freshly filled drop-down shows).
std::string DefaultUnitName(int slot, UnitStandard standard);

// A quantity object of the input's slot holding the input's value in the input's unit (the base
// unit when the unit is not one of the class's).
std::unique_ptr<TMetricClass> InputQuantity(int slot, const CaseInput& input);

// The text the slot's edit shows for this input: the saved text when it stands for the saved
// value (as the window reads an edit's text back), otherwise the value in its unit with
// `decimals` places. An edit's text: written and read with the windows' comma.
std::string InputDisplayText(int slot, const CaseInput& input, int decimals);

// The version of this program, as case files record it.
std::string_view ProgramVersion();

// A file name for the case's title: the name, or the file name without the case suffix.
std::string CaseTitle(const Case& value, const std::filesystem::path& path);

// Longest file name FileNameFromTitle gives, in bytes: room is left for a suffix.
inline constexpr std::size_t kMaxTitleFileNameBytes = 200;

// A file name (without a folder or suffix) made from a title: what a file name cannot hold on
// this or another common system (/ \ : * ? " < > | and control characters) becomes "_", leading
// dots and spaces and trailing ones go, and a long title is cut at a character boundary.
// `fallback` when nothing is left.
std::string FileNameFromTitle(std::string_view title, std::string_view fallback);

// The list of recently used case files (newest first), kept in a small JSON file. A missing or
// unreadable list is empty; entries beyond kMaxRecentCases are dropped.
inline constexpr std::size_t kMaxRecentCases = 6;
std::vector<std::string> ReadRecentCases(const std::filesystem::path& listFile);
bool WriteRecentCases(const std::filesystem::path& listFile, const std::vector<std::string>& paths);
// `paths` with `path` moved to the front.
std::vector<std::string> WithRecentCase(std::vector<std::string> paths, const std::string& path);

}  // namespace zarvik
