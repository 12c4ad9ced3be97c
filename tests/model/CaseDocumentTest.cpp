// The case document: what its views hear, the edits' rules on its held texts, which season each
// mode shows, what a file holds, and every change undone and redone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CaseDocument.h"
#include "UnitStandards.h"

namespace zarvik {
namespace {

// The drop-down item of a unit name in the ISO standard.
int IsoItem(int slot, std::string_view name) {
  for (int item = 0; item < 16; ++item) {
    const std::int32_t index = UnitIndexForItem(slot, item, UnitStandard::ISO);
    if (index < 0) break;
    auto quantity = Slot(slot).create();
    quantity->UnitIndex = index;
    if (quantity->UnitName() == name) return item;
  }
  return -1;
}

AnnualInputs Investment(double price) {
  AnnualInputs inputs;
  inputs.investment = price;
  return inputs;
}

// A document over the built-in start values, whose defaults of the whole year are fixed, with a
// record of what it announced.
class CaseDocumentTest : public ::testing::Test {
 protected:
  CaseDocumentTest() : document([] { return Investment(500.0); }) {
    document.LoadStartValues();
    document.UndoStack().clear();
    QObject::connect(&document, &CaseDocument::changed,
                     [this](const CaseChanges& changes) { heard.push_back(changes); });
  }

  [[nodiscard]] std::string Text(int slot) const {
    return document.ShownInput(slot).text.value_or("<none>");
  }

