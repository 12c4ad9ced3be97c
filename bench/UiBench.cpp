// Benchmarks of the windows under the offscreen platform: one keystroke from the key to the nine
// result texts and on to the painted frame, a mode switch and a standard switch up to the painted
// frame, opening and closing the settings dialog, one keystroke in the moist-air dialog and one in
// the whole-year dialog up to their painted frames.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <filesystem>

// Older commits, measured with these same sources for comparison, lack the window style.
#if __has_include("EditPanelStyle.h")
#include "EditPanelStyle.h"
#define ZARVIK_HAS_WINDOW_STYLE 1
#endif
#include "FontSupport.h"
#include "MollierChart.h"
#include "SettingsFileLocation.h"
#include "SettingsStore.h"
#include "uAirForm.h"
#include "uCfgForm.h"
#include "uZarvikForm.h"

namespace zarvik {
namespace {

template <class T>
T* Child(QWidget& form, const char* name) {
  return form.findChild<T*>(QString::fromLatin1(name));
}

// Keystrokes typed by all runs of the two keystroke benchmarks; the instruction counter divides by
// it, since the benchmark library reports the iterations of the last run only.
long keystrokesTyped = 0;
long clicksMade = 0;          // the same for the clicks of the switch benchmarks
long airKeystrokesTyped = 0;  // and for the keystrokes in the moist-air dialog

// Puts the cursor of the V edit (16500,00) right after the separator: a digit typed there changes
// V by 0,5 m^3/h, enough to change Q and the results that follow from it in their last decimal,
// as a real correction does.
QLineEdit* PrepareVEdit(TZarvikForm& form) {
  auto* edit = Child<QLineEdit>(form, "edV");
  edit->setFocus();
  edit->setCursorPosition(static_cast<int>(edit->text().indexOf(QLatin1Char(',')) + 1));
  return edit;
}

// The keystroke alone. Kept out of line (as the next one) so that an instruction counter can
// collect exactly this function (bench/count_instructions.py).
[[gnu::noinline]] void TypeKey(QLineEdit* edit, Qt::Key key) {
  ++keystrokesTyped;
  QTest::keyClick(edit, key);
}

// Each iteration types one digit or takes it back, so every iteration is one keystroke with its
// whole cascade: read-back, e1, calculation, nine labels; painting is left pending.
void BM_KeystrokeInV(benchmark::State& state) {
  TZarvikForm form;
  form.show();
  QLineEdit* edit = PrepareVEdit(form);
  auto* q = Child<QLabel>(form, "lblQ");
  bool typed = false;
  for (auto _ : state) {
    TypeKey(edit, typed ? Qt::Key_Backspace : Qt::Key_5);
    typed = !typed;
    benchmark::DoNotOptimize(q->text());
  }
}
BENCHMARK(BM_KeystrokeInV)->Unit(benchmark::kMicrosecond);

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  [[nodiscard]] int Count() const { return count_; }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count_;
    return false;
  }

 private:
  int count_ = 0;
};

// One keystroke as the user waits for it: the key with its whole cascade, then the one pass of
// the event loop that repaints the edit, the changed result labels and the bands beneath them.
[[gnu::noinline]] void TypeKeyAndPaint(QLineEdit* edit, Qt::Key key) {
  ++keystrokesTyped;
  QTest::keyClick(edit, key);
  QCoreApplication::processEvents();
}

void BM_KeystrokeInVToPaintedFrame(benchmark::State& state) {
  TZarvikForm form;
  form.show();
  QLineEdit* edit = PrepareVEdit(form);
  auto* q = Child<QLabel>(form, "lblQ");
  QCoreApplication::processEvents();  // the first frame
  const PaintCounter editPaints(*edit);
  const PaintCounter labelPaints(*q);
  bool typed = false;
  for (auto _ : state) {
    TypeKeyAndPaint(edit, typed ? Qt::Key_Backspace : Qt::Key_5);
    typed = !typed;
  }
  // Every keystroke changes V and Q, so each must have reached the screen.
  if (editPaints.Count() < state.iterations() || labelPaints.Count() < state.iterations())
    state.SkipWithError("a keystroke was not painted within one pass of the event loop");
}
BENCHMARK(BM_KeystrokeInVToPaintedFrame)->Unit(benchmark::kMicrosecond);

// One click on a check box as the user waits for it: the switch with its whole cascade, then the
// pass of the event loop that paints what the switch left to repaint.
[[gnu::noinline]] void ClickAndPaint(QCheckBox* check) {
  ++clicksMade;
  QTest::mouseClick(check, Qt::LeftButton);
  QCoreApplication::processEvents();
}

