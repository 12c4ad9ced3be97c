#include "Stations.h"
namespace zarvik {
const std::vector<Station>& BuiltInStations() {
  static const std::vector<Station> s;
  return s;
}
const Station* FindStation(std::string_view) { return nullptr; }
const WeatherYear& StationYear(const Station&) {
  static const WeatherYear y;
  return y;
}
WeatherYear MakeSyntheticYear(const Station&) { return {}; }
std::string_view ZoneName(int) { return {}; }
}  // namespace zarvik
