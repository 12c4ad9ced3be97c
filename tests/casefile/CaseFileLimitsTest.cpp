// What a case file may hold: nesting, members per object, the lengths of its texts, the size of
// its notices, and the same shape bounds on the recent-cases list. Hostile files are refused before
// anything walks them, with a message that names the limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CaseFile.h"
#include "JsonShape.h"

namespace zarvik {
namespace {

// `count` arrays one inside the other.
std::string NestedArrays(std::size_t count) {
  // A count of 2 gives [[]], which is two levels deep, and 0 gives an empty text.
  return std::string(count, '[') + std::string(count, ']');
}

// `count` objects one inside the other, each under the key "a".
std::string NestedObjects(std::size_t count) {
  std::string text;
  // The innermost value is 0, so 2 gives {"a":{"a":0}}: two levels, with one member in each
  // object.
  for (std::size_t i = 0; i < count; ++i) text += "{\"a\":";
  text += "0";
  text += std::string(count, '}');
  return text;
}

// A case with a cold season whose values keep their defaults. The units are set because the text
// has to be readable before a test adds its one change.
std::string ValidText() {
  Case value;
  CaseSeason season;
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n)
    season.inputs[static_cast<std::size_t>(n)].unit = DefaultUnitName(n, UnitStandard::ISO);
  value.cold = season;
  return CaseToJson(value);
}

// The valid text with `field` ("key": value) put first into the object that `openedBy` opens.
std::string WithField(const std::string& openedBy, const std::string& field) {
  std::string text = ValidText();
  const std::size_t at = text.find(openedBy);
  EXPECT_NE(at, std::string::npos) << openedBy;
  // The comma after the new field means the opened object must already have members. The first
  // match of openedBy is used, so "{" is the root.
  text.insert(at + openedBy.size(), field + ",");
  return text;
}

const std::string kRoot = "{";
const std::string kSeasonInput = "\"V\": {";

// ---- The shape of a text --------------------------------------------------------------------

struct ShapeCase {
  // One text with its limits and the expected answer. With {} both limits are 0, so even an empty
  // array is too deep.
  const char* what;
  std::string text;
  JsonShapeLimits limits;
  JsonShape expected;
};

// Makes a failing test print the short description instead of the text, which may have 60 000
// levels.
std::ostream& operator<<(std::ostream& out, const ShapeCase& c) { return out << c.what; }

class JsonShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(JsonShapeTest, CountsBracketsAndMembersOutsideStringsOnly) {
  EXPECT_EQ(CheckJsonShape(GetParam().text, GetParam().limits), GetParam().expected);
}

// Small limits keep the texts readable: two levels and two members are the last that fit.
constexpr JsonShapeLimits kTwoByTwo{.depth = 2, .members = 2};
constexpr JsonShape kFits = JsonShape::Fits;
constexpr JsonShape kTooDeep = JsonShape::TooDeep;
constexpr JsonShape kTooMany = JsonShape::TooManyMembers;

// Depth counts brackets open at the same time, so siblings don't add up. In "]]]]]][[[" the count
// has to stay at 0 through the closing brackets and then reach 3. If it went down to -6, it would
// end at -3 and the text would seem to fit. The escape rows check where a string ends, since
// brackets inside one don't count.
INSTANTIATE_TEST_SUITE_P(
    Depth, JsonShapeTest,
    ::testing::Values(
        ShapeCase{"empty", "", {}, kFits}, ShapeCase{"a scalar at depth 0", "12", {}, kFits},
        ShapeCase{"an empty array at depth 0", "[]", {}, kTooDeep},
        ShapeCase{"arrays at the limit", "[[1]]", kTwoByTwo, kFits},
        ShapeCase{"arrays one beyond", "[[[1]]]", kTwoByTwo, kTooDeep},
        ShapeCase{"objects and arrays mixed", "{\"a\":[{\"b\":[]}]}", {3, 9}, kTooDeep},
        ShapeCase{"siblings do not add up", "[[],[],[[]],[]]", {3, 0}, kFits},
        ShapeCase{"brackets in a string", "[\"[[[{{{\"]", kTwoByTwo, kFits},
        ShapeCase{"an escaped quote keeps the string open", "[\"\\\"[[[\"]", kTwoByTwo, kFits},
        ShapeCase{"an escaped backslash ends before the quote", "[\"\\\\\",[[]]]", kTwoByTwo,
                  kTooDeep},
        ShapeCase{"closing brackets in excess do not go below zero", "]]]]]][[[", kTwoByTwo,
                  kTooDeep},
        ShapeCase{"an unterminated string hides what follows", "[\"[[[[", kTwoByTwo, kFits},
        ShapeCase{"60 000 levels", NestedArrays(60000), {kMaxCaseNesting, 1}, kTooDeep}));

// Each open object needs its own count. {"a":{"x":1,"y":2},"b":2} has four members in all but only
// two in each object, so it fits. After an inner object closes, the outer count must go on from
// where it was: a, b and c make three, one too many.
INSTANTIATE_TEST_SUITE_P(
    Members, JsonShapeTest,
    ::testing::Values(
        ShapeCase{"an object at the limit", R"({"a":1,"b":2})", kTwoByTwo, kFits},
        ShapeCase{"an object one beyond", R"({"a":1,"b":2,"c":3})", kTwoByTwo, kTooMany},
        ShapeCase{"colons in keys and texts", R"({"a:b:c":"1:2:3","d":":"})", kTwoByTwo, kFits},
        ShapeCase{"an inner object counts apart", R"({"a":{"x":1,"y":2},"b":2})", kTwoByTwo, kFits},
        ShapeCase{"the outer count goes on after an inner object", R"({"a":{"x":1},"b":2,"c":3})",
                  kTwoByTwo, kTooMany},
        ShapeCase{"objects in an array count apart", R"([{"a":1,"b":2},{"a":1,"b":2}])", kTwoByTwo,
                  kFits},
        ShapeCase{"array elements are no members", "[1,2,3,4,5]", kTwoByTwo, kFits}));

// ---- Case files -----------------------------------------------------------------------------

struct HostileCase {
  // The description names the row in failure messages, and the text is parsed as a whole case
  // file.
  const char* what;
  std::string text;
  const char* problem;  // part of the message; empty when the case is read
};

std::ostream& operator<<(std::ostream& out, const HostileCase& c) { return out << c.what; }

class HostileCaseTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileCaseTest, IsRefusedNamingTheLimitOrReadWhole) {
  // The file name is only given for the message; the text itself comes from memory.
  const CaseReadResult read = ParseCase(GetParam().text, "h.zarvik.json");
  if (std::string(GetParam().problem).empty()) {
    EXPECT_TRUE(read.value) << read.error;
    return;
  }
  EXPECT_FALSE(read.value);
  // rfind with position 0 can match only at the start, so this checks the prefix: the message
  // opens with the file's name before it gives the reason.
  EXPECT_EQ(read.error.rfind("Nie można otworzyć przypadku „h.zarvik.json”: ", 0), 0U)
      << read.error;
  EXPECT_NE(read.error.find(GetParam().problem), std::string::npos) << read.error;
}