void BM_SwitchCheckBox(benchmark::State& state, const char* box) {
  TZarvikForm form;
  form.show();
  auto* check = Child<QCheckBox>(form, box);
  QCoreApplication::processEvents();  // the first frame
  // There and back before counting: a window's first switches fill caches once.
  for (int warm = 0; warm < 2; ++warm) {
    QTest::mouseClick(check, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Each iteration switches there and back, so that both directions weigh the same whatever the
  // number of iterations; its time is that of two clicks.
  for (auto _ : state) {
    ClickAndPaint(check);
    ClickAndPaint(check);
  }
}
BENCHMARK_CAPTURE(BM_SwitchCheckBox, ModeSwitch, "cbOdzyskChlodu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SwitchCheckBox, StandardSwitch, "cbISO")->Unit(benchmark::kMicrosecond);

void BM_OpenAndCloseSettingsDialog(benchmark::State& state) {
  zarvik::Settings settings;  // the window gives the dialog a copy of its own
  for (auto _ : state) {
    TCfgForm dialog(settings);
    dialog.show();
    QApplication::processEvents();
    dialog.reject();
  }
}
BENCHMARK(BM_OpenAndCloseSettingsDialog)->Unit(benchmark::kMicrosecond);

// One keystroke in the outdoor temperature of the moist-air dialog as the user waits for it: both
// states, the supply air, the frost check and the chart recomputed, then the pass of the event
// loop that paints the edit, the changed labels and the chart.
[[gnu::noinline]] void TypeAirKeyAndPaint(QLineEdit* edit, Qt::Key key) {
  ++airKeystrokesTyped;
  QTest::keyClick(edit, key);
  QCoreApplication::processEvents();
}

void BM_KeystrokeInAirDialogToPaintedFrame(benchmark::State& state) {
  TZarvikForm form;
  form.show();
  auto* entry = form.findChild<QAction*>(QStringLiteral("actAir"));
  if (entry == nullptr) {
    state.SkipWithError("no moist-air entry");
    return;
  }
  entry->trigger();
  auto* dialog = form.findChild<TAirForm*>();
  // The outdoor temperature (46,00): a digit after the separator moves the outdoor state and
  // the supply air by a hundredth of a degree, within the chart's window.
  auto* edit = Child<QLineEdit>(*dialog, "edOutdoorT");
  edit->setFocus();
  edit->setCursorPosition(static_cast<int>(edit->text().indexOf(QLatin1Char(',')) + 2));
  QCoreApplication::processEvents();  // the first frame
  const PaintCounter chartPaints(dialog->Chart());
  bool typed = false;
  for (auto _ : state) {
    TypeAirKeyAndPaint(edit, typed ? Qt::Key_Backspace : Qt::Key_5);
    typed = !typed;
  }
  if (chartPaints.Count() < state.iterations())
    state.SkipWithError("a keystroke did not repaint the chart");
}
BENCHMARK(BM_KeystrokeInAirDialogToPaintedFrame)->Unit(benchmark::kMicrosecond);

// A keystroke of the whole-year dialog, counted apart from the main window's.
[[gnu::noinline]] void TypeKeyInYearAndPaint(QLineEdit* edit, Qt::Key key) {
  QTest::keyClick(edit, key);
  QCoreApplication::processEvents();
}

// One keystroke in the whole-year dialog's investment (100000 and 1000005 in turn), up to the
// painted frame: the year, its sensitivity table and its chart computed and shown again.
void BM_KeystrokeInYearDialogToPaintedFrame(benchmark::State& state) {
  TZarvikForm form;
  form.show();
  auto* entry = form.findChild<QAction*>(QStringLiteral("actYear"));
  if (entry == nullptr) {
    state.SkipWithError("no whole-year dialog");
    return;
  }
  entry->trigger();
  auto* dialog = form.findChild<QDialog*>(QStringLiteral("YearForm"));
  auto* edit = dialog != nullptr ? Child<QLineEdit>(*dialog, "edInvestment") : nullptr;
  if (edit == nullptr) {
    state.SkipWithError("no investment edit");
    return;
  }
  edit->setFocus();
  edit->setText(QStringLiteral("100000"));
  edit->end(false);
  QCoreApplication::processEvents();  // the first frame
  bool typed = false;
  for (auto _ : state) {
    TypeKeyInYearAndPaint(edit, typed ? Qt::Key_Backspace : Qt::Key_5);
    typed = !typed;
  }
}
BENCHMARK(BM_KeystrokeInYearDialogToPaintedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zarvik

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  zarvik::InstallWindowFonts();
#ifdef ZARVIK_HAS_WINDOW_STYLE
  zarvik::InstallWindowStyle();
#endif
  // Never read or write a settings file beside the benchmark binary.
  const auto folder = std::filesystem::temp_directory_path() / "zarvik-bench-settings";
  std::filesystem::create_directories(folder);
  zarvik::SetSettingsFolderForTesting(folder);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (zarvik::keystrokesTyped > 0)
    std::fprintf(stderr, "keystrokes typed: %ld\n", zarvik::keystrokesTyped);
  if (zarvik::clicksMade > 0) std::fprintf(stderr, "clicks made: %ld\n", zarvik::clicksMade);
  if (zarvik::airKeystrokesTyped > 0)
    std::fprintf(stderr, "air dialog keystrokes typed: %ld\n", zarvik::airKeystrokesTyped);
  return 0;
}
