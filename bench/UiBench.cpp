// Benchmarks of the windows under the offscreen platform: one keystroke from the key to the nine
// result texts and on to the painted frame, a mode switch, a standard switch, opening and closing
// the settings dialog.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "FontSupport.h"
#include "NumberText.h"
#include "SettingsFileLocation.h"
#include "SettingsStore.h"
#include "uCfgForm.h"
#include "uZarvikForm.h"

namespace zarvik {
namespace {

template <class T>
T* Child(QWidget& form, const char* name) {
  return form.findChild<T*>(QString::fromLatin1(name));
}

// The V edit holds 16500,00; each iteration types one digit or takes it back, so every
// iteration is one keystroke with its whole cascade: read-back, e1, calculation, nine labels.
void BM_KeystrokeInV(benchmark::State& state) {
  TZarvikForm form;
  form.show();
  auto* edit = Child<QLineEdit>(form, "edV");
  auto* q = Child<QLabel>(form, "lblQ");
  edit->setFocus();
  edit->end(false);
  bool typed = false;
  for (auto _ : state) {
    QTest::keyClick(edit, typed ? Qt::Key_Backspace : Qt::Key_5);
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
// Kept out of line so that an instruction counter can collect exactly this function.
[[gnu::noinline]] void TypeKeyAndPaint(QLineEdit* edit, Qt::Key key) {
  QTest::keyClick(edit, key);
  QCoreApplication::processEvents();
}

void BM_KeystrokeInVToPaintedFrame(benchmark::State& state) {
  TZarvikForm form;
  form.show();
  auto* edit = Child<QLineEdit>(form, "edV");
  auto* q = Child<QLabel>(form, "lblQ");
  edit->setFocus();
  // Typing right after the separator of 16500,00 changes V by 0,5 m^3/h, enough to change Q and
  // the results that follow from it in their last decimal, as a real correction does.
  edit->setCursorPosition(static_cast<int>(edit->text().indexOf(QLatin1Char(',')) + 1));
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

void BM_SwitchCheckBox(benchmark::State& state, const char* box) {
  TZarvikForm form;
  form.show();
  auto* check = Child<QCheckBox>(form, box);
  for (auto _ : state) {
    QTest::mouseClick(check, Qt::LeftButton);
  }
}
BENCHMARK_CAPTURE(BM_SwitchCheckBox, ModeSwitch, "cbOdzyskChlodu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SwitchCheckBox, StandardSwitch, "cbISO")->Unit(benchmark::kMicrosecond);

void BM_OpenAndCloseSettingsDialog(benchmark::State& state) {
  for (auto _ : state) {
    TCfgForm dialog;
    dialog.show();
    QApplication::processEvents();
    dialog.reject();
  }
}
BENCHMARK(BM_OpenAndCloseSettingsDialog)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zarvik

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  zarvik::InstallWindowFonts();
  zarvik::SetDecimalSeparator(',');
  // Never read or write a settings file beside the benchmark binary.
  const auto folder = std::filesystem::temp_directory_path() / "zarvik-bench-settings";
  std::filesystem::create_directories(folder);
  zarvik::SetSettingsFolderForTesting(folder);
  zarvik::LoadSettings();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
