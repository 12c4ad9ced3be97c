// Reading and calculating one portfolio row the way the window reads and calculates typed values.
#include "BatchRow.h"

#include "BatchClimate.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "BatchText.h"
#include "CaseFile.h"
#include "NumberText.h"
#include "SafeFile.h"
#include "ShortestText.h"

namespace zarvik::batch {
namespace {

constexpr std::string_view kOverflowMessage = "Floating point overflow.";

// Lower-case ASCII with the Polish ł and ó folded to l and o.
std::string FoldedMode(std::string_view text) {
  std::string folded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast keeps bytes above 0x7F positive: std::tolower is undefined for negative values
    // other than EOF, and the test against 0x80 would pass for a negative char.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      folded.push_back(static_cast<char>(std::tolower(c)));
      continue;
    }
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("ł") || rest.starts_with("Ł")) {
      folded.push_back('l');
      // These letters take two bytes in UTF-8, so the extra step here and the one in the loop
      // header together move past the whole character.
      ++i;
    } else if (rest.starts_with("ó") || rest.starts_with("Ó")) {
      folded.push_back('o');
      ++i;
    } else {
      folded.push_back('?');
    }
  }
  return folded;
}

// Where the text stops being UTF-8 (npos when it is UTF-8 throughout).
std::size_t FirstInvalidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text.substr(i));
    // A zero length marks a bad sequence. Otherwise i jumps a whole sequence, so it stands at the
    // start of a character on every pass.
    if (length == 0) return i;
    i += length;
  }
  return std::string_view::npos;
}

bool ComputedInMode(int slot, bool cold) {
  // Heat recovery leaves TOdz, Qr and Cr alone; the window hides them.
  return cold || (slot != kTOdzSlot && slot != kQrSlot && slot != kCrSlot);
}

}  // namespace

std::optional<bool> ParseMode(std::string_view text) {
  if (text == "chlod") return true;  // the common spellings without folding
  if (text == "cieplo") return false;
  // Padding, capitals and Polish letters are handled only on this slower path: " CHŁÓD " is
  // trimmed and folded to "chlod". An empty result lets the caller quote the text it could not
  // match.
  const std::string folded = FoldedMode(Trimmed(text));
  if (folded == "chlod") return true;
  if (folded == "cieplo") return false;
  return std::nullopt;
}

// The columns are held by reference and must outlive the calculator, as must a cache passed in.
// climate_ reads ownClimate_.get(), which works because ownClimate_ is declared, and so
// initialized, before it.
RowCalculator::RowCalculator(const InputColumns& columns, ClimateCache* climate)
    : columns_(columns),
      slots_(CreateSlots()),
      ownClimate_(climate == nullptr ? std::make_unique<ClimateCache>(kDefaultWeatherMemory)
                                     : nullptr),
      climate_(climate == nullptr ? ownClimate_.get() : climate) {}

// Defined here because the header only forward-declares ClimateCache, and destroying the
// unique_ptr needs the complete type.
RowCalculator::~RowCalculator() = default;
// Moving ownClimate_ hands over the heap object without relocating it, so the copied climate_
// pointer still refers to the same cache.
RowCalculator::RowCalculator(RowCalculator&&) noexcept = default;

std::string RowSourceKey(const InputColumns& columns, const RowCells& cells) {
  std::string_view texts[2];
  for (std::size_t k = 0; k < 2; ++k) {
    const int column = columns.climateColumn[k];
    // A column the header lacks and a row too short to reach it both leave the view empty, like a
    // blank cell.
    if (column == kNoColumn || static_cast<std::size_t>(column) >= cells.Count()) continue;
    texts[k] = Trimmed(cells.Cell(static_cast<std::size_t>(column)));
  }
  if (texts[0].empty() && texts[1].empty()) return {};
  return ClimateCache::SourceKey(texts[0], texts[1]);
}

