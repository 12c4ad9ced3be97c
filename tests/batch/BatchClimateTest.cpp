// Portfolio rows screened against their sites' climate years.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BatchClimate.h"
#include "BatchTestSupport.h"
#include "ClimateYear.h"
#include "Stations.h"

namespace zarvik::batch {
namespace {

using testing::ReadOutput;
using testing::RunOn;
using testing::ScratchFolder;

// Checks that portfolio rows carrying a station or weather file are computed from that climate
// year, and that unusable ones fail alone. Each test writes a CSV table into a scratch folder,
// runs the batch on it and reads the output rows back. Expected savings come from outside the
// batch: from calling the calculation directly with the same figures, or from a formula worked out
// in the test. Failed rows are recognised by fragments of their Polish messages.
const std::string kHeader = "name,mode,TWew,TZew,V,G,IZew,INaw,Nt,X1,X2,N1,N2,E1,E2,E3";
const std::string kHeatRow = "cieplo,26,-10,16500,1.2,93,38,76,7000,8760,15,22,0.033,0.1,250";

// The row's whole-year figures as the hourly method computes them for one heat season.
AnnualFigures HourlyFigures(const std::string& station, ClimateInputs climate) {
  const SeasonInputs season{0,    26,   -10, 16500, 1.2,   93,  38, 76,
                            7000, 8760, 15,  22,    0.033, 0.1, 250};
  AnnualInputs annual;
  annual.coldSeason = false;
  climate.method = YearMethod::Climate;
  climate.station = station;
  const ClimateOutcome outcome = ComputeClimateYear(StationYear(*FindStation(station)), season,
                                                    season, annual, climate, kFileNumbers);
  EXPECT_TRUE(outcome.annual.figures) << outcome.problem;
  return outcome.annual.figures.value_or(AnnualFigures{});
}

// The row's saving as the hourly method computes it for one heat season.
double HourlySaving(const std::string& station, const Schedule& schedule) {
  // The values after the leading 0 repeat kHeatRow from TWew on, in the same order, so the two
  // must be changed together or every comparison against this helper drifts.
  const SeasonInputs season{0,    26,   -10, 16500, 1.2,   93,  38, 76,
                            7000, 8760, 15,  22,    0.033, 0.1, 250};
  AnnualInputs annual;
  annual.coldSeason = false;
  ClimateInputs climate;
  climate.method = YearMethod::Climate;
  climate.station = station;
  climate.schedule = schedule;
  const ClimateOutcome outcome = ComputeClimateYear(StationYear(*FindStation(station)), season,
                                                    season, annual, climate, kFileNumbers);
  EXPECT_TRUE(outcome.annual.figures) << outcome.problem;
  // The fallback only avoids reading empty figures; the expectation above has already failed the
  // test by then.
  return outcome.annual.figures ? outcome.annual.figures->savingPerYear : 0.0;
}

// An hourly CSV of 2023 at `t` °C and 80 % all year.
std::string ConstantYearCsv(int t) {
  std::string csv = "czas;t;RH\n";
  for (int d = 0; d < 365; ++d) {
    for (int h = 0; h < 24; ++h) {
      // 2023 is not a leap year; the timestamps follow the calendar.
      static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      int month = 0;
      int day = d;
      while (day >= kDays[month]) day -= kDays[month++];
      char stamp[64];
      std::snprintf(stamp, sizeof stamp, "2023-%02d-%02d %02d:00", month + 1, day + 1, h);
      csv += std::string(stamp) + ";" + std::to_string(t) + ";80\n";
    }
  }
  return csv;
}

TEST(PortfolioClimate, RowsFollowTheirStationsYearAndSchedule) {
  const ScratchFolder folder;
  // The first three rows must compute: a station with the default schedule, a station with a
  // schedule, and neither. The last four must fail, each for one reason: an unknown station, hours
  // that run backwards, days outside the accepted words, and hours with no station.
  const std::string table = kHeader + ",station,hours,days\n" +          //
                            "w," + kHeatRow + ",Warszawa,,\n" +          //
                            "s," + kHeatRow + ",Suwałki,8-18,pn-pt\n" +  //
                            "p," + kHeatRow + ",,,\n" +                  //
                            "x," + kHeatRow + ",Atlantyda,,\n" +         //
                            "h," + kHeatRow + ",Warszawa,18-8,\n" +      //
                            "d," + kHeatRow + ",Warszawa,,sb-nd\n" +     //
                            "n," + kHeatRow + ",,8-18,\n";
  const auto outcome = RunOn({folder.Write("t.csv", table)});
  EXPECT_EQ(outcome.exitCode, kBatchFailedRows);
  const auto rows = ReadOutput(folder, outcome.output);
  // Failed rows still appear in the output, in input order, which is what lets the checks below
  // index them.
  ASSERT_EQ(rows.size(), 7U);
  EXPECT_NEAR(std::stod(rows[0].at("saving_per_year [PLN]")), HourlySaving("Warszawa", {}), 1e-6);
  EXPECT_NEAR(std::stod(rows[1].at("saving_per_year [PLN]")),
              HourlySaving("Suwałki", {8, 18, ScheduleDays::MondayToFriday}), 1e-6);
  // Without a source the row keeps the design method: E = x1 · Qw.
  const SeasonInputs season{0,    26,   -10, 16500, 1.2,   93,  38, 76,
                            7000, 8760, 15,  22,    0.033, 0.1, 250};
  AnnualInputs design;
  design.coldSeason = false;
  EXPECT_NEAR(std::stod(rows[2].at("saving_per_year [PLN]")),
              ComputeAnnual(season, season, design, kFileNumbers).figures->savingPerYear, 1e-6);
  EXPECT_NE(rows[3].at("message").find("Nieznana stacja „Atlantyda”"), std::string::npos)
      << rows[3].at("message");
  EXPECT_NE(rows[4].at("message").find("kolumna „hours”"), std::string::npos)
      << rows[4].at("message");
  EXPECT_NE(rows[5].at("message").find("kolumna „days”"), std::string::npos)
      << rows[5].at("message");
  // A schedule without a weather source is refused rather than ignored.
  EXPECT_NE(rows[6].at("message").find("podaj stację"), std::string::npos) << rows[6].at("message");
}

TEST(PortfolioClimate, TheSeasonsInputsReachTheRowsFigures) {
  const ScratchFolder folder;
  const std::string table =
      kHeader +
      ",station,heating_limit,winter_indoor_rh,humidifier_price,summer_exhaust_rh,heat_price,"
      "heat_price_unit,moisture_efficiency\n" +
      "a," + kHeatRow + ",Warszawa,,,,,,,\n" +                       //
      "b," + kHeatRow + ",Warszawa,nie,,,,90,GJ,\n" +                //
      "c," + kHeatRow + ",Warszawa,12,40,\"0,8\",55,0.3,kWh,60\n" +  //
      "d," + kHeatRow + ",Warszawa,ciepło,,,,,,\n" +                 //
      "e," + kHeatRow + ",Warszawa,,,,,,MJ,\n" +                     //
      "f," + kHeatRow + ",Warszawa,,120,,,,,\n";
  const auto outcome = RunOn({folder.Write("t.csv", table)});
  const auto rows = ReadOutput(folder, outcome.output);
  ASSERT_EQ(rows.size(), 6U);
  ClimateInputs climate;
  EXPECT_NEAR(std::stod(rows[0].at("saving_per_year [PLN]")),
              HourlyFigures("Warszawa", climate).savingPerYear, 1e-6);
  climate.heatingLimit.reset();
  climate.heatPrice = 90.0;
  climate.heatPriceUnit = HeatPriceUnit::Gigajoule;
  EXPECT_NEAR(std::stod(rows[1].at("saving_per_year [PLN]")),
              HourlyFigures("Warszawa", climate).savingPerYear, 1e-6);
  climate = ClimateInputs{};
  climate.heatingLimit = 12.0;
  climate.winterIndoorRh = 40.0;
  climate.humidifierPrice = 0.8;
  climate.summerExhaustRh = 55.0;
  climate.heatPrice = 0.3;
  climate.moistureEfficiency = 60.0;
  const AnnualFigures c = HourlyFigures("Warszawa", climate);
  EXPECT_GT(c.humidificationKwh, 0.0);
  EXPECT_NEAR(std::stod(rows[2].at("saving_per_year [PLN]")), c.savingPerYear, 1e-6);
  EXPECT_NEAR(std::stod(rows[2].at("humidification_kwh [kWh]")), c.humidificationKwh,
              1e-9 * c.humidificationKwh);
  EXPECT_EQ(rows[0].at("humidification_kwh [kWh]"), "0");
  EXPECT_NE(rows[3].at("message").find("kolumna „heating_limit”"), std::string::npos)
      << rows[3].at("message");
  EXPECT_NE(rows[4].at("message").find("kolumna „heat_price_unit”"), std::string::npos)
      << rows[4].at("message");
  EXPECT_NE(rows[5].at("message").find("zimą"), std::string::npos) << rows[5].at("message");
}

TEST(PortfolioClimate, AWeatherFileColumnIsReadAndABrokenFileFailsItsRowsOnly) {
  const ScratchFolder folder;
  const std::string csv = ConstantYearCsv(0);
  const std::string good = folder.Write("rok.csv", csv);
  const std::string broken = folder.Write("zly.csv", csv.substr(0, 4000));
  const std::string table = kHeader + ",weather\n" + "a," + kHeatRow + "," + good + "\n" + "b," +
                            kHeatRow + "," + broken + "\n";
  const auto outcome = RunOn({folder.Write("t.csv", table)}, {}, 2);
  const auto rows = ReadOutput(folder, outcome.output);
  ASSERT_EQ(rows.size(), 2U);
  // 0 °C all year at n t 76 %, T wew 26 °C; frost begins at 26 - 26 / 0,76 °C: not reached.
  const double mc = 16500 * 1.2 / 3600 * 1.005;
  const double energy = 8760 * mc * 0.76 * 26;
  const double saving = 0.033 * energy - 0.1 * 8760 * 7;
  EXPECT_NEAR(std::stod(rows[0].at("saving_per_year [PLN]")), saving, 1e-6 * saving);
  EXPECT_NE(rows[1].at("message").find("zly.csv"), std::string::npos) << rows[1].at("message");
}

// A weather source that cannot be used fails its row as a bad cell does: the reason in message
// and on standard error, no whole-year figures, exit code 1; the other rows are computed.
TEST(PortfolioClimate, AnUnusableWeatherSourceFailsItsRowWithItsReason) {
  const ScratchFolder folder;
  const std::string fifo = (folder.Path() / "potok.csv").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = (folder.Path() / "duzy.epw").string();
  std::ofstream(large).close();
  std::filesystem::resize_file(large, std::size_t{2} << 30);  // sparse
  const std::string broken = folder.Write("zly.epw", "LOCATION,x\n");
  struct Source {
    std::string station;
    std::string weather;
    std::string reason;
  };
  const std::vector<Source> sources{
      {"", (folder.Path() / "brak.csv").string(), "nie istnieje"},
      {"", "/dev/zero", "to urządzenie"},
      {"", fifo, "potok"},
      {"", folder.Path().string(), "to folder"},
      {"", large, "większy niż 64"},
      {"", broken, "nagłówka"},
      {"Atlantyda", "", "Nieznana stacja"},
      {"Warszawa", broken, "jedno źródło pogody"},
  };
  std::string table = kHeader + ",station,weather\n" + "ok," + kHeatRow + ",Warszawa,\n";
  for (const Source& source : sources)
    table += "x," + kHeatRow + "," + source.station + "," + source.weather + "\n";
  for (const unsigned jobs : {1U, 3U}) {
    const auto outcome = RunOn({folder.Write("t.csv", table)}, {}, jobs);
    EXPECT_EQ(outcome.exitCode, kBatchFailedRows);
    const auto rows = ReadOutput(folder, outcome.output);
    ASSERT_EQ(rows.size(), sources.size() + 1);
    EXPECT_EQ(rows[0].at("message"), "");
    EXPECT_FALSE(rows[0].at("npv [PLN]").empty());
    ASSERT_EQ(outcome.errors.size(), sources.size() + 1);  // each row, then the count
    for (std::size_t i = 0; i < sources.size(); ++i) {
      const std::string& message = rows[i + 1].at("message");
      EXPECT_NE(message.find("wiersz " + std::to_string(i + 3)), std::string::npos) << message;
      EXPECT_NE(message.find(sources[i].reason), std::string::npos) << message;
      EXPECT_EQ(rows[i + 1].at("npv [PLN]"), "") << message;
      EXPECT_EQ(rows[i + 1].at("saving_per_year [PLN]"), "") << message;
      EXPECT_NE(outcome.errors[i].find(sources[i].reason), std::string::npos) << outcome.errors[i];
    }
  }
}

// The output of a climate portfolio read back as input computes the same climate years.
TEST(PortfolioClimate, TheOutputReadsBackAsTheSameInput) {
  const ScratchFolder folder;
  const std::string weather = folder.Write("rok.csv", ConstantYearCsv(-5));
  const std::string table = kHeader + ",investment,station,weather,hours,days\n" +      //
                            "s," + kHeatRow + ",20000,Suwałki,,8-18,pn-pt\n" +          //
                            "f," + kHeatRow + ",20000,," + weather + ",6-22,pn-sb\n" +  //
                            "d," + kHeatRow + ",20000,,,,\n";
  const auto first = RunOn({folder.Write("t.csv", table)});
  ASSERT_EQ(first.exitCode, kBatchOk) << first.errors.size();
  const auto again = RunOn({folder.Write("again.csv", first.output)});
  ASSERT_EQ(again.exitCode, kBatchOk) << again.errors.size();
  EXPECT_EQ(again.output, first.output);
  const auto rows = ReadOutput(folder, first.output);
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_EQ(rows[0].at("station"), "Suwałki");
  EXPECT_EQ(rows[0].at("hours"), "8-18");
  EXPECT_EQ(rows[1].at("weather"), weather);
  EXPECT_EQ(rows[1].at("days"), "pn-sb");
  EXPECT_NE(rows[0].at("npv [PLN]"), rows[2].at("npv [PLN]"));  // not the design method
}

// Every thread of a run reads each weather source once and shares it; past its bound the cache
// lets go of what no pending row needs and still gives every row its year.
TEST(PortfolioClimate, ThreadsShareEachWeatherSourceWithinTheBound) {
  const ScratchFolder folder;
  std::vector<std::string> files;
  files.reserve(4);
  for (int t = 0; t < 4; ++t)
    files.push_back(folder.Write("rok" + std::to_string(t) + ".csv", ConstantYearCsv(t - 10)));
  ClimateInputs inputs;
  inputs.method = YearMethod::Climate;
  // Many threads at once on the same sources: each is read once.
  ClimateCache shared(kDefaultWeatherMemory);
  std::vector<std::thread> threads;
  threads.reserve(8);
  std::atomic<int> failures{0};
  for (int thread = 0; thread < 8; ++thread) {
    threads.emplace_back([&, thread] {
      for (int round = 0; round < 50; ++round) {
        ClimateInputs mine = inputs;
        mine.weatherPath = files[static_cast<std::size_t>((thread + round) % 4)];
        mine.schedule.days = round % 2 == 0 ? ScheduleDays::EveryDay : ScheduleDays::MondayToFriday;
        std::string error;
        if (!shared.Hours(mine, error)) ++failures;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(shared.SourcesRead(), 4U);

  // A bound below one source: nothing stays beyond it, every call still gets its hours, and a
  // source the pending rows need is kept before one they do not.
  ClimateCache small(1);
  std::string error;
  inputs.weatherPath = files[0];
  const auto hours = small.Hours(inputs, error);
  ASSERT_TRUE(hours) << error;
  EXPECT_LE(small.Bytes(), 1U);
  ClimateCache two(700000);  // room for one source with its hours, not two
  two.Need({ClimateCache::SourceKey("", files[0])});
  inputs.weatherPath = files[0];
  ASSERT_TRUE(two.Hours(inputs, error));
  inputs.weatherPath = files[1];
  ASSERT_TRUE(two.Hours(inputs, error));
  inputs.weatherPath = files[0];
  ASSERT_TRUE(two.Hours(inputs, error));
  EXPECT_EQ(two.SourcesRead(), 2U);  // the needed one was not read again
  EXPECT_LE(two.Bytes(), 700000U);

  // A whole run over many threads with a bound that holds one source at a time: the same output
  // as a run that keeps everything.
  std::string table = kHeader + ",weather\n";
  for (int row = 0; row < 64; ++row)
    table += "r," + kHeatRow + "," + files[static_cast<std::size_t>(row * 7 % 4)] + "\n";
  const std::string input = folder.Write("t.csv", table);
  BatchOptions options;
  options.inputs = {input};
  options.jobs = 4;
  std::string everything;
  ASSERT_EQ(RunBatch(options, {}, StringSink(everything)), kBatchOk);
  options.weatherMemory = 1;
  std::string bounded;
  ASSERT_EQ(RunBatch(options, {}, StringSink(bounded)), kBatchOk);
  EXPECT_EQ(bounded, everything);
}

}  // namespace
}  // namespace zarvik::batch
