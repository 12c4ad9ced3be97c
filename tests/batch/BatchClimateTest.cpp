// Portfolio rows screened against their sites' climate years.
#include <gtest/gtest.h>

#include <string>

#include "BatchTestSupport.h"
#include "ClimateYear.h"
#include "Stations.h"

namespace zarvik::batch {
namespace {

using testing::ReadOutput;
using testing::RunOn;
using testing::ScratchFolder;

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
  return outcome.annual.figures ? outcome.annual.figures->savingPerYear : 0.0;
}

TEST(PortfolioClimate, RowsFollowTheirStationsYearAndSchedule) {
  const ScratchFolder folder;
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
      csv += std::string(stamp) + ";0;80\n";
    }
  }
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

}  // namespace
}  // namespace zarvik::batch
