// Benchmarks of the climate year: one unit's year hour by hour and from the sorted hours, the
// dialog's keystroke (the year and its sensitivity table), and a portfolio of 1 000 000 units
// screened against the built-in stations on one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "ClimateYear.h"
#include "Stations.h"

namespace zarvik {
namespace {

// The start values of both seasons, base units.
constexpr SeasonInputs kCold{0,    24,   46, 16500, 1.2,   93,  38, 76,
                             7000, 8760, 15, 22,    0.033, 0.1, 250};
constexpr SeasonInputs kHeat{0,    26,   -10, 16500, 1.2,   93,  38, 76,
                             7000, 8760, 15,  22,    0.033, 0.1, 250};

ClimateInputs Inputs(const Station& station) {
  ClimateInputs climate;
  climate.method = YearMethod::Climate;
  climate.station = station.name;
  return climate;
}

void BM_ClimateYearHourly(benchmark::State& state) {
  const Station& station = *FindStation("Warszawa");
  const WeatherYear& year = StationYear(station);
  const ClimateInputs climate = Inputs(station);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ComputeClimateYear(year, kCold, kHeat, AnnualInputs{}, climate, kScreenNumbers));
  }
}
BENCHMARK(BM_ClimateYearHourly)->Unit(benchmark::kMicrosecond);

long sortedYears = 0;  // what bench/count_instructions.py divides the collected count by

// One unit's year from the sorted hours, with its warning: bench/count_instructions.py counts the
// instructions inside this function.
[[gnu::noinline]] ClimateOutcome SortedYear(const SortedClimateHours& hours,
                                            const SeasonInputs& heat,
                                            const ClimateInputs& climate) {
  ++sortedYears;
  return hours.Compute(kCold, heat, AnnualInputs{}, climate, kFileNumbers);
}

void BM_ClimateYearSorted(benchmark::State& state) {
  const Station& station = *FindStation("Warszawa");
  const ClimateInputs climate = Inputs(station);
  const SortedClimateHours hours(StationYear(station), climate.schedule);
  // Both seasons and an efficiency above 100 %: the warning is written, as a portfolio row's is.
  SeasonInputs heat = kHeat;
  heat[7] = 120.5;
  for (auto _ : state) benchmark::DoNotOptimize(SortedYear(hours, heat, climate));
}
BENCHMARK(BM_ClimateYearSorted)->Unit(benchmark::kMicrosecond);

// What one keystroke in the dialog recomputes: the year hour by hour (months, duration curve)
// and the sensitivity table.
void BM_ClimateKeystrokeWithSensitivity(benchmark::State& state) {
  const Station& station = *FindStation("Warszawa");
  const WeatherYear& year = StationYear(station);
  const ClimateInputs climate = Inputs(station);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ComputeClimateYear(year, kCold, kHeat, AnnualInputs{}, climate, kScreenNumbers));
    benchmark::DoNotOptimize(
        ComputeClimateSensitivity(year, kCold, kHeat, AnnualInputs{}, climate));
  }
}
BENCHMARK(BM_ClimateKeystrokeWithSensitivity)->Unit(benchmark::kMillisecond);

// 1 000 000 one-season units, each against the station of its index, on one core: the stations'
// hours are sorted once (inside the measured time), every unit a different flow and efficiency.
void BM_PortfolioOfAMillionUnits(benchmark::State& state) {
  constexpr int kUnits = 1000000;
  for (auto _ : state) {
    std::vector<SortedClimateHours> hours;
    std::vector<ClimateInputs> inputs;
    for (const Station& station : BuiltInStations()) {
      inputs.push_back(Inputs(station));
      hours.emplace_back(StationYear(station), inputs.back().schedule);
    }
    double total = 0.0;
    for (int unit = 0; unit < kUnits; ++unit) {
      const std::size_t s = static_cast<std::size_t>(unit) % hours.size();
      SeasonInputs season = unit % 2 == 0 ? kHeat : kCold;
      season[3] = 2000.0 + unit % 5000;
      season[7] = 50.0 + unit % 40;
      AnnualInputs annual;
      annual.investment = 50000;
      annual.coldSeason = unit % 2 != 0;
      annual.heatSeason = unit % 2 == 0;
      const ClimateOutcome outcome =
          hours[s].Compute(season, season, annual, inputs[s], kScreenNumbers);
      if (outcome.annual.figures) total += outcome.annual.figures->npv;
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["units"] = kUnits;
}
BENCHMARK(BM_PortfolioOfAMillionUnits)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(5);

}  // namespace
}  // namespace zarvik

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (zarvik::sortedYears > 0) std::fprintf(stderr, "sorted years: %ld\n", zarvik::sortedYears);
  return 0;
}
