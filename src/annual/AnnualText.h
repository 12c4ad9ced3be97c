// The year's figures as Polish texts: counts of years with their numeral forms and paybacks.
#pragma once

#include <string>
#include <string_view>

#include "Annual.h"
#include "NumberText.h"

namespace zarvik {

// The noun after a number of years as written: a written fraction ("1,53", "2,00") takes
// "roku"; a whole number 1 "rok", one ending in 2..4 (but not 12..14) "lata", any other "lat".
std::string_view YearsNoun(double value, int decimals);

// The number written with `decimals` in `style` and its noun: "1 rok", "3 lata", "15 lat",
// "1,53 roku".
std::string YearsText(double value, int decimals, NumberStyle style);

// A payback period as a sentence of the results: "1,53 roku", "natychmiast" for a payback at
// once, "nie zwraca się (24,3 roku > 15 lat)" for one after the lifetime, "nie zwraca się
// (S ≤ 0)" for none. `decimals` for the period itself; the numbers in `style`.
std::string PaybackText(const OptionalFigure& payback, int lifetimeYears, NumberStyle style,
                        int decimals = 2);

// One cell of the sensitivity table: the simple payback as the results say it ("natychmiast",
// "1,53 roku", "nie zwraca się", without the period after the lifetime, which the results give),
// `separator`, then the NPV with `moneyDecimals`; the cell's problem when the varied inputs give
// no figures. The numbers in `style`.
std::string SensitivityCellText(const SensitivityCell& cell, int lifetimeYears, NumberStyle style,
                                int moneyDecimals = 0, std::string_view separator = " / ");

}  // namespace zarvik
