#include "ClimateYear.h"
namespace zarvik {
struct SortedClimateHours::Data {};
SortedClimateHours::SortedClimateHours(const WeatherYear&, const Schedule&)
    : data_(std::make_unique<Data>()) {}
SortedClimateHours::~SortedClimateHours() = default;
SortedClimateHours::SortedClimateHours(SortedClimateHours&&) noexcept = default;
SortedClimateHours& SortedClimateHours::operator=(SortedClimateHours&&) noexcept = default;
ClimateOutcome SortedClimateHours::Compute(const SeasonInputs&, const SeasonInputs&,
                                           const AnnualInputs&, const ClimateInputs&) const {
  return {};
}
int SortedClimateHours::OperatingHours() const { return 0; }
}  // namespace zarvik
