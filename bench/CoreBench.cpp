// Benchmarks of the per-keystroke core work: number texts and one calculation.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "Calculation.h"
#include "NumberText.h"

namespace zarvik {
namespace {

void BM_FormatFixedResult(benchmark::State& state) {
  double value = 646938.6;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatFixed(value, kResultPrecision, 3, kScreenNumbers));
    value += 0.001;
  }
}
BENCHMARK(BM_FormatFixedResult);

void BM_ParseNumber(benchmark::State& state) {
  const std::array<std::string, 4> texts{"16500,00", "-10,0", "1,23456789E10", "0,033"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseNumber(texts[i++ & 3], kScreenNumbers));
  }
}
BENCHMARK(BM_ParseNumber);

// Slots holding the start values of cold recovery.
SlotArray ColdRecoverySlots() {
  SlotArray slots = CreateSlots();
  constexpr std::array<double, 15> inputs{0,    24,   46, 16500, 1.2,   93,  38, 76,
                                          7000, 8760, 15, 22,    0.033, 0.1, 250};
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    slots[static_cast<std::size_t>(n)]->BaseValue = inputs[static_cast<std::size_t>(n)];
  }
  return slots;
}

void BM_CalculateColdRecovery(benchmark::State& state) {
  SlotArray slots = ColdRecoverySlots();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Calculate(slots, true));
  }
}
BENCHMARK(BM_CalculateColdRecovery);

// Calculation plus the nine result texts: what one keystroke costs without the widgets.
void BM_CalculateAndFormatResults(benchmark::State& state) {
  SlotArray slots = ColdRecoverySlots();
  for (auto _ : state) {
    Calculate(slots, true);
    for (int n = kFirstResultSlot; n <= kLastSlot; ++n) {
      benchmark::DoNotOptimize(ResultText(*slots[static_cast<std::size_t>(n)], 3, kScreenNumbers));
    }
  }
}
BENCHMARK(BM_CalculateAndFormatResults);

}  // namespace
}  // namespace zarvik
