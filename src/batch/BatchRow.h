// One row of a portfolio: its cells read as the window reads typed values, then calculated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "BatchColumns.h"
#include "Calculation.h"

namespace zarvik {
struct Case;
class SortedClimateHours;
}  // namespace zarvik

namespace zarvik::batch {

class ClimateCache;

// The cells of one input row, as views into text that outlives the calculation.
class RowCells {
 public:
  virtual ~RowCells() = default;
  RowCells() = default;
  RowCells(const RowCells&) = default;
  RowCells& operator=(const RowCells&) = default;
  RowCells(RowCells&&) = default;
  RowCells& operator=(RowCells&&) = default;

  [[nodiscard]] virtual std::size_t Count() const = 0;
  [[nodiscard]] virtual std::string_view Cell(std::size_t index) const = 0;
};

enum class RowOutcome {
  Results,     // the nine results (heat recovery: six of them)
  Correction,  // a plausibility check failed: the correction message, no results
  Failed       // the row could not be read or its calculation overflowed
};

// A number's text of at most 24 characters; empty when not known.
struct ShortText {
  std::array<char, 24> chars{};
  std::uint8_t size = 0;
  [[nodiscard]] std::string_view View() const { return {chars.data(), size}; }
};

struct RowResult {
  std::string name;
  std::string mode;  // "chlod" or "cieplo"; the text as written when it is neither
  // values[n] in base units for n = 1..23; empty where not read or not computed.
  std::array<std::optional<double>, kLastSlot + 1> values{};
  RowOutcome outcome = RowOutcome::Failed;
  std::string message;  // correction message, or the row's errors joined by "; "
  std::string warning;  // implausible inputs of the whole-year figures (PlausibilityWarning)
  // For an input typed in its base unit as the shortest text of its value: that text with a
  // decimal point, so that writers copy it instead of converting the number again.
  std::array<ShortText, kLastInputSlot + 1> inputTexts{};
  // The whole-year columns in the order of kAnnualColumnNames, when the table has them.
  std::array<std::optional<double>, kAnnualColumnNames.size()> annual{};
  // The climate cells as read (kClimateInputKeys), so that the output reads back as the input.
  std::array<std::string, kClimateInputKeys.size()> climate{};
};

// The key of the weather source a row's cells name (ClimateCache::SourceKey); empty when the row
// names none.
std::string RowSourceKey(const InputColumns& columns, const RowCells& cells);

// Reads "chlod"/"cieplo" in any letter case, with or without the Polish letters.
std::optional<bool> ParseMode(std::string_view text);

// Turns rows into results. Holds its own quantity objects, so one calculator per thread.
class RowCalculator {
 public:
  // `climate` holds the weather sources the calculator reads, shared with other calculators of
  // the run; without it the calculator keeps its own.
  explicit RowCalculator(const InputColumns& columns, ClimateCache* climate = nullptr);
  ~RowCalculator();
  RowCalculator(const RowCalculator&) = delete;
  RowCalculator& operator=(const RowCalculator&) = delete;
  RowCalculator(RowCalculator&&) noexcept;
  RowCalculator& operator=(RowCalculator&&) = delete;

  // `rowNumber` counts records of the table, the header being row 1.
  void Calculate(const RowCells& cells, long rowNumber, RowResult& result);

  // The inputs of the shown mode of a case file (values in base units, exactly as saved).
  void CalculateCase(const Case& value, const std::string& title, RowResult& result);

 private:
  // Checks and calculates the inputs held in the slots; `label` starts a message.
  void CalculateSlots(bool cold, const std::string& label, RowResult& result);
  // The whole-year figures of a calculated row; false with errors for cells that do not convert.
  void CalculateAnnual(const RowCells& cells, bool cold, const std::string& label,
                       RowResult& result);

  const InputColumns& columns_;
  SlotArray slots_;
  // The weather sources of the run, and the calculator's own when it was given none.
  std::unique_ptr<ClimateCache> ownClimate_;
  ClimateCache* climate_;
  // The sorted hours of the last row, reused without asking the shared cache while the rows name
  // the same source and schedule.
  std::shared_ptr<const SortedClimateHours> lastHours_;
  std::string lastKey_;
};

}  // namespace zarvik::batch