// The rows below keep only c_str() pointers to these four texts. At namespace scope the strings
// live until the program ends, so the pointers stay valid while the tests run.
const std::string kDeepText = "głębiej niż " + std::to_string(kMaxCaseNesting) + " poziomów";
const std::string kTooManyMembers = "więcej niż " + std::to_string(kMaxCaseObjectMembers) + " pól";
const std::string kTooLongName = "„name” jest dłuższe niż " + std::to_string(kMaxCaseNameLength);
const std::string kTooLongNotes = "„notes” jest dłuższe niż " + std::to_string(kMaxCaseNotesLength);

// An object of `count` members "k0", "k1", ...
std::string ManyMembers(std::size_t count) {
  std::string text = "{";
  // The first key has no comma before it, so 3 gives {"k0":0,"k1":0,"k2":0}. The keys are all
  // different, so none is merged with another.
  for (std::size_t i = 0; i < count; ++i)
    text += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":0";
  return text + "}";
}

// A field nested so that the whole file reaches `depth` levels (the root object is level 1).
std::string AtDepth(std::size_t depth) {
  // The root takes one level, so depth - 1 arrays are added. At the limit the innermost array is
  // exactly the last level allowed.
  return WithField(kRoot, "\"extra\":" + NestedArrays(depth - 1));
}