  // Declared before the document, which announces its last changes while it goes.
  std::vector<CaseChanges> heard;
  CaseDocument document;
};

TEST_F(CaseDocumentTest, ATypedTextIsReadBackWithE1FollowingE2AndAnnouncedOnce) {
  document.TypeInput(kE2Slot, "0,2");
  ASSERT_EQ(heard.size(), 1U);
  EXPECT_TRUE(heard[0].Has(kShownInputsChanged));
  EXPECT_TRUE(heard[0].Has(kResultsChanged));
  EXPECT_TRUE(heard[0].Touched(kE2Slot));
  EXPECT_TRUE(heard[0].Touched(kE1Slot));
  EXPECT_EQ(document.ShownInput(kE2Slot).value, 0.2);
  EXPECT_EQ(Text(kE1Slot), "0,07");  // 0.33 x 0.2 with two decimals
  // What the edit shows already changes nothing: a view writing its own text back is no echo.
  document.TypeInput(kE2Slot, "0,2");
  EXPECT_EQ(heard.size(), 1U);
  // A text that does not convert counts as 0.
  document.TypeInput(kVSlot, "abc");
  EXPECT_EQ(document.ShownInput(kVSlot).value, 0.0);
  EXPECT_EQ(Text(kVSlot), "abc");
}

TEST_F(CaseDocumentTest, TheResultsAreThePureCalculationOfTheSeasonShown) {
  SlotValues values{};
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n)
    values[static_cast<std::size_t>(n)] = document.ShownInput(n).value;
  const SeasonResult expected = ComputeSeason(values, true);
  EXPECT_EQ(document.Results(), expected);
  EXPECT_EQ(document.ResultText(kQSlot), "302,500 [kW]");
  document.TypeInput(kTWewSlot, "50");  // hotter inside than outside
  EXPECT_EQ(document.Results().verdict, Verdict::TWewTooHigh);
}

TEST_F(CaseDocumentTest, AUnitPickRewritesThePairAndAnUnshowableUnitIsRefused) {
  ASSERT_TRUE(document.PickUnit(kTWewSlot, IsoItem(kTWewSlot, "°F")));
  EXPECT_EQ(document.ShownInput(kTWewSlot).unit, "°F");
  EXPECT_EQ(document.ShownInput(kTZewSlot).unit, "°F");
  EXPECT_EQ(Text(kTWewSlot), "75,2");
  ASSERT_FALSE(heard.empty());
  EXPECT_GE(heard.back().ordered, 2);  // the partner first, then the one picked
  EXPECT_EQ(heard.back().order[0], kTZewSlot);
  EXPECT_EQ(heard.back().order[1], kTWewSlot);

  document.TypeInput(kVSlot, "1E308");
  const std::size_t before = document.UndoStack().count();
  ASSERT_TRUE(document.PickUnit(kVSlot, IsoItem(kVSlot, "m^3/s")));
  document.TypeInput(kVSlot, "1E308");
  // 1e308 m^3/s in m^3/h does not fit a double
  EXPECT_FALSE(document.PickUnit(kVSlot, IsoItem(kVSlot, "m^3/h")));
  EXPECT_EQ(document.ShownInput(kVSlot).unit, "m^3/s");
  EXPECT_EQ(document.UndoStack().count(), before + 2);
}

TEST_F(CaseDocumentTest, ASeasonNeverShownFallsBackToTheStartValuesOfItsMode) {
  Settings settings;
  settings.StartValues[kHeatBlock][2] = -20.0;
  document.SetSettings(settings);
  EXPECT_FALSE(document.Season(false).has_value());
  EXPECT_EQ(document.SeasonValues(false)[2], -20.0);
  EXPECT_EQ(document.SeasonValues(true)[2], 46.0);  // the season shown
}

TEST_F(CaseDocumentTest, SettingsAreAnnouncedOnlyWhenTheyChange) {
  EXPECT_EQ(document.CurrentSettings(), Settings{});
  Settings settings;
  settings.Precisions[15] = 7;
  document.SetSettings(settings);
  document.SetSettings(settings);
  ASSERT_EQ(heard.size(), 1U);
  EXPECT_TRUE(heard[0].Has(kSettingsChanged));
  EXPECT_EQ(document.Snapshot().decimals[15], 7);
  EXPECT_FALSE(document.UndoStack().canUndo());  // no case file: settings are not the case's
}

// An opened case brings its decimal places into its own document, never into another one, and
// leaves the start values alone; a change of them is a change of the case.
TEST_F(CaseDocumentTest, AnOpenedCasesDecimalsBecomeThisDocumentsAndNoOtherOnes) {
  CaseDocument other;
  Settings otherSettings;
  otherSettings.StartValues[kColdBlock][1] = 19.0;
  other.SetSettings(otherSettings);
  Settings mine;
  mine.StartValues[kHeatBlock][2] = -25.0;
  document.SetSettings(mine);

  Case value = document.Snapshot();
  value.decimals.fill(4);
  document.Open(value, "/tmp/a.zarvik.json");

  EXPECT_EQ(document.CurrentSettings().Precisions, value.decimals);
  EXPECT_EQ(document.CurrentSettings().StartValues, mine.StartValues);
  EXPECT_EQ(other.CurrentSettings(), otherSettings);
  EXPECT_FALSE(document.Modified());
  Settings changed = document.CurrentSettings();
  changed.Precisions[1] = 1;
  document.SetSettings(changed);
  EXPECT_TRUE(document.Modified());  // a file holds the decimals the case is shown with
  document.UndoStack().undo();
  EXPECT_EQ(document.CurrentSettings().Precisions, value.decimals);
  EXPECT_FALSE(document.Modified());
}

// The settings dialog confirmed: without a case the start values of the mode are shown; with one
// the case keeps its inputs and only the decimals apply.
TEST_F(CaseDocumentTest, ConfirmedSettingsLoadTheStartValuesOnlyWithoutACaseFile) {
  Settings settings;
  settings.StartValues[kColdBlock][kX1Slot] = 1500.0;
  document.ApplyConfirmedSettings(settings);
  EXPECT_EQ(document.ShownInput(kX1Slot).value, 1500.0);

  Case value = document.Snapshot();
  value.cold->inputs[kX1Slot] = TypedInput(kX1Slot, "h", 7000.0, 0);
  document.Open(value, "/tmp/a.zarvik.json");
  settings.StartValues[kColdBlock][kX1Slot] = 1200.0;
  settings.Precisions = document.CurrentSettings().Precisions;
  document.ApplyConfirmedSettings(settings);
  EXPECT_EQ(document.ShownInput(kX1Slot).value, 7000.0);
  EXPECT_FALSE(document.Modified());
  EXPECT_EQ(document.CurrentSettings().StartValues[kColdBlock][kX1Slot], 1200.0);
}

TEST_F(CaseDocumentTest, TheSeasonLeftIsKeptAndShownInTheCurrentStandard) {
  document.TypeInput(kTWewSlot, "25");
  document.SwitchMode(false);
  EXPECT_FALSE(document.ColdRecovery());
  EXPECT_EQ(document.Season(true)->inputs[kTWewSlot].value, 25.0);
  EXPECT_EQ(document.ShownInput(kTWewSlot).value, 26.0);  // the heat mode's start value
  document.SwitchStandard(UnitStandard::IP);
  const std::optional<CaseSeason> left = document.Season(true);
  ASSERT_TRUE(left.has_value());
  EXPECT_EQ(left->inputs[kTWewSlot].value, 25.0);
  EXPECT_EQ(left->inputs[kTWewSlot].unit, DefaultUnitName(kTWewSlot, UnitStandard::IP));
  EXPECT_FALSE(left->inputs[kTWewSlot].text.has_value());
  EXPECT_TRUE(heard.back().Has(kModeChanged));
}

TEST_F(CaseDocumentTest, OnlyAnOpenCaseShowsItsOwnSeasonOnASwitch) {
  document.SwitchMode(false);
  document.SwitchMode(true);
  EXPECT_EQ(document.ShownInput(kTWewSlot).value, 24.0);  // start values again
  document.TypeInput(kTWewSlot, "25");
  document.SwitchMode(false);
  document.Open(document.Snapshot(), "/tmp/a.zarvik.json");
  ASSERT_TRUE(document.SeasonToShowOnSwitch(true).has_value());
  document.SwitchMode(true);
  EXPECT_EQ(document.ShownInput(kTWewSlot).value, 25.0);          // the case's own season
  EXPECT_FALSE(document.SeasonToShowOnSwitch(true).has_value());  // the mode shown
}

TEST_F(CaseDocumentTest, AnOpenCaseIsModifiedUntilSavedDiscardedOrUndoneToItsSavedState) {
  EXPECT_FALSE(document.Modified());  // no file: nothing to lose
  document.Open(document.Snapshot(), "/tmp/a.zarvik.json");
  EXPECT_TRUE(heard.back().Has(kCaseReplaced));
  EXPECT_FALSE(document.Modified());
  EXPECT_FALSE(document.UndoStack().canUndo());  // opening starts a new history
  document.SetAnnualInputs(Investment(1000.0));
  EXPECT_TRUE(document.Modified());
  document.UndoStack().undo();
  EXPECT_FALSE(document.Modified());
  document.UndoStack().redo();
  EXPECT_TRUE(document.Modified());
  document.DiscardChanges();
  EXPECT_FALSE(document.Modified());
  document.TypeInput(kVSlot, "9000");
  document.MarkSaved("/tmp/b.zarvik.json", "Hala", "");
  EXPECT_FALSE(document.Modified());
  EXPECT_EQ(document.Path(), "/tmp/b.zarvik.json");
  EXPECT_EQ(document.Value().name, "Hala");
  document.UndoStack().undo();  // the name belongs to the file, not to the typing
  EXPECT_EQ(document.Value().name, "Hala");
  EXPECT_TRUE(document.Modified());
}

TEST_F(CaseDocumentTest, AFileHoldsEveryToolsInputsAndAReportOnlyThoseUsed) {
  using Tools = CaseDocument::Tools;
  EXPECT_FALSE(document.Snapshot(Tools::Used).annual.has_value());
  EXPECT_FALSE(document.Snapshot(Tools::Used).moistAir.has_value());
  EXPECT_EQ(document.Snapshot(Tools::All).annual->investment, 500.0);  // the defaults
  EXPECT_EQ(document.Snapshot(Tools::All).moistAir->outdoor.dryBulb, 46.0);
  document.SetAnnualInputs(Investment(1000.0));
  EXPECT_EQ(document.Snapshot(Tools::Used).annual->investment, 1000.0);
}

// Nothing of one case reaches the next: a case without a tool's inputs shows the tool's defaults.
TEST_F(CaseDocumentTest, ACaseWithoutToolInputsKeepsNothingOfTheCaseBefore) {
  AirInputs air;
  air.outdoor.dryBulb = 31.0;
  document.SetAirInputs(air);
  document.SetAnnualInputs(Investment(1000.0));
  Case older = document.Snapshot();
  older.moistAir.reset();
  older.annual.reset();
  ClimateInputs climate;
  climate.method = YearMethod::Climate;
  climate.station = "Suwałki";
  document.SetClimateInputs(climate);
  older.climate.reset();
  document.Open(older, "/tmp/a.zarvik.json");
  EXPECT_FALSE(document.Value().moistAir.has_value());
  EXPECT_EQ(document.Annual().investment, 500.0);  // the defaults
  // A case saved without a method was counted by the design method.
  EXPECT_TRUE(document.Climate() == ClimateInputs{});
  EXPECT_TRUE(document.Snapshot(CaseDocument::Tools::Used).climate == ClimateInputs{});
}

TEST_F(CaseDocumentTest, ANewCaseCountsTheClimateYearUntilTheDesignMethodIsPicked) {
  EXPECT_TRUE(document.Climate() == NewCaseClimate());
  EXPECT_EQ(document.Climate().station, "Warszawa");
  EXPECT_EQ(document.Year().Method(), YearMethod::Climate);
  EXPECT_TRUE(document.Snapshot().climate == NewCaseClimate());
  ClimateInputs design = NewCaseClimate();
  design.method = YearMethod::Design;
  document.SetClimateInputs(design);
  EXPECT_EQ(document.Year().Method(), YearMethod::Design);
  document.UndoStack().undo();
  EXPECT_EQ(document.Year().Method(), YearMethod::Climate);
}

TEST_F(CaseDocumentTest, TheYearIsTheEvaluationOfTheCasesMethodAndFollowsEveryChange) {
  ClimateInputs climate;
  climate.method = YearMethod::Climate;
  climate.station = "Warszawa";
  document.SetClimateInputs(climate);
  YearBasis basis{document.SeasonValues(true), document.SeasonValues(false), document.Annual(),
                  climate};
  const YearEvaluation expected = EvaluateYear(basis, nullptr, kScreenNumbers);
  ASSERT_NE(document.Year().Figures(), nullptr) << document.Year().Problem();
  EXPECT_EQ(document.Year().Figures()->npv, expected.Figures()->npv);
  EXPECT_EQ(document.Year().Method(), YearMethod::Climate);
  const double npv = document.Year().Figures()->npv;
  document.TypeInput(kNtSlot, "60");
  EXPECT_NE(document.Year().Figures()->npv, npv);
  document.UndoStack().undo();
  EXPECT_EQ(document.Year().Figures()->npv, npv);
}

// Each kind of change is one command: undo gives back the case exactly as it was, redo the case
// exactly as the change left it, and the history undone to its start is clean again.
TEST_F(CaseDocumentTest, EveryChangeIsUndoneAndRedoneExactly) {
  struct Step {
    const char* what;
    std::function<void(CaseDocument&)> change;
  };
  const std::vector<Step> steps{
      {"a typed value", [](CaseDocument& d) { d.TypeInput(kTZewSlot, "40,5"); }},
      {"typing on in the same edit",
       [](CaseDocument& d) {
         d.TypeInput(kVSlot, "1");
         d.TypeInput(kVSlot, "12");
         d.TypeInput(kVSlot, "120");
       }},
      {"a unit pick", [](CaseDocument& d) { d.PickUnit(kN1Slot, 2); }},
      {"a mode switch", [](CaseDocument& d) { d.SwitchMode(false); }},
      {"a standard switch", [](CaseDocument& d) { d.SwitchStandard(UnitStandard::IP); }},
      {"Wstaw of the moist-air tool",
       [](CaseDocument& d) {
         CaseSeason season = *d.Season(d.ColdRecovery());
         season.inputs[kTZewSlot] = TypedInput(kTZewSlot, "°C", 33.3, 1);
         d.InsertShownSeason(season, QStringLiteral("Wstaw"));
       }},
      {"the other season in the annual dialog",
       [](CaseDocument& d) { d.SetSeasonText(false, kTZewSlot, "-15"); }},
      {"an investment", [](CaseDocument& d) { d.SetAnnualInputs(Investment(75000.0)); }},
      {"the moist-air tool's inputs",
       [](CaseDocument& d) {
         AirInputs air = d.AirInputsToShow();
         air.exhaust.humidity = 61.0;
         d.SetAirInputs(air);
       }},
      {"a weather source",
       [](CaseDocument& d) {
         ClimateInputs climate;
         climate.method = YearMethod::Climate;
         climate.station = "Suwałki";
         d.SetClimateInputs(climate, QStringLiteral("plik pogodowy"));
       }},
  };
  document.Open(document.Snapshot(), "/tmp/a.zarvik.json");
  for (const Step& step : steps) {
    const CaseDocument::State before = document.CurrentStateForUndo();
    const int commands = document.UndoStack().count();
    step.change(document);
    const CaseDocument::State after = document.CurrentStateForUndo();
    EXPECT_FALSE(after == before) << step.what;
    EXPECT_EQ(document.UndoStack().count(), commands + 1) << step.what;
    EXPECT_TRUE(document.Modified()) << step.what;
    document.UndoStack().undo();
    EXPECT_TRUE(document.CurrentStateForUndo() == before) << step.what;
    document.UndoStack().redo();
    EXPECT_TRUE(document.CurrentStateForUndo() == after) << step.what;
  }
  while (document.UndoStack().canUndo()) document.UndoStack().undo();
  EXPECT_FALSE(document.Modified());
  EXPECT_TRUE(document.ColdRecovery());
  EXPECT_EQ(document.ShownInput(kTZewSlot).value, 46.0);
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
  const std::vector<Row> rows{
      {UnitStandard::ISO, "°C", 0},
      {UnitStandard::IP, "°Re", 4},
      {UnitStandard::IP, "furlong", ipDefault},
      {UnitStandard::ISO, "", isoDefault},
  };
  for (const Row& row : rows) {
    Case value = document.Snapshot();
    value.standard = row.standard;
    value.cold->inputs[1].unit = row.unit;
    document.Open(value, "/tmp/a.zarvik.json");
    EXPECT_EQ(document.ShownUnitIndex(1), row.index) << row.unit;
  }
  EXPECT_EQ(ipDefault, 2);  // °F
}

}  // namespace
}  // namespace zarvik
