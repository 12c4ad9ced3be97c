// The climate years of a portfolio run: each weather source read and checked once and its hours
// sorted once per schedule, whatever the number of threads, shared by them read-only, within a
// bound on the bytes kept. Internal to the batch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ClimateYear.h"

namespace zarvik::batch {

// What a run keeps of weather sources unless told otherwise: room for about a thousand hourly
// years with the sorted hours of one schedule each (about 420 kB a source).
inline constexpr std::size_t kDefaultWeatherMemory = std::size_t{512} << 20;

class ClimateCache {
 public:
  // `maxBytes`: what the cache keeps at most, besides what the callers still hold.
  explicit ClimateCache(std::size_t maxBytes);

  // The sorted hours of the inputs' source and schedule, or nullptr with a Polish `error`. Safe
  // to call from several threads at once: a source being read by one thread is waited for by the
  // others, never read twice at the same time.
  std::shared_ptr<const SortedClimateHours> Hours(const ClimateInputs& inputs, std::string& error);

  // The sources that the rows about to be calculated name (SourceKey of each): when the bound is
  // reached, sources that none of them needs go first, the least recently used first.
  void Need(std::unordered_set<std::string> sources);

  // The key of a source: a station's name or a weather file's path.
  static std::string SourceKey(std::string_view station, std::string_view weatherPath);

  // The bytes kept now, and how many times a source was read (each source once while it stays).
  [[nodiscard]] std::size_t Bytes() const;
  [[nodiscard]] std::size_t SourcesRead() const;

 private:
  struct Value {
    std::shared_ptr<const WeatherYear> year;
    std::shared_ptr<const SortedClimateHours> hours;
    std::string error;
  };
  struct Entry {
    std::shared_future<Value> value;
    std::string source;  // the source key, for Need
    std::size_t bytes = 0;
    std::uint64_t lastUse = 0;
    bool ready = false;
  };
  template <typename Load>
  Value Get(const std::string& key, const std::string& source, std::size_t (*bytesOf)(const Value&),
            Load load);
  void EvictLocked();

  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_set<std::string> needed_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::uint64_t clock_ = 0;
  std::size_t sourcesRead_ = 0;
};

}  // namespace zarvik::batch