// `count` characters of two bytes each.
std::string PolishLetters(std::size_t count) {
  std::string text;
  // The letter takes two bytes in UTF-8. A text of n letters has 2n bytes, which shows whether a
  // limit counts characters or bytes.
  for (std::size_t i = 0; i < count; ++i) text += "ż";
  return text;
}

// Puts the notes in as raw text without escaping. A caller can therefore close the string early
// with a quote and continue with JSON of its own.
std::string WithNotes(const std::string& notes) {
  std::string text = ValidText();
  const std::string empty = "\"notes\": \"\"";
  text.replace(text.find(empty), empty.size(), "\"notes\": \"" + notes + "\"");
  return text;
}

// Works like WithNotes: it replaces the empty name that ValidText writes, and relies on that exact
// spelling.
std::string WithName(const std::string& name) {
  std::string text = ValidText();
  const std::string empty = "\"name\": \"\"";
  text.replace(text.find(empty), empty.size(), "\"name\": \"" + name + "\"");
  return text;
}

// Two of these texts aren't valid JSON: the arrays placed after the closed notes, and the brackets
// that are never closed. Both must still be refused for their depth, so the shape is checked
// before the syntax. The rows at the limit, with no expected problem, show that unknown keys alone
// don't stop a case from being read.
INSTANTIATE_TEST_SUITE_P(
    Nesting, HostileCaseTest,
    ::testing::Values(
        HostileCase{"arrays under an unknown key", WithField(kRoot, "\"x\":" + NestedArrays(60000)),
                    kDeepText.c_str()},
        HostileCase{"objects under an unknown key of an input",
                    WithField(kSeasonInput, "\"x\":" + NestedObjects(60000)), kDeepText.c_str()},
        HostileCase{"arrays as the notes", WithNotes("\"," + NestedArrays(60000) + ",\""),
                    kDeepText.c_str()},
        HostileCase{"deep and truncated", WithField(kRoot, "\"x\":" + std::string(60000, '[')),
                    kDeepText.c_str()},
        HostileCase{"at the limit", AtDepth(kMaxCaseNesting), ""},
        HostileCase{"one beyond the limit", AtDepth(kMaxCaseNesting + 1), kDeepText.c_str()},
        HostileCase{"300 000 members of one object",
                    WithField(kRoot, "\"x\":" + ManyMembers(300000)), kTooManyMembers.c_str()},
        HostileCase{"members at the limit",
                    WithField(kRoot, "\"x\":" + ManyMembers(kMaxCaseObjectMembers)), ""},
        HostileCase{"brackets inside a text",
                    WithField(kRoot, "\"x\":\"" + NestedArrays(60000) + "\""), ""}));

// The Polish letters fill each limit exactly and are accepted although they take twice as many
// bytes. The rows one character beyond use plain letters, where characters and bytes are the same.
INSTANTIATE_TEST_SUITE_P(
    TextLengths, HostileCaseTest,
    ::testing::Values(HostileCase{"a name at the limit in two-byte letters",
                                  WithName(PolishLetters(kMaxCaseNameLength)), ""},
                      HostileCase{"a name one character beyond",
                                  WithName(std::string(kMaxCaseNameLength + 1, 'a')),
                                  kTooLongName.c_str()},
                      HostileCase{"a name of 300 000 characters",
                                  WithName(std::string(300000, 'a')), kTooLongName.c_str()},
                      HostileCase{"notes at the limit in two-byte letters",
                                  WithNotes(PolishLetters(kMaxCaseNotesLength)), ""},
                      HostileCase{"notes one character beyond",
                                  WithNotes(std::string(kMaxCaseNotesLength + 1, 'a')),
                                  kTooLongNotes.c_str()}));

