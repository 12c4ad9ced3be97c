// The case document: what its views hear, which season each mode shows, and what a file holds.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CaseDocument.h"
#include "UnitStandards.h"

namespace zarvik {
namespace {

CaseSeason SeasonOf(double offset, UnitStandard standard) {
  CaseSeason season;
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    CaseInput& input = season.inputs[static_cast<std::size_t>(n)];
    input.value = n + offset;
    input.unit = DefaultUnitName(n, standard);
    input.text = std::to_string(n);
  }
  return season;
}

AnnualInputs Investment(double price) {
  AnnualInputs inputs;
  inputs.investment = price;
  return inputs;
}

// A document whose defaults of the whole year are fixed, with a record of what it announced.
class CaseDocumentTest : public ::testing::Test {
 protected:
  // The function handed to the document supplies its annual defaults. The fixed 500.0 lets tests
  // tell a default from the amounts they set themselves.
  CaseDocumentTest() : document([] { return Investment(500.0); }) {
    // Runs before Subscribe, so this first mode change is not recorded and each test starts with
    // an empty `heard`. Only the season of mode true is set; the tests rely on mode false never
    // having been shown.
    document.SetMode(true, UnitStandard::ISO, SeasonOf(0.0, UnitStandard::ISO), nullptr);
    document.Subscribe([this](unsigned changes, const void* origin) {
      heard.push_back({changes, origin});
    });
  }

