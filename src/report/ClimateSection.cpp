// The climate year in the report: computed from the case's seasons, investment and climate inputs
// with the climate core, its charts painted by the same painters as the annual dialog's.
#include "ClimateSection.h"

#include <QFont>
#include <QPainter>
#include <QUrl>
#include <cmath>
#include <functional>
#include <tuple>

#include "AnnualText.h"
#include "ClimateCharts.h"
#include "ClimateYear.h"
#include "NumberText.h"
#include "ReportText.h"
#include "ShownDecimals.h"
#include "WeatherFigures.h"

namespace zarvik {
namespace {

// Computes the climate year of a case and appends it to the report's sections as HTML tables, CSV
// rows and two charts. AppendClimateSection resolves the weather source and the inputs, checks
// them, runs the calculation and then formats the figures, mostly writing the same text to the
// table and to the CSV. The HTML is collected in a local string and added once, at the end or in
// the failure path, while rows and images go into the sections as they arise. The helpers above it
// only format and paint.
constexpr int kMoneySlot = kC3Slot;  // decimals of money figures
constexpr int kEnergySlot = kESlot;  // decimals of energy figures
const char* const kSection = "Rok klimatyczny";
// The charts' size on the page, in millimetres, and the size of their lettering.
const QSizeF kChartSize(165, 72);
constexpr double kChartFontPoints = 8.0;

// Indexed from 0 for January, in step with the monthly figures of the year and of the weather.
const std::array<const char*, 12> kMonthNames{"styczeń",  "luty",        "marzec",   "kwiecień",
                                              "maj",      "czerwiec",    "lipiec",   "sierpień",
                                              "wrzesień", "październik", "listopad", "grudzień"};

// Where no rate exists the reason takes the place of the number, so the cell is not left empty.
std::string Rate(const OptionalFigure& figure) {
  return figure.value ? Fixed(*figure.value, 2) + " %" : figure.reason;
}

// A chart painted on white without an alpha channel (PDF/A-1 allows no transparency).
QImage ChartImage(double dotsPerMillimetre,
                  const std::function<void(QPainter&, const QRectF&)>& paint) {
  // At the report's 200 dots per inch, about 7.874 per millimetre, 165 by 72 mm give an image of
  // 1299 by 567 pixels.
  QImage image(static_cast<int>(std::lround(kChartSize.width() * dotsPerMillimetre)),
               static_cast<int>(std::lround(kChartSize.height() * dotsPerMillimetre)),
               QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so the background has to be filled before painting.
  image.fill(Qt::white);
  QPainter painter(&image);
  // The size is set in pixels below, since a point size would follow the image's own resolution
  // instead of dotsPerMillimetre. 8 points at 7.874 dots per millimetre give 22 pixels; the floor
  // of 6 keeps letters legible at low densities.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  // 1 pt = 0.3528 mm
  font.setPixelSize(std::max(6, static_cast<int>(kChartFontPoints * 0.3528 * dotsPerMillimetre)));
  painter.setFont(font);
  paint(painter, QRectF(image.rect()));
  // Ended here so that the image is returned with no painter active on it.
  painter.end();
  return image;
}

// An image in the document at its size on the page: the size attributes are pixels of 96 per
// inch, which the document scales to the device it is laid out for.
QString ImageTag(const QUrl& url) {
  // About 3.78 pixels per millimetre, whatever the density of the image itself: 165 by 72 mm
  // become 623 by 272. Rounding down keeps the chart from exceeding its size, which fits the 170
  // mm between the page margins.
  constexpr double kPixelsPerMillimetre = 96.0 / 25.4;
  return QStringLiteral("<p align=\"center\"><img src=\"%1\" width=\"%2\" height=\"%3\"/></p>")
      .arg(url.toString())
      .arg(std::floor(kChartSize.width() * kPixelsPerMillimetre))
      .arg(std::floor(kChartSize.height() * kPixelsPerMillimetre));
}

// Leaves the table open: the caller appends the rows and the closing tag. The first column is
// aligned left and the others right, the same as in TableRow, so that headers stand over their
// cells.
QString TableStart(const QStringList& headers) {
  QString html =
      QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"1\"><tr>");
  for (qsizetype i = 0; i < headers.size(); ++i) {
    html += QStringLiteral("<th align=\"%1\">%2</th>")
                .arg(i == 0 ? QStringLiteral("left") : QStringLiteral("right"),
                     headers[i].toHtmlEscaped());
  }
  return html + QStringLiteral("</tr>");
}

// Takes plain texts and escapes them here, so a caller must not pass HTML. The number of cells is
// not compared with the headers; the two have to be kept in step by hand.
QString TableRow(const std::vector<std::string>& cells) {
  QString html = QStringLiteral("<tr>");
  for (std::size_t i = 0; i < cells.size(); ++i) {
    html += QStringLiteral("<td align=\"%1\">%2</td>")
                .arg(i == 0 ? QStringLiteral("left") : QStringLiteral("right"), Html(cells[i]));
  }
  return html + QStringLiteral("</tr>");
}

// One row of the input table. The value is finished text, since some inputs are words such as
// "tak" or a description of a fallback.
struct Input {
  std::string symbol;
  std::string description;
  std::string value;
  std::string unit;
};

}  // namespace

void AppendClimateSection(const Case& value, const ReportDefaults& defaults,
                          double dotsPerMillimetre, ToolSections& sections) {
  // A case can hold climate inputs and still use another method; then the sections stay untouched,
  // without even a heading.
  if (!value.climate || value.climate->method != YearMethod::Climate) return;
  const ClimateInputs& climate = *value.climate;
  QString html = QStringLiteral(
      "<h2>Rok klimatyczny</h2><p>Odzysk liczony godzina po godzinie dla roku pogodowego, "
      "obok metody „warunki obliczeniowe × godziny”.</p>");

  const WeatherSource source = LoadWeatherSource(climate);
  // Without a loaded year the label comes from the inputs, so the table still names the source
  // when the section ends in an error.
  const std::string sourceText =
      source.year ? source.year->sourceLabel : WeatherSourceLabel(climate);
  // The seasons come in the order cold, heat, and the calculation below takes them in that order.
  // The heating season also supplies the fallback prices e1 and e2 shown in the table.
  const auto [cold, heat] = AnnualSeasons(value, defaults.startValues);
  const auto general = [](double number) { return FormatGeneral(number, kScreenNumbers); };
  // Serves only to tell whether a heat price of its own applies. The table shows the number as
  // entered, with its own unit, and not the converted one; without a price it shows e1 of the
  // heating season. Reading the entered price relies on it being set whenever this has a value.
  const std::optional<double> heatPrice = HeatPricePerKwh(climate);
  // An optional input that is not set shows a text for what applies instead, mostly with an empty
  // unit. For the summer exhaust air the humidity ratio takes precedence over the relative
  // humidity, and with neither the row says that the value follows from other inputs.
  std::vector<Input> inputs{
      {"", "Dane pogodowe", sourceText, ""},
      {"", "Czas pracy", ScheduleDescription(climate.schedule), ""},
      {"t zad", "Temperatura zadana nawiewu", FormatGeneral(climate.supplySetpoint, kScreenNumbers),
       "°C"},
      {"", "Ochrona przed szronieniem", climate.frostProtection ? "tak" : "nie", ""},
      {"φ wyw", "Wilgotność względna powietrza wywiewanego zimą",
       FormatGeneral(climate.exhaustRh, kScreenNumbers), "%"},
      {"ε x", "Skuteczność odzysku wilgoci",
       FormatGeneral(climate.moistureEfficiency, kScreenNumbers), "%"},
      {"t gr", "Granica ogrzewania (średnia dobowa temperatura zewnętrzna)",
       climate.heatingLimit ? general(*climate.heatingLimit) : "brak: grzanie przez cały rok",
       climate.heatingLimit ? "°C" : ""},
      {"φ wew", "Wilgotność względna powietrza wewnętrznego zimą (nawilżanie)",
       climate.winterIndoorRh ? general(*climate.winterIndoorRh) : "bez nawilżania",
       climate.winterIndoorRh ? "%" : ""},
      climate.summerExhaustX ? Input{"x wyw,l", "Zawartość wilgoci powietrza wywiewanego latem",
                                     general(*climate.summerExhaustX), "g/kg"}
                             : Input{"φ wyw,l", "Wilgotność względna powietrza wywiewanego latem",
                                     climate.summerExhaustRh ? general(*climate.summerExhaustRh)
                                                             : "z i naw i T wew lata",
                                     climate.summerExhaustRh ? "%" : ""},
      {"c q", "Cena ciepła",
       heatPrice ? general(*climate.heatPrice) : general(heat[kE1Slot]) + " (e1 zimy)",
       heatPrice && climate.heatPriceUnit == HeatPriceUnit::Gigajoule ? "PLN/GJ" : "PLN/kWh"},
      {"e 2", "Cena energii elektrycznej", general(heat[kE2Slot]), "PLN/kWh"},
  };
  // The humidification price matters only with an indoor humidity set for winter; without its own
  // price the row shows e2 of the heating season.
  if (climate.winterIndoorRh) {
    inputs.push_back({"c nawil", "Cena energii nawilżania",
                      climate.humidifierPrice ? general(*climate.humidifierPrice)
                                              : general(heat[kE2Slot]) + " (e2)",
                      "PLN/kWh"});
  }
  html += QStringLiteral("<h3>Dane roku</h3>") +
          TableStart({QStringLiteral("Symbol"), QStringLiteral("Opis"), QStringLiteral("Wartość"),
                      QStringLiteral("Jednostka")});
  for (const Input& input : inputs) {
    html +=
        QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
            .arg(Html(input.symbol), Html(input.description), Html(input.value), Html(input.unit));
    // The order here is value, text, unit, while the CSV file has the unit before the text. Text
    // and unit are both strings, so a swap would compile unnoticed. The number is left out because
    // the inputs are kept as text.
    sections.csv.push_back(
        {kSection, "dane", input.symbol, input.description, std::nullopt, input.value, input.unit});
  }
  html += QStringLiteral("</table>");
  if (!source.notice.empty())
    html += QStringLiteral("<p><b>Uwaga:</b> %1</p>").arg(Html(source.notice));

  // Ends the section early: the input table is already closed, the message follows it, and the
  // HTML collected so far is handed over here because the append at the end is not reached. It
  // returns nothing, so the callers can write "return fail".
  const auto fail = [&](const std::string& problem) {
    html += QStringLiteral(
                "<p style=\"color:#c00000\"><b>%1</b> Wyniki roku klimatycznego nie są "
                "obliczane.</p>")
                .arg(Html(problem));
    sections.csv.push_back({kSection, "komunikat", "", problem, std::nullopt, "", ""});
    sections.html += html;
  };
  // The year is dereferenced from here on, so this test has to come before the calculation and the
  // weather figures. The inputs are checked next, so a bad one is reported by its own message and
  // not computed with.
  if (!source.year) return fail(source.error);
  if (const std::string problem = CheckClimateInputs(climate); !problem.empty())
    return fail(problem);
  const AnnualInputs annual = value.annual.value_or(defaults.annual);
  const ClimateOutcome outcome =
      ComputeClimateYear(*source.year, cold, heat, annual, climate, kScreenNumbers);
  if (!outcome.year) return fail(outcome.problem);
  // Refers into the outcome, which therefore has to live as long as the figures are being written.
  const ClimateYear& year = *outcome.year;

  // The figures of both methods side by side.
  const int energy = CaseDecimals(value, kEnergySlot);
  // Taken from the case, so the section rounds money to the decimals the case has for that slot,
  // as it does for energy.
  const int money = CaseDecimals(value, kMoneySlot);
  // Describes one row for both methods: the functions take the figures as an argument, so the same
  // entry formats the climate year and the design conditions.
  struct Figure {
    std::string description;
    std::string unit;
    std::function<std::string(const AnnualFigures&)> text;
    // The figure at full precision for the CSV's value column; none where the text is not one
    // number (a payback "ponad N lat", an IRR that does not exist).
    std::function<double(const AnnualFigures&)> value;
  };
  // The functions refer to the decimals and the annual inputs of this call by reference, so the
  // list must not outlive it.
  const std::vector<Figure> figures{
      {"Energia zaoszczędzona w roku", "kWh",
       [&](const AnnualFigures& f) { return Fixed(f.energyKwh, energy); },
       [](const AnnualFigures& f) { return f.energyKwh; }},
      {"Oszczędność roczna netto S", "PLN",
       [&](const AnnualFigures& f) { return Fixed(f.savingPerYear, money); },
       [](const AnnualFigures& f) { return f.savingPerYear; }},
      {"NPV", "PLN", [&](const AnnualFigures& f) { return Fixed(f.npv, money); },
       [](const AnnualFigures& f) { return f.npv; }},
      {"Prosty okres zwrotu", "",
       [&](const AnnualFigures& f) {
         return PaybackText(f.simplePayback, annual.years, kScreenNumbers);
       },
       nullptr},
      {"Zdyskontowany okres zwrotu", "",
       [&](const AnnualFigures& f) {
         return PaybackText(f.discountedPayback, annual.years, kScreenNumbers);
       },
       nullptr},
      {"IRR", "", [](const AnnualFigures& f) { return Rate(f.irrPercent); }, nullptr},
      {"Uniknięta emisja CO2", "kg/rok",
       [](const AnnualFigures& f) { return Fixed(f.co2KgPerYear, 0); },
       [](const AnnualFigures& f) { return f.co2KgPerYear; }},
  };
  // The two methods can fail separately: a column without figures shows its own problem text in
  // each row while the other keeps its numbers.
  const auto either = [](const std::optional<AnnualFigures>& f, const AnnualOutcome& o,
                         const std::function<std::string(const AnnualFigures&)>& text) {
    return f ? text(*f) : o.problem;
  };
  html +=
      QStringLiteral("<h3>Porównanie z metodą obliczeniową</h3>") +
      TableStart({QStringLiteral("Wielkość"), QStringLiteral("Rok klimatyczny"),
                  QStringLiteral("Warunki obliczeniowe × godziny"), QStringLiteral("Jednostka")});
  // One HTML row with two value columns becomes two CSV rows with the same description; only the
  // kind, "wynik" or "wynik metody obliczeniowej", tells the methods apart.
  const auto compare = [&](const std::string& description, const std::string& climateText,
                           std::optional<double> climateValue, const std::string& designText,
                           std::optional<double> designValue, const std::string& unit) {
    html += TableRow({description, climateText, designText, unit});
    sections.csv.push_back({kSection, "wynik", "", description, climateValue, climateText, unit});
    sections.csv.push_back(
        {kSection, "wynik metody obliczeniowej", "", description, designValue, designText, unit});
  };
  // Both tests are needed: the figures may be missing, and a payback or IRR row has an empty
  // function, which would throw when called. Either way the CSV value stays empty and the text
  // column carries the content.
  const auto valueOf = [](const std::optional<AnnualFigures>& f,
                          const std::function<double(const AnnualFigures&)>& figureOf) {
    return f && figureOf ? std::optional<double>(figureOf(*f)) : std::nullopt;
  };
  // Heat and cold are read from the climate year itself and not from the annual figures, so these
  // rows have numbers even when the annual figures of a method are missing.
  compare("Ciepło odzyskane", Fixed(year.heatKwh, energy), year.heatKwh,
          Fixed(year.designHeatKwh, energy), year.designHeatKwh, "kWh");
  compare("Chłód odzyskany", Fixed(year.coldKwh, energy), year.coldKwh,
          Fixed(year.designColdKwh, energy), year.designColdKwh, "kWh");
  // The design method has no figure for humidification, so its column shows a dash and its CSV
  // value stays empty.
  if (climate.winterIndoorRh) {
    compare("Nawilżanie zaoszczędzone", Fixed(year.humidificationKwh, energy),
            year.humidificationKwh, "–", std::nullopt, "kWh");
  }
  for (const Figure& figure : figures) {
    compare(figure.description, either(outcome.annual.figures, outcome.annual, figure.text),
            valueOf(outcome.annual.figures, figure.value),
            either(outcome.design.figures, outcome.design, figure.text),
            valueOf(outcome.design.figures, figure.value), figure.unit);
  }
  html += QStringLiteral("</table>");

  html += QStringLiteral("<h3>Godziny pracy</h3>") +
          TableStart({QStringLiteral("Godziny"), QStringLiteral("Liczba [h]")});
  // Rows that begin with "w tym" are part of another row, so the column must not be added up.
  const std::vector<std::pair<std::string, int>> hours{
      {"pracy", year.operatingHours},
      {"grzania (odzysk ciepła)", year.heatingHours},
      {"w tym z ochroną przed szronieniem", year.frostHours},
      {"chłodzenia (odzysk chłodu)", year.coolingHours},
      {"bypassu (bez odzysku)", year.bypassHours},
      {"w tym poniżej t zad poza sezonem grzewczym", year.heatingLimitHours},
  };
  for (const auto& [name, count] : hours) {
    html += TableRow({name, std::to_string(count)});
    sections.csv.push_back(
        {kSection, "godziny", "", name, static_cast<double>(count), std::to_string(count), "h"});
  }
  html += QStringLiteral("</table>");

  // Computed from the weather year alone, so the schedule and the setpoint do not change these
  // rows.
  const WeatherFigures weather = ComputeWeatherFigures(*source.year);
  html += QStringLiteral("<h3>Rok pogodowy</h3>") +
          TableStart(
              {QStringLiteral("Wielkość"), QStringLiteral("Wartość"), QStringLiteral("Jednostka")});
  // The third member is the number of decimals of the text; the CSV value column gets the number
  // unrounded.
  const std::vector<std::tuple<std::string, double, int, std::string>> weatherRows{
      {"Temperatura najniższa", weather.minimum, 1, "°C"},
      {"Temperatura najwyższa", weather.maximum, 1, "°C"},
      {"Percentyl 1 % (chłodniejsze jest 1 % godzin)", weather.p1, 1, "°C"},
      {"Percentyl 99 % (cieplejsze jest 1 % godzin)", weather.p99, 1, "°C"},
      {"Stopniodni grzania (18 °C, dni o średniej poniżej 15 °C)", weather.heatingDegreeDays, 0,
       "K·d"},
      {"Godziny poniżej -10 °C", weather.hoursBelowMinus10, 0, "h"},
  };
  for (const auto& [name, number, decimals, unit] : weatherRows) {
    const std::string text = Fixed(number, decimals);
    html += TableRow({name, text, unit});
    sections.csv.push_back({kSection, "rok pogodowy", "", name, number, text, unit});
  }
  html += QStringLiteral("</table>");
  // An empty text means there is nothing to warn about; otherwise the warning goes into both the
  // HTML and the CSV.
  if (const std::string warning = ColdestHourWarning(*source.year, weather, kScreenNumbers);
      !warning.empty()) {
    html += QStringLiteral("<p><b>Uwaga:</b> %1</p>").arg(Html(warning));
    sections.csv.push_back({kSection, "komunikat", "", warning, std::nullopt, "", ""});
  }

  html += QStringLiteral("<h3>Miesiące</h3>") +
          TableStart({QStringLiteral("Miesiąc"), QStringLiteral("Średnia temperatura [°C]"),
                      QStringLiteral("Ciepło [kWh]"), QStringLiteral("Chłód [kWh]"),
                      QStringLiteral("Nawilżanie [kWh]")});
  for (std::size_t m = 0; m < 12; ++m) {
    const std::string meanText = Fixed(weather.monthlyMeans.at(m), 1);
    const std::string heatText = Fixed(year.months.at(m).heatKwh, energy);
    const std::string coldText = Fixed(year.months.at(m).coldKwh, energy);
    const std::string humidText = Fixed(year.months.at(m).humidificationKwh, energy);
    html += TableRow({kMonthNames.at(m), meanText, heatText, coldText, humidText});
    // The symbol column carries the name of the quantity and the description the month. CsvSymbol
    // leaves such names unchanged, since no number follows their last space.
    sections.csv.push_back({kSection, "miesiąc", "średnia temperatura", kMonthNames.at(m),
                            weather.monthlyMeans.at(m), meanText, "°C"});
    sections.csv.push_back({kSection, "miesiąc", "nawilżanie", kMonthNames.at(m),
                            year.months.at(m).humidificationKwh, humidText, "kWh"});
    sections.csv.push_back({kSection, "miesiąc", "ciepło", kMonthNames.at(m),
                            year.months.at(m).heatKwh, heatText, "kWh"});
    sections.csv.push_back({kSection, "miesiąc", "chłód", kMonthNames.at(m),
                            year.months.at(m).coldKwh, coldText, "kWh"});
  }
  // The totals come from the year and are not added up from the rounded cells, so they can differ
  // from the column: three months of 0.4 shown without decimals read 0, 0 and 0, but their total
  // of 1.2 reads 1. The mean temperature has no total, so its cell stays empty.
  html += TableRow({"razem", "", Fixed(year.heatKwh, energy), Fixed(year.coldKwh, energy),
                    Fixed(year.humidificationKwh, energy)});
  html += QStringLiteral("</table>");

  // ReportCsv passes 0, for which an image would have no pixels; the tables above are complete
  // without the charts.
  if (dotsPerMillimetre > 0.0) {
    MonthlyEnergyChart bars;
    for (std::size_t m = 0; m < 12; ++m) {
      bars.heatKwh.at(m) = year.months.at(m).heatKwh;
      bars.coldKwh.at(m) = year.months.at(m).coldKwh;
    }
    const DurationCurveChart curve{year.operatingTemperatures, year.heatingBelow, year.coolingAbove,
                                   year.frostBelow};
    // These addresses are only keys: BuildReportDocument registers the images under them and the
    // image tags below look them up. They have to match in both places and differ from those of
    // the other sections.
    const QUrl monthly(QStringLiteral("zarvik://climate-monthly.png"));
    const QUrl duration(QStringLiteral("zarvik://climate-duration.png"));
    // The chart data are captured by reference, which holds because ChartImage calls the function
    // before it returns.
    sections.images.emplace_back(
        monthly, ChartImage(dotsPerMillimetre, [&](QPainter& p, const QRectF& area) {
          PaintMonthlyEnergy(p, area, bars);
        }));
    sections.images.emplace_back(
        duration, ChartImage(dotsPerMillimetre, [&](QPainter& p, const QRectF& area) {
          PaintDurationCurve(p, area, curve);
        }));
    html += ImageTag(monthly) + ImageTag(duration);
  }
  // Reached only when the calculation succeeded; the failure path has its own append, so the
  // section is added once in either case.
  sections.html += html;
}

}  // namespace zarvik