TEST(CaseFileNoticeTest, ManyOrLongUnknownKeysGiveAShortNotice) {
  // The root holds eleven known members besides these.
  std::string fields;
  for (int i = 0; i < 200; ++i) fields += "\"k" + std::to_string(i) + "\":0,";
  // No comma after the last key, because WithField adds one. With k0 to k199 this makes 201
  // unknown keys.
  fields += "\"" + std::string(100000, 'z') + "\":0";
  const CaseReadResult read = ParseCase(WithField(kRoot, fields), "n.zarvik.json");
  ASSERT_TRUE(read.value) << read.error;
  ASSERT_EQ(read.notices.size(), 1U);
  const std::string& notice = read.notices[0];
  // The long key alone has 100 000 characters, so this bound holds only if the notice shortens
  // what it lists.
  EXPECT_LT(notice.size(), 2000U) << notice.substr(0, 2000);
  // The keys appear in the order of the file. Sorted as text, k10 would come before k2.
  EXPECT_NE(notice.find(": k0, k1, k2, "), std::string::npos) << notice;
  // The total counts all unknown keys, including those the notice doesn't list.
  EXPECT_NE(notice.find("(wszystkich nieznanych pól: 201)"), std::string::npos) << notice;

  // A single long key is cut, not left out.
  const CaseReadResult one =
      ParseCase(WithField(kRoot, "\"" + std::string(100000, 'z') + "\":0"), "n.zarvik.json");
  ASSERT_EQ(one.notices.size(), 1U);
  // The key is cut to 80 characters and marked with an ellipsis; the full stop after it ends the
  // sentence.
  EXPECT_NE(one.notices[0].find(": " + std::string(80, 'z') + "…."), std::string::npos)
      << one.notices[0].substr(0, 200);
}

// ---- The recent-cases list ------------------------------------------------------------------

struct RecentList {
  // The expected paths are what remains after reading. An empty list means that nothing in the
  // text was used.
  const char* what;
  std::string text;
  std::vector<std::string> expected;
};

std::ostream& operator<<(std::ostream& out, const RecentList& c) { return out << c.what; }

class RecentListTest : public ::testing::TestWithParam<RecentList> {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("zarvik-recent-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_P(RecentListTest, ReadsTheNamedFilesOrNothing) {
  const std::filesystem::path list = folder_ / "Zarvik-przypadki.json";
  // The temporary stream closes at the end of the statement, so the list is complete on disk
  // before it is read. Binary mode writes the text byte for byte.
  std::ofstream(list, std::ios::binary) << GetParam().text;
  EXPECT_EQ(ReadRecentCases(list), GetParam().expected);
  // A later save of the list replaces whatever was there with a list that reads back.
  ASSERT_TRUE(WriteRecentCases(list, WithRecentCase(ReadRecentCases(list), "/c.zarvik.json")));
  // The new path goes to the front and the paths that were read follow in their order. For a
  // refused list that leaves the new path alone.
  std::vector<std::string> after{"/c.zarvik.json"};
  after.insert(after.end(), GetParam().expected.begin(), GetParam().expected.end());
  EXPECT_EQ(ReadRecentCases(list), after);
}

// Texts that break a shape limit are refused whole, so even the good path beside a deep entry is
// lost. A path that is too long is a fault of one entry: it is left out and the path after it
// stays.
INSTANTIATE_TEST_SUITE_P(
    Lists, RecentListTest,
    ::testing::Values(
        RecentList{"two paths",
                   R"({"recent": ["/a.zarvik.json", "/b.zarvik.json"]})",
                   {"/a.zarvik.json", "/b.zarvik.json"}},
        RecentList{
            "a deep entry", "{\"recent\": [\"/a.zarvik.json\", " + NestedArrays(60000) + "]}", {}},
        RecentList{
            "a deep unknown key", "{\"x\": " + NestedObjects(60000) + ", \"recent\": []}", {}},
        RecentList{"too many members",
                   "{\"recent\": [\"/a.zarvik.json\"], \"x\": " + ManyMembers(100000) + "}",
                   {}},
        RecentList{"a path beyond any the system takes",
                   "{\"recent\": [\"/" + std::string(5000, 'a') + "\", \"/a.zarvik.json\"]}",
                   {"/a.zarvik.json"}}));

}  // namespace
}  // namespace zarvik
