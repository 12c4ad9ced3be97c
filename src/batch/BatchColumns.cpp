// Header parsing of portfolio tables and the names of the output columns.
#include "BatchColumns.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "BatchText.h"
#include "Calculation.h"
#include "CaseWorksheet.h"
#include "UnitStandards.h"

namespace zarvik::batch {
namespace {

// Compares byte by byte, so "Mode" equals "mode". The casts matter: std::tolower is undefined for
// a negative char, which a byte of a UTF-8 letter can be.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A header cell split into its key and its unit: "V [m^3/s]" -> "V", "m^3/s", hasUnit.
struct HeaderCell {
  // Both views point into the text that was split, which must outlive them.
  std::string_view key;
  std::string_view unit;
  // Set as soon as there is a '[', even when the rest is malformed.
  bool hasUnit = false;
  bool wellFormed = true;
};

// Takes the first '[' and the last ']'. "V" gives the key alone; "V [m^3/s" and "V [m^3/s] x" are
// malformed but still give the key "V", so the column is recognised and the message can be about
// its unit.
HeaderCell SplitHeaderCell(std::string_view text) {
  HeaderCell cell;
  text = Trimmed(text);
  const std::size_t open = text.find('[');
  if (open == std::string_view::npos) {
    cell.key = text;
    return cell;
  }
  cell.key = Trimmed(text.substr(0, open));
  cell.hasUnit = true;
  const std::size_t close = text.rfind(']');
  if (close == std::string_view::npos || close < open || !Trimmed(text.substr(close + 1)).empty()) {
    cell.wellFormed = false;
    return cell;
  }
  cell.unit = Trimmed(text.substr(open + 1, close - open - 1));
  return cell;
}

// Returns 0 when no input slot has the key; ParseHeader relies on 0 never being an input slot.
int InputSlotOfKey(std::string_view key) {
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    if (SameLetters(key, Slot(n).key)) return n;
  }
  return 0;
}

// A slot has several masks, with one character per unit index; a '1' in any of them is enough. An
// index past the end of a mask counts as not offered there.
bool Offered(int slot, int unitIndex) {
  const auto& masks = UnitMasks.at(static_cast<std::size_t>(slot));
  const auto index = static_cast<std::size_t>(unitIndex);
  return std::any_of(masks.begin(), masks.end(), [index](std::string_view mask) {
    return index < mask.size() && mask[index] == '1';
  });
}

}  // namespace

// The table is built once, on the first call. The order of the two loops matters: an input read by
// both modes is set by the first and cleared by the second, which leaves true just for those heat
// recovery does not read.
bool ColdRecoveryOnly(int slot) {
  static const std::array<bool, kLastInputSlot + 1> kOnly = [] {
    std::array<bool, kLastInputSlot + 1> only{};
    for (const int n : InputsOfMode(true)) only.at(static_cast<std::size_t>(n)) = true;
    for (const int n : InputsOfMode(false)) only.at(static_cast<std::size_t>(n)) = false;
    return only;
  }();
  // The range is checked first, so another slot number gives false instead of an exception from
  // at().
  return slot >= kFirstInputSlot && slot <= kLastInputSlot &&
         kOnly.at(static_cast<std::size_t>(slot));
}

// Tries the units in index order and returns the first match. The comparison is exact, letter case
// included.
int FindUnit(int slot, std::string_view unitName) {
  auto quantity = Slot(slot).create();
  for (int k = 0; k < quantity->UnitCount(); ++k) {
    // UnitName() names the unit that UnitIndex selects, so the index is set before the name is
    // read.
    quantity->UnitIndex = k;
    if (!Offered(slot, k)) continue;
    // The drop-down's name ("m^3/h", "PLN"), and as the report writes it ("m³/h", "PLN/kWh").
    const std::string name(quantity->UnitName());
    const std::string perQuantity = QuantityUnitName(slot, name);
    for (const std::string& spelling :
         {name, TypesetUnit(name), perQuantity, TypesetUnit(perQuantity)}) {
      if (spelling == unitName) return k;
    }
  }
  return -1;
}

// Uses the same filter as FindUnit, so a message lists no unit that FindUnit would skip as not
// offered.
std::string OfferedUnits(int slot) {
  auto quantity = Slot(slot).create();
  std::string names;
  for (int k = 0; k < quantity->UnitCount(); ++k) {
    if (!Offered(slot, k)) continue;
    quantity->UnitIndex = k;
    if (!names.empty()) names += ", ";
    names += quantity->UnitName();
  }
  return names;
}

// A `name` column alone does not count. Element 0 of slotColumn is skipped because it belongs to
// no slot.
bool InputColumns::NamesAnyColumn() const {
  return mode != kNoColumn || HasAnnual() ||
         std::any_of(slotColumn.begin() + 1, slotColumn.end(),
                     [](int column) { return column != kNoColumn; });
}

