// The weather sources of a portfolio run, read once and shared by its threads within a bound.
#include "BatchClimate.h"

#include <limits>
#include <utility>

namespace zarvik::batch {
namespace {

// What an entry costs besides its numbers: the map's node, the key, the control blocks.
constexpr std::size_t kEntryOverhead = 512;

}  // namespace

ClimateCache::ClimateCache(std::size_t maxBytes) : maxBytes_(maxBytes) {}

std::string ClimateCache::SourceKey(std::string_view station, std::string_view weatherPath) {
  std::string key(station);
  key.push_back('\n');  // in neither a station's name nor a table's cell that names a file
  key.append(weatherPath);
  return key;
}

template <typename Load>
ClimateCache::Value ClimateCache::Get(const std::string& key, const std::string& source,
                                      std::size_t (*bytesOf)(const Value&), Load load) {
  std::promise<Value> promise;
  std::unique_lock lock(mutex_);
  auto [entry, inserted] = entries_.try_emplace(key);
  entry->second.lastUse = ++clock_;
  if (!inserted) {
    const std::shared_future<Value> future = entry->second.value;
    lock.unlock();
    return future.get();
  }
  entry->second.source = source;
  entry->second.value = promise.get_future().share();
  lock.unlock();
  Value value;
  try {
    value = load();
  } catch (const std::bad_alloc&) {
    value.error = "za mało pamięci, by wczytać dane pogodowe";
  }
  promise.set_value(value);
  lock.lock();
  if (const auto loaded = entries_.find(key); loaded != entries_.end()) {
    loaded->second.ready = true;
    loaded->second.bytes = bytesOf(value) + key.size() + kEntryOverhead;
    bytes_ += loaded->second.bytes;
    EvictLocked();
  }
  return value;
}

void ClimateCache::EvictLocked() {
  while (bytes_ > maxBytes_) {
    // The least recently used of the sources no pending row needs, else of all.
    auto victim = entries_.end();
    bool victimNeeded = true;
    std::uint64_t victimUse = std::numeric_limits<std::uint64_t>::max();
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
      if (!entry->second.ready) continue;
      const bool needed = needed_.contains(entry->second.source);
      if ((victimNeeded && !needed) ||
          (needed == victimNeeded && entry->second.lastUse < victimUse)) {
        victim = entry;
        victimNeeded = needed;
        victimUse = entry->second.lastUse;
      }
    }
    if (victim == entries_.end()) return;
    bytes_ -= victim->second.bytes;
    entries_.erase(victim);  // a thread that holds its numbers keeps them until it is done
  }
}

std::shared_ptr<const SortedClimateHours> ClimateCache::Hours(const ClimateInputs& inputs,
                                                              std::string& error) {
  const std::string source = SourceKey(inputs.station, inputs.weatherPath);
  const Schedule& s = inputs.schedule;
  std::string key = source;
  key += '\n';
  key += std::to_string(s.fromHour) + '-' + std::to_string(s.toHour) + '/' +
         std::to_string(static_cast<int>(s.days));
  const bool station = !inputs.station.empty();
  const auto yearBytes = [](const Value& value) -> std::size_t {
    if (!value.year) return value.error.size();
    return value.year->hours.capacity() * sizeof(WeatherHour) + value.year->weekdays.capacity() +
           value.year->sourceLabel.capacity();
  };
  const auto stationBytes = [](const Value& value) -> std::size_t {
    return value.error.size();  // a station's year is kept by the program anyway
  };
  const auto hoursBytes = [](const Value& value) -> std::size_t {
    if (!value.hours) return value.error.size();
    // Each operating hour's temperature, prefix sum and humidity ratio, and the months' vectors.
    return static_cast<std::size_t>(value.hours->OperatingHours()) * 3 * sizeof(double) +
           std::size_t{12} * 4 * sizeof(std::vector<double>);
  };
  const Value value = Get(key, source, hoursBytes, [&] {
    const Value year = Get(source, source, station ? +stationBytes : +yearBytes, [&] {
      WeatherSource loaded = LoadWeatherSource(inputs);
      {
        const std::lock_guard lock(mutex_);
        ++sourcesRead_;
      }
      return Value{std::move(loaded.year), nullptr, std::move(loaded.error)};
    });
    if (!year.year) return Value{nullptr, nullptr, year.error};
    return Value{nullptr, std::make_shared<const SortedClimateHours>(*year.year, s), {}};
  });
  if (!value.hours) error = value.error;
  return value.hours;
}

void ClimateCache::Need(std::unordered_set<std::string> sources) {
  const std::lock_guard lock(mutex_);
  needed_ = std::move(sources);
}

std::size_t ClimateCache::Bytes() const {
  const std::lock_guard lock(mutex_);
  return bytes_;
}

std::size_t ClimateCache::SourcesRead() const {
  const std::lock_guard lock(mutex_);
  return sourcesRead_;
}

}  // namespace zarvik::batch
