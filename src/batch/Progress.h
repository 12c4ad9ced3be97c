// The progress line of a long portfolio run: a bar, rows per second and the time left.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace zarvik::batch {

struct ProgressState {
  std::uint64_t bytesDone = 0;
  std::uint64_t bytesTotal = 0;  // 0 when unknown (standard input, a pipe)
  std::uint64_t rows = 0;
  double seconds = 0.0;  // since the start
};

// "[##########..........]  50%  812 345 wierszy/s, pozostało ok. 2 s"; without the bar and the
// time left when the size of the input is unknown.
std::string ProgressLine(const ProgressState& state);

// Decides when to draw: nothing during the first second, then at most five times a second.
class ProgressPacer {
 public:
  using Clock = std::chrono::steady_clock;
  explicit ProgressPacer(Clock::time_point start = Clock::now()) : start_(start) {}

  // Seconds since the start when a line is due now, negative otherwise.
  double Due(Clock::time_point now = Clock::now());
  [[nodiscard]] bool Drawn() const { return drawn_; }

 private:
  Clock::time_point start_;
  Clock::time_point last_{};
  bool drawn_ = false;
};

}  // namespace zarvik::batch
