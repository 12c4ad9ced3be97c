// Polish numerals of years and the payback sentences.
#include "AnnualText.h"

#include <gtest/gtest.h>

#include <string>

#include "NumberText.h"

namespace zarvik {
namespace {

// Compares the Polish wording of year counts, payback periods and sensitivity cells with whole
// expected strings. Most tests walk a table of inputs; Beyond and Never build the paybacks that
// have no value, so the refusal sentences can be tested without computing a payback. The last test
// runs the same three text functions under two number styles.
struct YearsCase {
  double value;
  int decimals;
  std::string text;
};

TEST(YearsText, TakesTheNumeralFormOfTheNumberAsWritten) {
  // The noun follows the number as printed, not the stored double: 2 with two decimals gives "2,00
  // roku", while 1.6 with none prints as 2 and takes "lata". Among whole numbers the teens break
  // the rule of the last digit, so 112 takes "lat" but 122 takes "lata".
  const YearsCase cases[] = {
      {1, 0, "1 rok"},        {2, 0, "2 lata"},       {4, 0, "4 lata"},    {5, 0, "5 lat"},
      {0, 0, "0 lat"},        {11, 0, "11 lat"},      {12, 0, "12 lat"},   {14, 0, "14 lat"},
      {15, 0, "15 lat"},      {21, 0, "21 lat"},      {22, 0, "22 lata"},  {24, 0, "24 lata"},
      {100, 0, "100 lat"},    {101, 0, "101 lat"},    {112, 0, "112 lat"}, {122, 0, "122 lata"},
      {1.53, 2, "1,53 roku"}, {2.75, 2, "2,75 roku"}, {2, 2, "2,00 roku"}, {24.3, 1, "24,3 roku"},
      {1.6, 0, "2 lata"},  // as rounded
  };
  for (const YearsCase& c : cases) {
    EXPECT_EQ(YearsText(c.value, c.decimals, kScreenNumbers), c.text)
        << c.value << " / " << c.decimals;
  }
}

// Leaves the value empty and keeps the period aside, so that PaybackText can print the comparison:
// 24.31 years against 15 become "24,3 roku > 15 lat".
OptionalFigure Beyond(double years) {
  OptionalFigure figure{std::nullopt, std::string(kNoPayback)};
  figure.beyondLifetime = years;
  return figure;
}

OptionalFigure Never(std::string_view why) {
  OptionalFigure figure{std::nullopt, std::string(kNoPayback)};
  figure.never = why;
  return figure;
}

struct PaybackCase {
  OptionalFigure payback;
  int lifetime;
  std::string text;
};

TEST(PaybackText, SaysThePeriodOrWhyThereIsNoneWithTheNumbers) {
  // A payback of 0.0 is a value and reads "natychmiast"; an empty one with neither reason set
  // shows its own message unchanged.
  const PaybackCase cases[] = {
      {{1.53325, {}}, 15, "1,53 roku"},
      {{0.0, {}}, 15, "natychmiast"},
      {Beyond(24.31), 15, "nie zwraca się (24,3 roku > 15 lat)"},
      {Beyond(3.5), 2, "nie zwraca się (3,5 roku > 2 lata)"},
      {Beyond(1.5), 1, "nie zwraca się (1,5 roku > 1 rok)"},
      {Never(kNoNetSaving), 15, "nie zwraca się (S ≤ 0)"},
      {Never(kFlowsNeverCover), 15, "nie zwraca się (ponad 1000 lat)"},
      {{std::nullopt, "Lato: Popraw moce"}, 15, "Lato: Popraw moce"},
  };
  for (const PaybackCase& c : cases)
    EXPECT_EQ(PaybackText(c.payback, c.lifetime, kScreenNumbers), c.text);
}

TEST(SensitivityCellText, ShowsThePaybackAsTheResultsDoBesideTheNpv) {
  EXPECT_EQ(SensitivityCellText({{0.0, {}}, 12345.6}, 15, kScreenNumbers), "natychmiast / 12346");
  EXPECT_EQ(SensitivityCellText({{1.53325, {}}, 1234.5}, 15, kScreenNumbers, 2, "\n"),
            "1,53 roku\n1234,50");
  // A cell drops the bracketed reason that PaybackText would add.
  EXPECT_EQ(SensitivityCellText({Beyond(20), -99.4}, 15, kScreenNumbers), "nie zwraca się / -99");
  // Without an NPV the separator goes too, leaving the message alone.
  EXPECT_EQ(SensitivityCellText({{std::nullopt, "EER musi być liczbą większą od 0"}, std::nullopt},
                                15, kScreenNumbers),
            "EER musi być liczbą większą od 0");
}

// Every number of a year's text is written with the separator of the style given, the nested
// ones of a payback after the lifetime included.
TEST(YearTexts, WriteTheSeparatorOfTheStyleGiven) {
  struct Case {
    NumberStyle style;
    std::string years;
    std::string payback;
    std::string cell;
  };
  const Case cases[] = {
      {kScreenNumbers, "1,53 roku", "nie zwraca się (24,3 roku > 15 lat)", "1,53 roku / 1234,50"},
      {kFileNumbers, "1.53 roku", "nie zwraca się (24.3 roku > 15 lat)", "1.53 roku / 1234.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style.separator);
    EXPECT_EQ(YearsText(1.53, 2, c.style), c.years);
    EXPECT_EQ(PaybackText(Beyond(24.31), 15, c.style), c.payback);
    EXPECT_EQ(SensitivityCellText({{1.53325, {}}, 1234.5}, 15, c.style, 2), c.cell);
  }
}

}  // namespace
}  // namespace zarvik
