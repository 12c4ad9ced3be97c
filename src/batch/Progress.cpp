// Progress line texts and their pacing.
#include "Progress.h"

#include <algorithm>
#include <cmath>

namespace zarvik::batch {
namespace {

// Builds the text of one progress line from a snapshot of the run and decides when a line may be
// drawn. The text depends on the state passed in alone, while the pacer remembers its last
// positive answer, so a caller that gets one is expected to draw.
constexpr int kBarWidth = 20;

// Digits in groups of three separated by spaces, as Polish texts write large numbers.
std::string Grouped(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A space goes in where a multiple of three digits remains: 1234567 has six left at index 1
    // and three at index 4, giving "1 234 567".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(' ');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

}  // namespace

std::string ProgressLine(const ProgressState& state) {
  std::string line;
  const double rate = state.seconds > 0 ? static_cast<double>(state.rows) / state.seconds : 0.0;
  if (state.bytesTotal > 0) {
    const double fraction = std::clamp(
        static_cast<double>(state.bytesDone) / static_cast<double>(state.bytesTotal), 0.0, 1.0);
    const int filled = static_cast<int>(fraction * kBarWidth);
    line += '[';
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kBarWidth - filled), '.');
    line += "] ";
    const std::string percent = std::to_string(static_cast<int>(fraction * 100));
    // "5", "50" and "100" get three, two and one spaces, so the percent sign stays in the same
    // column.
    line.append(4 - std::min<std::size_t>(percent.size(), 3), ' ');
    line += percent + "%  ";
    line += Grouped(static_cast<std::uint64_t>(rate)) + " wierszy/s";
    if (fraction > 0) {
      // Assumes the average pace so far: 25% after 10 s leaves 30 s.
      const double left = state.seconds * (1 - fraction) / fraction;
      line += ", pozostało ok. " + std::to_string(static_cast<long>(std::ceil(left))) + " s";
    }
  } else {
    line += Grouped(state.rows) + " wierszy, " + Grouped(static_cast<std::uint64_t>(rate)) +
            " wierszy/s";
  }
  return line;
}

double ProgressPacer::Due(Clock::time_point now) {
  using std::chrono::duration;
  const double since = duration<double>(now - start_).count();
  if (since < 1.0) return -1.0;
  if (drawn_ && duration<double>(now - last_).count() < 0.2) return -1.0;
  drawn_ = true;
  last_ = now;
  return since;
}

}  // namespace zarvik::batch
