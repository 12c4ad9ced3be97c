// The columns of a portfolio table: which header cell feeds which slot in which unit, and the
// columns of the output.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Catalog.h"

namespace zarvik::batch {

inline constexpr int kNoColumn = -1;

// Where each input of a row is found. A problem of the header (an unknown unit, a missing or
// doubled column) makes every row of the table fail with that message.
// The number of the climate year's input columns (kClimateInputKeys).
inline constexpr std::size_t kClimateInputCount = 12;

struct InputColumns {
  int name = kNoColumn;
  int mode = kNoColumn;
  // slotColumn[n] for input slots 1..14: the cell index, or kNoColumn.
  std::array<int, kLastInputSlot + 1> slotColumn{};
  // unitIndex[n]: the unit the column's numbers are given in.
  std::array<std::int32_t, kLastInputSlot + 1> unitIndex{};
  // Whole-year columns (investment, years, rate, escalation), kNoColumn where absent.
  std::array<int, 4> annualColumn{kNoColumn, kNoColumn, kNoColumn, kNoColumn};
  // Climate-year columns (kClimateInputKeys), kNoColumn where absent.
  std::array<int, kClimateInputCount> climateColumn = [] {
    std::array<int, kClimateInputCount> columns{};
    columns.fill(kNoColumn);
    return columns;
  }();
  [[nodiscard]] bool HasClimate() const {
    for (const int column : climateColumn) {
      if (column != kNoColumn) return true;
    }
    return false;
  }
  // A climate column asks for the whole-year figures too: they follow the climate year.
  [[nodiscard]] bool HasAnnual() const {
    for (const int column : annualColumn) {
      if (column != kNoColumn) return true;
    }
    return HasClimate();
  }
  // False when the header names none of the columns a portfolio table has (not a table at all).
  [[nodiscard]] bool NamesAnyColumn() const;
  // The header cells as written, for messages.
  std::vector<std::string> headerCells;
  // Problems of the header, each a Polish message naming the column.
  std::vector<std::string> problems;
  // The columns every row needs that the header lacks, and those only a cold-recovery row needs,
  // each quoted ("„N2”").
  std::vector<std::string> missing;
  std::vector<std::string> missingForCold;
};

// Reads a header row: `name`, `mode`, and the input slots by key with an optional unit in square
// brackets ("V [m^3/s]"); keys and `name`/`mode` ignore letter case, unit names do not. Any unit
// either unit standard offers for the slot is accepted; without a unit the slot's base unit
// applies. Result columns, `message` and columns of other names are ignored, so an output table
// reads back as input. The e1 column may be left out: e1 then follows e2; so may the columns only
// cold recovery reads (`ColdRecoveryOnly`), which a cold-recovery row then misses.
InputColumns ParseHeader(const std::vector<std::string>& cells);

// The unit index of `unitName` among the units offered for input slot `slot`, or -1. A unit is
// named as the window's drop-down names it ("m^3/h", "kg/m^3", "PLN") or as the report writes it
// ("m³/h", "kg/m³", "PLN/kWh", "PLN/kW").
int FindUnit(int slot, std::string_view unitName);

// True for the inputs only cold recovery reads (IZew, INaw, E3): a table of heat-recovery rows
// may leave their columns out, and a heat-recovery row their cells empty.
bool ColdRecoveryOnly(int slot);

// The texts of every unit offered for input slot `slot`, for messages: "m^3/h, m^3/s, ...".
std::string OfferedUnits(int slot);

// "<key> [<base unit>]", the name of a slot's column in the output.
std::string OutputColumnName(int slot);

// The whole-year inputs as a table names them, their output columns and the figures after them.
inline constexpr std::array<std::string_view, 4> kAnnualInputKeys{"investment", "years", "rate",
                                                                  "escalation"};
inline constexpr std::array<std::string_view, 10> kAnnualColumnNames{"investment [PLN]",
                                                                     "years",
                                                                     "rate [%]",
                                                                     "escalation [%]",
                                                                     "saving_per_year [PLN]",
                                                                     "npv [PLN]",
                                                                     "simple_payback_years",
                                                                     "discounted_payback_years",
                                                                     "irr_percent",
                                                                     "humidification_kwh [kWh]"};

// The climate year's columns: a built-in station's name or a weather file's path (one of them per
// row; both empty: the design method), the hours "8-18" and the days "pn-pt", "pn-sb", "pn-nd",
// the heating limit (°C or "nie"), the winter indoor RH (%), the humidifier's price (PLN/kWh), the
// summer exhaust RH (%), the heat price and its unit ("kWh" or "GJ"), the moisture efficiency (%),
// the summer exhaust humidity ratio (g/kg, instead of its RH); an empty cell: the default.
inline constexpr std::array<std::string_view, kClimateInputCount> kClimateInputKeys{
    "station",
    "weather",
    "hours",
    "days",
    "heating_limit",
    "winter_indoor_rh",
    "humidifier_price",
    "summer_exhaust_rh",
    "heat_price",
    "heat_price_unit",
    "moisture_efficiency",
    "summer_exhaust_x"};

// Every output column: name, mode, the 14 inputs, the 9 results, the whole-year columns when
// asked for, the climate columns (kClimateInputKeys) when asked for, message, and the warning
// with the whole-year columns.
std::vector<std::string> OutputColumnNames(bool annual = false, bool climate = false);

}  // namespace zarvik::batch
