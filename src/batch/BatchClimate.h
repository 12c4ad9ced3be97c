// The climate years a portfolio calculator has met: each weather source read once and its hours
// sorted once per schedule, so a row's year is a few binary searches. Internal to the batch.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "ClimateYear.h"

namespace zarvik::batch {

class ClimateCache {
 public:
  // The sorted hours of the source and schedule, or nullptr with a Polish `error`.
  const SortedClimateHours* Hours(const ClimateInputs& inputs, std::string& error);

 private:
  struct Source {
    std::shared_ptr<const WeatherYear> year;
    std::string error;
  };
  std::map<std::pair<std::string, std::string>, Source> sources_;  // (station, weather path)
  std::map<std::tuple<std::string, std::string, int, int, int>, SortedClimateHours> hours_;
};

}  // namespace zarvik::batch