// The result object is reused from row to row, so every field is reset first. The outcome starts
// as Failed, which lets each early return leave a failed row without setting it again. Errors are
// collected instead of stopping at the first, so one message covers everything wrong with the row.
void RowCalculator::Calculate(const RowCells& cells, long rowNumber, RowResult& result) {
  result.name.clear();
  result.mode.clear();
  result.values.fill(std::nullopt);
  for (ShortText& text : result.inputTexts) text.size = 0;
  result.annual.fill(std::nullopt);
  result.outcome = RowOutcome::Failed;
  result.message.clear();
  result.warning.clear();
  for (std::size_t k = 0; k < kClimateInputKeys.size(); ++k) {
    const int column = columns_.climateColumn[k];
    std::string& text = result.climate[k];
    text.clear();
    if (column != kNoColumn && static_cast<std::size_t>(column) < cells.Count())
      text = Trimmed(cells.Cell(static_cast<std::size_t>(column)));
  }

  // "wiersz N", built only for a row that needs a message.
  const auto row = [rowNumber] { return "wiersz " + std::to_string(rowNumber); };
  std::vector<std::string> errors;
  // A problem found in the header is charged to every row, so no row of such a table is
  // calculated.
  for (const std::string& problem : columns_.problems) errors.push_back(row() + ", " + problem);
  const std::size_t count = cells.Count();
  const std::size_t expected = columns_.headerCells.size();
  // Only surplus fields are an error by themselves: an unquoted "2,5" in a comma-separated table
  // adds one field and shifts the rest. A short row is judged column by column below.
  if (count > expected) {
    errors.push_back(row() + ": " + std::to_string(count) + " pól, a nagłówek ma " +
                     std::to_string(expected) +
                     " (czy przecinek dziesiętny nie rozdziela tu pól?)");
  }
  // Indexes the header cells directly, so it may be called only with a column the header has,
  // never with kNoColumn.
  const auto cellLabel = [&row, this](int column) {
    return row() + ", kolumna " + Quoted(columns_.headerCells[static_cast<std::size_t>(column)]);
  };
  const auto present = [count](int column) {
    return column != kNoColumn && static_cast<std::size_t>(column) < count;
  };

  if (present(columns_.name)) {
    result.name = cells.Cell(static_cast<std::size_t>(columns_.name));
    // A table read as UTF-8 may hold a damaged byte: the row that holds it says so.
    if (const std::size_t at = FirstInvalidUtf8(result.name); at != std::string_view::npos) {
      constexpr std::string_view kHex = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(result.name[at]);
      std::string hex = "0x";
      // The high and low four bits each pick one digit: byte 0xB3 gives 11 and 3, hence "0xB3".
      hex += kHex[byte >> 4U];
      hex += kHex[byte & 0x0FU];
      errors.push_back(cellLabel(columns_.name) + ": bajt " + hex + " (bajt " +
                       std::to_string(at + 1) +
                       " nazwy) nie jest znakiem UTF-8, a plik jest czytany jako UTF-8: popraw "
                       "ten znak");
    }
  }
  // Three states: cold, heat, or not known. An unknown mode fails the row at the end, but the
  // remaining cells are still checked first.
  std::optional<bool> cold;
  if (present(columns_.mode)) {
    const std::string_view text = cells.Cell(static_cast<std::size_t>(columns_.mode));
    cold = ParseMode(text);
    if (cold) {
      result.mode = *cold ? "chlod" : "cieplo";
    } else {
      result.mode = text;
      errors.push_back(cellLabel(columns_.mode) + ": " + Quoted(text) +
                       " nie jest trybem (chlod albo cieplo)");
    }
  } else if (columns_.mode != kNoColumn) {
    errors.push_back(cellLabel(columns_.mode) + ": brak wartości");
  }

  // The columns the header lacks that this row needs, in one message.
  std::vector<std::string_view> missing(columns_.missing.begin(), columns_.missing.end());
  // An empty optional also compares unequal to false, so a row with an unreadable mode is told
  // about the columns cold recovery needs as well.
  if (cold != false)
    missing.insert(missing.end(), columns_.missingForCold.begin(), columns_.missingForCold.end());
  if (!missing.empty()) {
    std::string problem = row() + (missing.size() == 1 ? ", brak kolumny " : ", brak kolumn ");
    for (std::size_t i = 0; i < missing.size(); ++i) {
      if (i > 0) problem += ", ";
      problem += missing[i];
    }
    errors.push_back(std::move(problem));
  }

  // Every input of the row is stored below, or the row fails; the results are stored by the
  // calculation, as in the window, so nothing of the previous row is ever read.
  bool deriveE1 = true;
  bool overflow = false;
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    const auto index = static_cast<std::size_t>(n);
    const int column = columns_.slotColumn[index];
    auto& slot = *slots_[index];
    // The unit goes in before SetValue, so that the number is taken in the unit of its column.
    slot.UnitIndex = columns_.unitIndex[index];
    // Heat recovery does not read what only cold recovery needs: it may be missing or empty.
    const bool unused = cold == false && ColdRecoveryOnly(n);
    // The zero replaces what the previous row left in the slot. A number in the cell still
    // overwrites it, and text that is not a number still fails the row.
    if (unused) slot.SetValue(0);
    if (column == kNoColumn) continue;  // a header problem, e1 left to follow e2, or unused
    if (!present(column)) {
      if (!unused) errors.push_back(cellLabel(column) + ": brak wartości");
      continue;
    }
    const std::string_view text = Trimmed(cells.Cell(static_cast<std::size_t>(column)));
    if (text.empty()) {
      // An empty e1 cell is accepted because deriveE1 stays true and the value is then worked out
      // from e2.
      if (n != kE1Slot && !unused) errors.push_back(cellLabel(column) + ": pusta komórka");
      continue;
    }
    const std::optional<double> value = ParseNumberEitherMark(text);
    if (!value) {
      errors.push_back(cellLabel(column) + ": " + Quoted(text) + " nie jest liczbą");
      continue;
    }
    slot.SetValue(*value);
    // The check is on the base value, since a number that parses as finite can still overflow when
    // converted from its unit.
    if (!std::isfinite(slot.BaseValue)) {
      overflow = true;
      continue;
    }
    result.values[index] = slot.BaseValue;
    // The text stands for the base value only when no unit conversion took place. For example
    // "21,5" is kept as "21.5" with size 4; longer or differently written numbers leave the copy
    // empty.
    if (slot.UnitIndex == 0 && text.size() <= ShortText{}.chars.size() && IsShortestText(text)) {
      ShortText& copy = result.inputTexts[index];
      std::transform(text.begin(), text.end(), copy.chars.begin(),
                     [](char c) { return c == ',' ? '.' : c; });
      copy.size = static_cast<std::uint8_t>(text.size());
    }
    if (n == kE1Slot) deriveE1 = false;
  }
  // e1 follows an e2 read from this row; when e2 failed the row fails and e1 stays empty.
  if (deriveE1 && result.values[kE2Slot]) {
    DeriveE1(slots_);
    const double e1 = slots_[kE1Slot]->BaseValue;
    if (std::isfinite(e1)) {
      result.values[kE1Slot] = e1;
    } else {
      overflow = true;
    }
  }

  // Reading errors take precedence over overflow, which is reported only when every cell was
  // otherwise readable.
  if (!errors.empty() || !cold) {
    for (const std::string& error : errors) {
      if (!result.message.empty()) result.message += "; ";
      result.message += error;
    }
    return;
  }
  if (overflow) {
    result.message = row() + ": " + std::string(kOverflowMessage);
    return;
  }
  CalculateSlots(*cold, row(), result);
  // Rows stopped by a plausibility check or an overflow get no whole-year figures.
  if (result.outcome == RowOutcome::Results && columns_.HasAnnual()) {
    CalculateAnnual(cells, *cold, row(), result);
  }
}

