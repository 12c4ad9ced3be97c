// One keystroke in the annual dialog under the offscreen platform, with the year counted by the
// design method and by the climate year (a built-in station, 8760 hours), in a season's edit and
// in the climate tab's set point: from the key to the figures, the table and the charts' update.
// Also a keystroke and a mode switch in the main window while the dialog is open beside it.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "ClimatePanel.h"
#include "FontSupport.h"
#include "SettingsFileLocation.h"
#include "SettingsStore.h"
#include "uYearForm.h"
#include "uZarvikForm.h"

namespace zarvik {
namespace {

template <class T>
T* Child(QWidget& form, const char* name) {
  return form.findChild<T*>(QString::fromLatin1(name));
}

// Each iteration types a digit after the edit's last character or takes it back.
void TypeInYearDialog(benchmark::State& state, const char* editName) {
  TZarvikForm form;
  form.show();
  form.findChild<QAction*>(QStringLiteral("actYear"))->trigger();
  auto* year = form.findChild<TYearForm*>();
  auto* panel = year->findChild<TClimatePanel*>();
  Child<QTabWidget>(*year, "twYear")->setCurrentWidget(panel);
  if (state.range(0) == 1) Child<QRadioButton>(*year, "rbClimate")->click();
  QApplication::processEvents();
  auto* edit = Child<QLineEdit>(*year, editName);
  edit->setFocus();
  edit->end(false);
  bool typed = false;
  for (auto _ : state) {
    QTest::keyClick(edit, typed ? Qt::Key_Backspace : Qt::Key_5);
    typed = !typed;
    benchmark::DoNotOptimize(panel->Outcome().has_value());
  }
  state.SetLabel(state.range(0) == 1 ? "rok klimatyczny" : "metoda obliczeniowa");
}

void BM_YearDialogKeystrokeInSeason(benchmark::State& state) { TypeInYearDialog(state, "edZimaV"); }
BENCHMARK(BM_YearDialogKeystrokeInSeason)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_YearDialogKeystrokeInSetpoint(benchmark::State& state) {
  TypeInYearDialog(state, "edSetpoint");
}
BENCHMARK(BM_YearDialogKeystrokeInSetpoint)->Arg(1)->Unit(benchmark::kMicrosecond);

// The main window with the annual dialog open: each iteration types a digit into the window's V
// (or takes it back), or switches the window's mode, up to the dialog's figures.
void ChangeWindowBesideYearDialog(benchmark::State& state, bool switchMode) {
  TZarvikForm form;
  form.show();
  form.findChild<QAction*>(QStringLiteral("actYear"))->trigger();
  auto* year = form.findChild<TYearForm*>();
  auto* panel = year->findChild<TClimatePanel*>();
  if (state.range(0) == 1) Child<QRadioButton>(*year, "rbClimate")->click();
  QApplication::processEvents();
  auto* edit = Child<QLineEdit>(form, "edV");
  edit->end(false);
  bool typed = false;
  for (auto _ : state) {
    if (switchMode) {
      form.SwitchRecoveryMode(!form.IsColdRecovery());
    } else {
      QTest::keyClick(edit, typed ? Qt::Key_Backspace : Qt::Key_5);
      typed = !typed;
    }
    benchmark::DoNotOptimize(panel->Outcome().has_value());
  }
  state.SetLabel(state.range(0) == 1 ? "rok klimatyczny" : "metoda obliczeniowa");
}

void BM_WindowKeystrokeBesideYearDialog(benchmark::State& state) {
  ChangeWindowBesideYearDialog(state, false);
}
BENCHMARK(BM_WindowKeystrokeBesideYearDialog)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_WindowModeSwitchBesideYearDialog(benchmark::State& state) {
  ChangeWindowBesideYearDialog(state, true);
}
BENCHMARK(BM_WindowModeSwitchBesideYearDialog)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zarvik

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  zarvik::InstallWindowFonts();
  // Never read or write a settings file beside the benchmark binary.
  const auto folder = std::filesystem::temp_directory_path() / "zarvik-climate-bench-settings";
  std::filesystem::create_directories(folder);
  zarvik::SetSettingsFolderForTesting(folder);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