// Goes through all the cells before returning, so that every problem is collected instead of only
// the first. A problem stops the handling of its own cell, not of the header.
InputColumns ParseHeader(const std::vector<std::string>& cells) {
  InputColumns columns;
  // slotColumn starts as zeros, which would mean that every slot is read from the first cell.
  columns.slotColumn.fill(kNoColumn);
  columns.headerCells = cells;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int column = static_cast<int>(i);
    const HeaderCell cell = SplitHeaderCell(cells[i]);
    const std::string label = "kolumna " + Quoted(cells[i]);
    // Points at the field that is to receive this cell's index; the checks after the chain then
    // serve every kind of column alike.
    int* target = nullptr;
    std::string_view what;
    int slot = 0;
    if (SameLetters(cell.key, "name")) {
      target = &columns.name;
      what = "name";
    } else if (SameLetters(cell.key, "mode")) {
      target = &columns.mode;
      what = "mode";
    } else if (const auto annual = std::find_if(
                   kAnnualInputKeys.begin(), kAnnualInputKeys.end(),
                   [&cell](std::string_view key) { return SameLetters(cell.key, key); });
               annual != kAnnualInputKeys.end()) {
      target = &columns.annualColumn[static_cast<std::size_t>(annual - kAnnualInputKeys.begin())];
      what = *annual;
    } else if (const auto climate = std::find_if(
                   kClimateInputKeys.begin(), kClimateInputKeys.end(),
                   [&cell](std::string_view key) { return SameLetters(cell.key, key); });
               climate != kClimateInputKeys.end()) {
      target =
          &columns.climateColumn[static_cast<std::size_t>(climate - kClimateInputKeys.begin())];
      what = *climate;
    } else if ((slot = InputSlotOfKey(cell.key)) != 0) {
      target = &columns.slotColumn[static_cast<std::size_t>(slot)];
      what = Slot(slot).key;
    } else {
      continue;  // results, message and the user's own columns
    }
    // The first of two equal columns stays in use, and the second is reported. "V" and "v [m^3/s]"
    // are equal here, since only the key counts.
    if (*target != kNoColumn) {
      columns.problems.push_back(label + ": kolumna " + Quoted(what) + " występuje drugi raz");
      continue;
    }
    *target = column;
    // Only slots have a choice of unit. For other columns the brackets are ignored, which lets the
    // output's "investment [PLN]" be read back as "investment".
    if (slot == 0) continue;
    if (!cell.wellFormed) {
      columns.problems.push_back(label + ": jednostka powinna stać w nawiasach kwadratowych, np. " +
                                 Quoted(OutputColumnName(slot)));
      continue;
    }
    // unitIndex stays 0, the base unit.
    if (!cell.hasUnit) continue;
    const int unit = FindUnit(slot, cell.unit);
    if (unit < 0) {
      columns.problems.push_back(label + ": nieznana jednostka " + Quoted(cell.unit) +
                                 " (dozwolone: " + OfferedUnits(slot) + ")");
      continue;
    }
    columns.unitIndex[static_cast<std::size_t>(slot)] = unit;
  }
  if (columns.mode == kNoColumn) columns.missing.push_back(Quoted("mode"));
  // Looks at slotColumn rather than at the problems, so a column with a bad unit is reported once,
  // not also as missing.
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    if (n == kE1Slot) continue;  // e1 may be left out: it then follows e2 as in the window
    if (columns.slotColumn[static_cast<std::size_t>(n)] != kNoColumn) continue;
    // Only cold recovery reads these: a row of that mode without them fails on its own.
    (ColdRecoveryOnly(n) ? columns.missingForCold : columns.missing).push_back(Quoted(Slot(n).key));
  }
  return columns;
}

// A newly created quantity still has its base unit selected, so the name states the unit that
// ParseHeader would assume without brackets.
std::string OutputColumnName(int slot) {
  std::string name(Slot(slot).key);
  name += " [";
  name += Slot(slot).create()->UnitName();
  name += ']';
  return name;
}

// The order is fixed: `message` follows all the figures and climate inputs, and `warning` comes
// after it, so `message` is the last column only without the whole-year ones.
std::vector<std::string> OutputColumnNames(bool annual, bool climate) {
  std::vector<std::string> names{"name", "mode"};
  for (int n = kFirstInputSlot; n <= kLastSlot; ++n) names.push_back(OutputColumnName(n));
  if (annual) names.insert(names.end(), kAnnualColumnNames.begin(), kAnnualColumnNames.end());
  // The climate inputs as read, so that the output read back computes the same climate years.
  if (climate) names.insert(names.end(), kClimateInputKeys.begin(), kClimateInputKeys.end());
  names.emplace_back("message");
  // What makes the inputs implausible for a whole year, beside the figures still computed.
  if (annual) names.emplace_back("warning");
  return names;
}

}  // namespace zarvik::batch