void RowCalculator::CalculateSlots(bool cold, const std::string& label, RowResult& result) {
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    // Case file inputs reach the slots without the finite check that table cells pass, so it is
    // made here for both callers.
    if (!std::isfinite(slots_[static_cast<std::size_t>(n)]->BaseValue)) {
      result.message = label + ": " + std::string(kOverflowMessage);
      return;
    }
  }
  Verdict verdict = Verdict::Results;
  try {
    verdict = zarvik::Calculate(slots_, cold);
  } catch (const FloatingPointOverflow&) {
    result.message = label + ": " + std::string(kOverflowMessage);
    return;
  }
  if (verdict != Verdict::Results) {
    // The inputs already in result.values stay, so a corrected row still shows what was read,
    // while its result values remain empty.
    result.outcome = RowOutcome::Correction;
    result.message = CorrectionMessage(verdict);
    return;
  }
  result.outcome = RowOutcome::Results;
  for (int n = kFirstResultSlot; n <= kLastSlot; ++n) {
    // Slots skipped here keep the empty value set at the start of the row, so a number left over
    // from an earlier calculation is not reported.
    if (ComputedInMode(n, cold)) {
      result.values[static_cast<std::size_t>(n)] = slots_[static_cast<std::size_t>(n)]->BaseValue;
    }
  }
}

// Fills the slots from saved base values instead of text, then shares CalculateSlots with table
// rows. Name and mode are set before the season is looked up, so a case without data for its mode
// still yields an identifiable failed row.
void RowCalculator::CalculateCase(const Case& value, const std::string& title, RowResult& result) {
  result.name = value.name.empty() ? title : value.name;
  result.mode = value.coldRecovery ? "chlod" : "cieplo";
  result.values.fill(std::nullopt);
  for (ShortText& text : result.inputTexts) text.size = 0;
  result.annual.fill(std::nullopt);
  for (std::string& text : result.climate) text.clear();
  result.outcome = RowOutcome::Failed;
  result.message.clear();
  const auto& season = value.Season(value.coldRecovery);
  if (!season) {
    result.message = Quoted(title) + ": brak danych pokazanego trybu";
    return;
  }
  // Result slots are cleared along with the inputs, so nothing from an earlier calculation remains
  // in them.
  for (int n = kFirstInputSlot; n <= kLastSlot; ++n) {
    auto& slot = *slots_[static_cast<std::size_t>(n)];
    slot.UnitIndex = 0;
    slot.BaseValue = 0.0;
  }
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    const auto index = static_cast<std::size_t>(n);
    const CaseInput& input = season->inputs[index];
    // A unit that is not offered for this quantity falls back to index 0. The number is
    // unaffected, because the saved value is assigned to BaseValue directly and not converted
    // through SetValue.
    slots_[index]->UnitIndex = OfferedUnitIndex(n, value.standard, input.unit).value_or(0);
    slots_[index]->BaseValue = input.value;
    result.values[index] = input.value;
  }
  CalculateSlots(value.coldRecovery, Quoted(title), result);
}

}  // namespace zarvik::batch
