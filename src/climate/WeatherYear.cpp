#include "WeatherYear.h"
namespace zarvik {
int MonthOfHour(int) { return 0; }
WeatherRead ParseEpw(std::string_view, const std::string&) { return {}; }
WeatherRead ParseHourlyCsv(std::string_view, const std::string&) { return {}; }
WeatherRead ReadWeatherFile(const std::filesystem::path&) { return {}; }
std::optional<std::string> WeatherFileChecksum(const std::filesystem::path&) { return {}; }
std::string ChecksumOfBytes(std::string_view) { return {}; }
}  // namespace zarvik