  struct Heard {
    unsigned changes;
    const void* origin;
  };
  CaseDocument document;
  std::vector<Heard> heard;
  // Only its address matters: it is passed as the origin of a change and compared with the pointer
  // the listener received.
  const int view = 0;  // stands for a window
};

TEST_F(CaseDocumentTest, AChangeIsAnnouncedWithItsOriginAndOnlyWhenSomethingChanged) {
  const CaseInput held = document.ShownInput(3);
  const std::string text = held.text.value_or("");
  // Slot 3 starts at 3.0, so the first call below is a real change and the second, with the same
  // input, is not.
  const CaseDocument::ShownInputView input{3, 17000.0, held.unit, text};
  document.SetShownInputs({&input, 1}, &view);
  document.SetShownInputs({&input, 1}, &view);
  ASSERT_EQ(heard.size(), 1U);
  EXPECT_EQ(heard[0].changes, kShownInputsChanged);
  EXPECT_EQ(heard[0].origin, &view);
  EXPECT_EQ(document.ShownInput(3).value, 17000.0);
}

TEST_F(CaseDocumentTest, ASeasonNeverShownFallsBackToTheStartValuesOfItsMode) {
  Settings settings;
  // Mode false has no season yet, so SeasonValues(false) has to read this entry. Mode true keeps 3
  // - 1 = 2.0 in slot 2 from the fixture, whatever the settings say.
  settings.StartValues[kHeatBlock][2] = -20.0;
  document.SetSettings(settings, nullptr);
  EXPECT_FALSE(document.Season(false).has_value());
  EXPECT_EQ(document.SeasonValues(false)[2], -20.0);
  EXPECT_EQ(document.SeasonValues(true)[2], 2.0);  // the season shown
}

TEST_F(CaseDocumentTest, SettingsStartAtTheBuiltInDefaultsAndAreAnnouncedOnlyWhenTheyChange) {
  EXPECT_EQ(document.CurrentSettings(), Settings{});
  Settings settings;
  settings.Precisions[15] = 7;
  document.SetSettings(settings, &view);
  document.SetSettings(settings, &view);
  ASSERT_EQ(heard.size(), 1U);
  EXPECT_EQ(heard[0].changes, kSettingsChanged);
  EXPECT_EQ(heard[0].origin, &view);
  // The snapshot takes its decimals from the current settings, which is how they reach a file.
  EXPECT_EQ(document.Snapshot().decimals[15], 7);
}

// An opened case brings its decimal places into its own document, never into another one, and
// leaves the start values alone; the decimals stay when a save marks the case saved.
TEST_F(CaseDocumentTest, AnOpenedCasesDecimalsBecomeThisDocumentsAndNoOtherOnes) {
  // The two documents get different start values, so settings shared between them would show up in
  // the comparisons after Open.
  CaseDocument other;
  Settings otherSettings;
  otherSettings.StartValues[kColdBlock][1] = 19.0;
  other.SetSettings(otherSettings, nullptr);
  Settings mine;
  mine.StartValues[kHeatBlock][2] = -25.0;
  document.SetSettings(mine, nullptr);

  Case value = document.Snapshot();
  value.decimals.fill(4);
  document.Open(value, "/tmp/a.zarvik.json", &view);

  EXPECT_EQ(document.CurrentSettings().Precisions, value.decimals);
  EXPECT_EQ(document.CurrentSettings().StartValues, mine.StartValues);
  EXPECT_EQ(other.CurrentSettings(), otherSettings);
  EXPECT_FALSE(document.Modified());
  // Starts from the current settings so that one precision, going from 4 to 1, is the only
  // difference. A fresh Settings would also change the start values and blur what made the case
  // modified.
  Settings changed = document.CurrentSettings();
  changed.Precisions[1] = 1;
  document.SetSettings(changed, &view);
  EXPECT_TRUE(document.Modified());  // a file holds the decimals the case is shown with
}

TEST_F(CaseDocumentTest, TheSeasonLeftIsKeptAndShownInTheCurrentStandard) {
  document.SetMode(false, UnitStandard::ISO, SeasonOf(100.0, UnitStandard::ISO), &view);
  EXPECT_EQ(document.Season(true)->inputs[1].value, 1.0);
  // Changes only the standard. The season passed in belongs to the shown mode false, so the
  // document itself has to bring the kept season of mode true over to the new units.
  document.SetMode(false, UnitStandard::IP, SeasonOf(100.0, UnitStandard::IP), &view);
  const std::optional<CaseSeason> left = document.Season(true);
  ASSERT_TRUE(left.has_value());
  // Values are held in base units, so 1.0 stays as it is. Only the unit name changes, and the
  // typed text is dropped because it was written in the old unit.
  EXPECT_EQ(left->inputs[1].value, 1.0);
  EXPECT_EQ(left->inputs[1].unit, DefaultUnitName(1, UnitStandard::IP));
  EXPECT_FALSE(left->inputs[1].text.has_value());
  EXPECT_EQ(heard.back().changes, kModeChanged | kShownInputsChanged);
}

TEST_F(CaseDocumentTest, OnlyAnOpenCaseShowsItsOwnSeasonOnASwitch) {
  document.SetMode(false, UnitStandard::ISO, SeasonOf(100.0, UnitStandard::ISO), &view);
  // The season of mode true is kept at this point, yet it is not offered, because no case is open.
  EXPECT_FALSE(document.SeasonToShowOnSwitch(true).has_value());
  // Opening the document's own snapshot leaves the values alone, so the open case is the only
  // thing that differs from the check above.
  Case value = document.Snapshot();
  document.Open(value, "/tmp/a.zarvik.json", nullptr);
  ASSERT_TRUE(document.SeasonToShowOnSwitch(true).has_value());
  EXPECT_EQ(document.SeasonToShowOnSwitch(true)->inputs[1].value, 1.0);
  EXPECT_FALSE(document.SeasonToShowOnSwitch(false).has_value());  // the mode shown
}

TEST_F(CaseDocumentTest, AnOpenCaseIsModifiedUntilSavedOrDiscarded) {
  EXPECT_FALSE(document.Modified());  // no file: nothing to lose
  document.Open(document.Snapshot(), "/tmp/a.zarvik.json", nullptr);
  EXPECT_EQ(heard.back().changes, kCaseReplaced | kFileChanged);
  EXPECT_FALSE(document.Modified());
  document.SetAnnualInputs(Investment(1000.0), &view);
  EXPECT_TRUE(document.Modified());
  document.DiscardChanges(nullptr);
  EXPECT_FALSE(document.Modified());
  // 2000.0 differs from both the default 500.0 and the earlier 1000.0, so the document is modified
  // again whichever amount the discard left.
  document.SetAnnualInputs(Investment(2000.0), &view);
  // Saving under another path also moves the document to that path and name.
  document.MarkSaved("/tmp/b.zarvik.json", "Hala", "", nullptr);
  EXPECT_FALSE(document.Modified());
  EXPECT_EQ(document.Path(), "/tmp/b.zarvik.json");
  EXPECT_EQ(document.Value().name, "Hala");
}

TEST_F(CaseDocumentTest, AFileHoldsEveryToolsInputsAndAReportOnlyThoseUsed) {
  using Tools = CaseDocument::Tools;
  EXPECT_FALSE(document.Snapshot(Tools::Used).annual.has_value());
  EXPECT_FALSE(document.Snapshot(Tools::Used).moistAir.has_value());
  EXPECT_EQ(document.Snapshot(Tools::All).annual->investment, 500.0);  // the defaults
  // Air inputs that were never set are filled from the shown temperatures: slot 2 holds 2 + 0.0.
  EXPECT_EQ(document.Snapshot(Tools::All).moistAir->outdoor.dryBulb, 2.0);
  document.SetAnnualInputs(Investment(1000.0), &view);
  EXPECT_EQ(document.Snapshot(Tools::Used).annual->investment, 1000.0);
}

TEST_F(CaseDocumentTest, ACaseWithoutToolInputsLeavesTheToolsAsTheyWere) {
  AirInputs air;
  air.outdoor.dryBulb = 31.0;
  document.SetAirInputs(air, &view);
  document.SetAnnualInputs(Investment(1000.0), &view);
  // Taken after both tools were set, then stripped of their inputs, so Open gets a case that says
  // nothing about them and must keep the current ones.
  Case older = document.Snapshot();
  older.moistAir.reset();
  older.annual.reset();
  document.Open(older, "/tmp/a.zarvik.json", nullptr);
  EXPECT_EQ(document.Value().moistAir, air);
  EXPECT_EQ(document.Annual().investment, 1000.0);
}

TEST_F(CaseDocumentTest, TheAirToolStartsFromTheShownTemperaturesUntilItsInputsAreKept) {
  const AirInputs shown = document.AirInputsToShow();
  EXPECT_EQ(shown.outdoor.dryBulb, document.ShownInput(2).value);
  EXPECT_EQ(shown.exhaust.dryBulb, document.ShownInput(1).value);
  EXPECT_EQ(shown.outdoor.humidity, 40.0);  // summer air in cold recovery
  // Asking for the inputs to show does not store them; they would otherwise count as used.
  EXPECT_FALSE(document.HasAirInputs());
}

TEST_F(CaseDocumentTest, AListenerMayUnsubscribeAnotherWhileChangesAreAnnounced) {
  int second = 0;
  int calls = 0;
  // `second` is captured by reference because its id is known only after the next line. This
  // listener subscribes first and is called first, so the other must be skipped even though the
  // announcement has already begun.
  document.Subscribe([&](unsigned, const void*) { document.Unsubscribe(second); });
  second = document.Subscribe([&](unsigned, const void*) { ++calls; });
  document.SetAnnualInputs(Investment(1.0), &view);
  EXPECT_EQ(calls, 0);
}

TEST_F(CaseDocumentTest, InputsChangedTogetherAreAnnouncedOnceAndOnlyWhenOneChanged) {
  struct Step {
    const char* what;
    std::vector<std::pair<int, double>> values;  // slot, new base value
    // A running total, not a count per step. The steps share one document, so their order matters:
    // the second repeats the first, and the third changes only kVSlot.
    std::size_t announced;                       // announcements heard so far
  };
  const std::vector<Step> steps{
      {"a value and e1", {{kE2Slot, 0.2}, {kE1Slot, 0.066}}, 1},
      {"the same again", {{kE2Slot, 0.2}, {kE1Slot, 0.066}}, 1},
      {"one of two changed", {{kE2Slot, 0.2}, {kVSlot, 9000.0}}, 2},
      {"a result slot only", {{kQSlot, 1.0}}, 2},
      {"nothing", {}, 2},
  };
  for (const Step& step : steps) {
    std::vector<CaseInput> held;
    for (const auto& [slot, value] : step.values) {
      // A result slot has no shown input to start from, so it gets an empty one; the document is
      // expected to ignore it.
      held.push_back(IsInputSlot(slot) ? document.ShownInput(slot) : CaseInput{});
      held.back().value = value;
      // The text is dereferenced when the views are built, so it must hold a string, even an empty
      // one.
      if (!held.back().text) held.back().text.emplace();
    }
    // Built only after `held` is complete: push_back can move its elements, and a view made
    // earlier could then refer to strings that are gone.
    std::vector<CaseDocument::ShownInputView> inputs;
    for (std::size_t i = 0; i < held.size(); ++i)
      inputs.push_back({step.values[i].first, held[i].value, held[i].unit, *held[i].text});
    document.SetShownInputs(inputs, &view);
    EXPECT_EQ(heard.size(), step.announced) << step.what;
    // back() needs at least one entry, so the first step must be one that is announced.
    EXPECT_EQ(heard.back().changes, kShownInputsChanged) << step.what;
    EXPECT_EQ(heard.back().origin, &view) << step.what;
  }
  EXPECT_EQ(document.ShownInput(kE2Slot).value, 0.2);
  EXPECT_EQ(document.ShownInput(kE1Slot).value, 0.066);
  EXPECT_EQ(document.ShownInput(kVSlot).value, 9000.0);
}

TEST_F(CaseDocumentTest, TheClimateInputsAreTheDefaultsUntilAViewOrACaseSetsThem) {
  EXPECT_TRUE(document.Climate() == ClimateInputs{});
  EXPECT_FALSE(document.Snapshot(CaseDocument::Tools::Used).climate.has_value());
  ClimateInputs climate;
  climate.method = YearMethod::Climate;
  climate.station = "Suwałki";
  document.SetClimateInputs(climate, &view);
  EXPECT_TRUE(document.Climate() == climate);
  EXPECT_EQ(heard.back().changes, kClimateInputsChanged);
  // Comparing an optional with a value is true only when it holds one, so this also checks that
  // the climate inputs now count as used.
  EXPECT_TRUE(document.Snapshot(CaseDocument::Tools::Used).climate == climate);
}

TEST_F(CaseDocumentTest, TheShownUnitIsTheInputsOwnWhenTheStandardOffersItElseItsDefault) {
  struct Row {
    UnitStandard standard;
    const char* unit;  // of T wew
    std::int32_t index;
  };
  const std::int32_t isoDefault =
      UnitIndexForItem(1, DefaultItem(1, UnitStandard::ISO), UnitStandard::ISO);
  const std::int32_t ipDefault =
      UnitIndexForItem(1, DefaultItem(1, UnitStandard::IP), UnitStandard::IP);
  // The first two rows name a unit the standard offers and expect its own index; "furlong" and the
  // empty name are not offered and fall back to the default.
  const std::vector<Row> rows{
      {UnitStandard::ISO, "°C", 0},
      {UnitStandard::IP, "°Re", 4},
      {UnitStandard::IP, "furlong", ipDefault},
      {UnitStandard::ISO, "", isoDefault},
  };
  for (const Row& row : rows) {
    CaseSeason season = SeasonOf(0.0, row.standard);
    season.inputs[1].unit = row.unit;
    // Each row replaces the whole shown season, so no unit carries over from the row before.
    document.SetMode(true, row.standard, season, &view);
    EXPECT_EQ(document.ShownUnitIndex(1), row.index) << row.unit;
  }
  // Pins the default to a literal, since the rows above take their expected default from the same
  // helper functions.
  EXPECT_EQ(ipDefault, 2);  // °F
}

// A window that closes while it hears a change unsubscribes itself from inside its listener; a
// dialog opened by a change subscribes from inside one.
TEST_F(CaseDocumentTest, AListenerMayLeaveOrBringAnotherWhileItRuns) {
  int self = 0;
  int selfCalls = 0;
  int laterCalls = 0;
  bool subscribed = false;
  self = document.Subscribe([&](unsigned, const void*) {
    ++selfCalls;
    // The lambda goes on using its captures after this call, so the document must keep a running
    // listener alive until it returns.
    document.Unsubscribe(self);
    // Keeps the later listener to a single one, so `laterCalls` counts announcements even if this
    // listener were called again.
    if (!subscribed) {
      subscribed = true;
      document.Subscribe([&](unsigned, const void*) { ++laterCalls; });
    }
  });
  document.SetAnnualInputs(Investment(1.0), &view);
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(laterCalls, 0);  // subscribed during the announcement: hears the next one
  // A different amount, so there is a change to announce: the listener that left stays at 1 and
  // the new one hears its first.
  document.SetAnnualInputs(Investment(2.0), &view);
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(laterCalls, 1);
}

}  // namespace
}  // namespace zarvik
