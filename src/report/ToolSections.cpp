// The moist-air and whole-year parts of the report: figures from the psychro and annual cores,
// the i-x chart from the core's chart lines and the cash-flow chart, both painted with QPainter.
#include "ToolSections.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "AirUnits.h"
#include "AnnualText.h"
#include "Calculation.h"
#include "CaseWorksheet.h"
#include "CashFlowPainter.h"
#include "ChartColours.h"
#include "ChartLines.h"
#include "FrostCheck.h"
#include "IxChartPainter.h"
#include "NumberText.h"
#include "ReportText.h"
#include "SettingsStore.h"
#include "ShownDecimals.h"
#include "SupplyAir.h"
#include "YearEvaluation.h"

namespace zarvik {
namespace {

// The slot picks the entry of the case's own decimals that Money reads, so changing the decimals
// of the C3 slot changes how all amounts passed through Money are printed.
constexpr int kMoneySlot = kC3Slot;  // decimals of money figures, as the annual dialog shows them
constexpr int kEnergySlot = kESlot;  // decimals of energy figures
const QString kChartFont = QStringLiteral("Liberation Sans");

const QColor kEnthalpyColour(140, 140, 140);

// A chart image of `millimetres` at the report's resolution: white, without an alpha channel
// (PDF/A-1 allows no transparency), painted with the chart font at `fontPoints`.
struct Canvas {
  QImage image;
  double scale = 1.0;  // pixels per millimetre
  // Handed on to a painter that takes a font, as CashFlowImage does; NewCanvas sets it on no
  // painter itself.
  QFont font;
};

// Makes the blank canvas that both charts start from. It expects a resolution above 0, since a
// QImage without pixels is null and cannot be painted on; the callers return before they get here
// when charts are switched off.
Canvas NewCanvas(QSizeF millimetres, double dotsPerMillimetre, double fontPoints) {
  Canvas canvas;
  canvas.scale = dotsPerMillimetre;
  // Each side is rounded to the nearest whole pixel by itself: 165 mm at 11,811 dots per
  // millimetre is 1948,8 and becomes 1949.
  canvas.image = QImage(static_cast<int>(std::lround(millimetres.width() * dotsPerMillimetre)),
                        static_cast<int>(std::lround(millimetres.height() * dotsPerMillimetre)),
                        QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, so the fill has to come before any painting.
  canvas.image.fill(Qt::white);
  canvas.font = QFont(kChartFont);
  // The hint steers Qt to another sans-serif face where the named family is not installed.
  canvas.font.setStyleHint(QFont::SansSerif);
  // 1 pt = 0.3528 mm
  canvas.font.setPixelSize(std::max(6, static_cast<int>(fontPoints * 0.3528 * dotsPerMillimetre)));
  return canvas;
}

// The charts' sizes on the page, in millimetres.
const QSizeF kMollierSize(165, 116);
// Each size is used twice, for the pixels of the image and for the width and height of its tag.
// Both must take the same constant, or the picture is stretched on the page.
const QSizeF kCashFlowSize(165, 88);

// An image of `millimetres` in the document: its size attributes are in pixels of 96 per inch,
// which the document scales to the resolution of the device it is laid out for.
QString ImageTag(const QUrl& url, QSizeF millimetres) {
  // 96 pixels per inch of 25,4 mm is about 3,78 per millimetre. The 165 x 116 mm chart comes out
  // at 623,6 x 438,4 and is cut to 623 x 438, so the picture never exceeds the size asked for.
  constexpr double kPixelsPerMillimetre = 96.0 / 25.4;
  return QStringLiteral("<p align=\"center\"><img src=\"%1\" width=\"%2\" height=\"%3\"/></p>")
      .arg(url.toString())
      .arg(std::floor(millimetres.width() * kPixelsPerMillimetre))
      .arg(std::floor(millimetres.height() * kPixelsPerMillimetre));
}

// ---------------------------------------------------------------------------------------------
// Moist air

// A moist-air unit as the page writes every unit: "kg/m³".
std::string AirUnitText(AirQuantity quantity, bool ip) {
  return TypesetUnit(std::string(DisplayUnitName(quantity, ip)));
}

// The text is not escaped yet: code that puts it into the HTML calls toHtmlEscaped on it.
QString AirUnit(AirQuantity quantity, bool ip) { return ToQString(AirUnitText(quantity, ip)); }

// Converts first and rounds afterwards, with the decimals that belong to the unit shown, so an IP
// figure is not the conversion of an already rounded SI one. `base` is the figure in the unit
// ToDisplayUnit starts from.
std::string AirFigure(AirQuantity quantity, double base, bool ip) {
  return Fixed(ToDisplayUnit(quantity, base, ip), DisplayDecimals(quantity, ip));
}

// The symbols are the same as in the property table of AddMoistAir, so a reader can match the
// stated input with its row. Relative humidity shares the default branch, which gives every value
// of the enum a symbol.
std::string KindSymbol(HumidityKind kind) {
  switch (kind) {
    case HumidityKind::WetBulb: return "t m";
    case HumidityKind::DewPoint: return "t r";
    case HumidityKind::HumidityRatio: return "x";
    case HumidityKind::RelativeHumidity:
    default: return "φ";
  }
}

// "t = 22,0 °C, φ = 40 %" in the case's units.
std::string StateInputText(const AirStateInput& stateInput, bool ip) {
  // The humidity figure means something different for each kind, a temperature, a ratio or a
  // percentage, so its unit and decimals have to come from the quantity that belongs to the kind.
  const AirQuantity quantity = QuantityOfHumidity(stateInput.kind);
  return "t = " + AirFigure(AirQuantity::Temperature, stateInput.dryBulb, ip) + " " +
         AirUnitText(AirQuantity::Temperature, ip) + ", " + KindSymbol(stateInput.kind) + " = " +
         AirFigure(quantity, stateInput.humidity, ip) + " " + AirUnitText(quantity, ip);
}

// The i-x chart of the states on the page, by the one i-x chart painter.
QImage MollierImage(const std::vector<IxMarker>& markers,
                    const std::vector<std::pair<int, int>>& joins, double pressure, bool ip,
                    double dotsPerMillimetre) {
  // `joins` holds pairs of positions in `markers`, so whoever fills the two lists must keep their
  // order in step.
  Canvas canvas = NewCanvas(kMollierSize, dotsPerMillimetre, 8.0);
  QPainter painter(&canvas.image);
  PaintIxChart(painter, MakeIxChart(pressure, ip, markers, joins),
               QRectF(QPointF(0, 0), QSizeF(canvas.image.size())),
               PageIxMetrics(dotsPerMillimetre));
  // The painter lets go of the image before it is returned: the return copies a QImage, which can
  // share its pixels cheaply once nothing paints on it any more.
  painter.end();
  return canvas.image;
}

// Appends the moist-air part to `out` in page order. `value.moistAir` is read without a check, so
// the caller must make sure it is set. Without a barometric pressure the part ends at the error
// message, because every state below is computed from that pressure.
void AddMoistAir(const Case& value, double dotsPerMillimetre, ToolSections& out) {
  const AirInputs& air = *value.moistAir;
  const bool ip = value.standard == UnitStandard::IP;
  const std::string section = "Powietrze wilgotne";
  QString& html = out.html;
  html += QStringLiteral("<h2>Powietrze wilgotne</h2>");
  html += QStringLiteral(
      "<p>Własności powietrza wilgotnego wg ASHRAE Handbook Fundamentals (rozdz. 1): ciśnienie "
      "nasycenia pary wodnej wg Hylanda-Wexlera (nad lodem poniżej 0,01 °C), x = 0,621945 · p_w / "
      "(p - p_w), i = 1,006 · t + x · (2501 + 1,86 · t); gazy doskonałe, bez współczynnika "
      "poprawkowego.</p>");

  // The outcome holds either a pressure or an error text, and the branches below print one or the
  // other. `siteText` only tells the reader where the pressure came from.
  const PressureOutcome site = SitePressure(air.site);
  std::string siteText;
  if (air.site.byAltitude) {
    siteText = "z wysokości n.p.m. " + AirFigure(AirQuantity::Altitude, air.site.altitude, ip) +
               " " + AirUnitText(AirQuantity::Altitude, ip) +
               " (atmosfera standardowa, p = 101,325 · (1 - 2,25577e-5 · Z)^5,2559 kPa)";
  } else {
    siteText = "podane ciśnienie";
  }
  if (site.pressure) {
    html += QStringLiteral("<p>Ciśnienie barometryczne: <b>%1 %2</b>, %3.</p>")
                .arg(Html(AirFigure(AirQuantity::Pressure, *site.pressure, ip)),
                     AirUnit(AirQuantity::Pressure, ip).toHtmlEscaped(), Html(siteText));
    // A CSV row carries the figure twice: as a number in the displayed unit, not rounded here, and
    // as the text shown on the page. Messages have no number and no unit. The second field tells
    // inputs (dane), results (wynik), messages (komunikat) and warnings (ostrzeżenie) apart.
    out.csv.push_back({section, "dane", "p", "Ciśnienie barometryczne",
                       ToDisplayUnit(AirQuantity::Pressure, *site.pressure, ip),
                       AirFigure(AirQuantity::Pressure, *site.pressure, ip),
                       AirUnitText(AirQuantity::Pressure, ip)});
  } else {
    html += QStringLiteral("<p style=\"color:#c00000\"><b>%1</b></p>").arg(Html(site.error));
    out.csv.push_back({section, "komunikat", "", site.error, std::nullopt, "", ""});
    // Nothing below can do without the pressure, which is dereferenced from here on with no
    // further check.
    return;
  }

  struct Side {
    std::string name;
    // Points into the case, which outlives this local array.
    const AirStateInput* stateInput;
    AirOutcome outcome;
  };
  // Position 0 is the outdoor air and position 1 the exhaust air. The table's columns, the frost
  // check and the chart below all rely on this order.
  std::array<Side, 2> sides{Side{"Powietrze zewnętrzne", &air.outdoor, {}},
                            Side{"Powietrze wywiewane", &air.exhaust, {}}};
  // The two sides fail independently: one may hold properties while the other holds an error, so
  // each later use checks the side it needs.
  for (Side& side : sides) side.outcome = ComputeAir(*side.stateInput, *site.pressure);

  html += QStringLiteral("<p>Stany podane: powietrze zewnętrzne %1; powietrze wywiewane %2.</p>")
              .arg(Html(StateInputText(air.outdoor, ip)), Html(StateInputText(air.exhaust, ip)));
  html += QStringLiteral(
      "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"1\"><tr>"
      "<th align=\"left\">Symbol</th><th align=\"left\">Wielkość</th>"
      "<th align=\"right\">Zewnętrzne</th><th align=\"right\">Wywiewane</th>"
      "<th align=\"left\">Jednostka</th></tr>");
  struct Property {
    const char* symbol;
    const char* name;
    AirQuantity quantity;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // An empty result means that the state was computed but has no such figure.
    std::optional<double> (*get)(const AirProperties&);
  };
  // The order here is the order of the table's rows. The lambdas for plain doubles name their
  // return type because the pointer requires an optional; dew point and wet bulb are optional
  // already. The humidity ratio is multiplied by 1000 since its display unit starts from grams per
  // kilogram: 0,0066 goes in as 6,6.
  static const std::array<Property, 9> kProperties{{
      {"t", "Temperatura termometru suchego", AirQuantity::Temperature,
       [](const AirProperties& p) -> std::optional<double> { return p.dryBulb; }},
      {"φ", "Wilgotność względna", AirQuantity::Humidity,
       [](const AirProperties& p) -> std::optional<double> { return p.relativeHumidity; }},
      {"x", "Zawartość wilgoci", AirQuantity::HumidityRatio,
       [](const AirProperties& p) -> std::optional<double> { return p.humidityRatio * 1000.0; }},
      {"i", "Entalpia właściwa", AirQuantity::Enthalpy,
       [](const AirProperties& p) -> std::optional<double> { return p.enthalpy; }},
      {"t r", "Temperatura punktu rosy (szronu poniżej 0,01 °C)", AirQuantity::Temperature,
       [](const AirProperties& p) { return p.dewPoint; }},
      {"t m", "Temperatura termometru mokrego", AirQuantity::Temperature,
       [](const AirProperties& p) { return p.wetBulb; }},
      {"ρ", "Gęstość powietrza wilgotnego", AirQuantity::Density,
       [](const AirProperties& p) -> std::optional<double> { return p.density; }},
      {"p w", "Ciśnienie cząstkowe pary wodnej", AirQuantity::Pressure,
       [](const AirProperties& p) -> std::optional<double> { return p.vapourPressure; }},
      {"p", "Ciśnienie barometryczne", AirQuantity::Pressure,
       [](const AirProperties& p) -> std::optional<double> { return p.pressure; }},
  }};
  for (const Property& property : kProperties) {
    std::array<std::string, 2> texts;
    for (std::size_t i = 0; i < 2; ++i) {
      const AirOutcome& outcome = sides.at(i).outcome;
      // A side that failed leaves its cell empty and writes no result row; its reason follows
      // below the table.
      if (!outcome.properties) continue;
      const std::optional<double> figure = property.get(*outcome.properties);
      // This text stands for one figure that does not exist, in a state that was otherwise
      // computed. Its CSV row is still written, without a number.
      texts.at(i) = figure ? AirFigure(property.quantity, *figure, ip) : "poza zakresem";
      out.csv.push_back({section + ": " + sides.at(i).name, "wynik", property.symbol, property.name,
                         figure
                             ? std::optional<double>(ToDisplayUnit(property.quantity, *figure, ip))
                             : std::nullopt,
                         texts.at(i), AirUnitText(property.quantity, ip)});
    }
    // All the texts go into one arg call, which replaces the markers in a single pass. With
    // chained calls, a percent sign followed by a digit in an inserted text would be taken for the
    // next marker.
    html += QStringLiteral(
                "<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td><td align=\"right\">%4</td>"
                "<td>%5</td></tr>")
                .arg(Html(property.symbol), Html(property.name), Html(texts[0]), Html(texts[1]),
                     AirUnit(property.quantity, ip).toHtmlEscaped());
  }
  html += QStringLiteral("</table>");
  // The reasons are printed after the table is closed, one paragraph for each side that failed.
  for (const Side& side : sides) {
    if (side.outcome.properties) continue;
    html += QStringLiteral("<p style=\"color:#c00000\"><b>%1: %2</b></p>")
                .arg(Html(side.name), Html(side.outcome.error));
    out.csv.push_back(
        {section + ": " + side.name, "komunikat", "", side.outcome.error, std::nullopt, "", ""});
  }
  const auto temperature = [ip](double t) {
    return AirFigure(AirQuantity::Temperature, t, ip) + " " +
           AirUnitText(AirQuantity::Temperature, ip);
  };

  // The frost check of the heat-recovery season: its own T wew and T zew, the exhaust air's
  // moisture as the tool states it.
  std::optional<FrostVerdict> frost;
  // Needs the heat-recovery season for its temperatures and efficiency, and a computed exhaust
  // state. If that state failed, its error is already on the page and the check is left out.
  if (value.heat && sides[1].outcome.properties) {
    const double efficiency = value.heat->inputs[kNtSlot].value;
    const double outdoorDryBulb = value.heat->inputs[kTZewSlot].value;
    // Only the dry bulb is replaced; the kind and the figure of the humidity stay as stated. An
    // exhaust given as 26 °C and 40 % is therefore checked at 40 % of the winter T wew, with less
    // moisture than at 26 °C.
    AirStateInput winterExhaust = air.exhaust;
    winterExhaust.dryBulb = value.heat->inputs[kTWewSlot].value;
    const AirOutcome exhaustOutcome = ComputeAir(winterExhaust, *site.pressure);
    html += QStringLiteral("<h3>Kondensacja i szronienie (odzysk ciepła)</h3>");
    // Two levels of failure are kept apart: empty means that the winter exhaust state could not be
    // computed, while a value without a verdict means that CheckFrost refused and gives its own
    // error.
    std::optional<FrostOutcome> checked;
    if (exhaustOutcome.properties) {
      checked = CheckFrost(exhaustOutcome.properties->dryBulb, exhaustOutcome.properties->dewPoint,
                           efficiency, outdoorDryBulb);
    }
    const std::optional<double> exhaustDewPoint =
        exhaustOutcome.properties ? exhaustOutcome.properties->dewPoint : std::nullopt;
    if (!checked) {
      html += QStringLiteral("<p>Powietrze wywiewane przy T wew sezonu zimowego: %1</p>")
                  .arg(Html(exhaustOutcome.error));
    } else if (!checked->verdict) {
      html += QStringLiteral("<p>%1</p>").arg(Html(checked->error));
    } else {
      const FrostOutcome& outcome = *checked;
      frost = outcome.verdict;
      std::string verdict;
      // Frost is tested before condensation because its text covers both, below the dew point and
      // below 0 °C. In the other order, a case with both flags set would be reported as
      // condensation without frost.
      if (frost->frostRisk)
        verdict =
            "Ryzyko szronienia: powietrze wywiewane ochładza się w wymienniku poniżej punktu "
            "rosy i poniżej 0 °C.";
      else if (frost->condensation)
        verdict =
            "Kondensacja bez szronienia: powietrze wywiewane ochładza się poniżej punktu "
            "rosy, ale nie poniżej 0 °C.";
      else
        verdict = "Bez kondensacji i szronienia.";
      // The formula is printed with the figures used, so that it can be checked by hand: n t = 50
      // %, t_ex = 20 °C and t_zew = -10 °C give 20 - 0,5 · 30 = 5 °C.
      std::string detail = "Wywiew za wymiennikiem: t_l = t_ex - n_t · (t_ex - t_zew) = " +
                           temperature(frost->leavingTemperature) +
                           " przy n t = " + Fixed(efficiency, 1) +
                           " %, t_ex = " + temperature(winterExhaust.dryBulb) +
                           " i t_zew = " + temperature(outdoorDryBulb) +
                           " (T wew i T zew sezonu zimowego; wilgotność wywiewu jak w stanie "
                           "podanym).";
      if (exhaustDewPoint) detail += " Punkt rosy wywiewu: " + temperature(*exhaustDewPoint) + ".";
      // The onset temperature is optional, and its sentence is dropped when there is none.
      if (frost->frostOnsetOutdoor)
        detail += " Szronienie zaczyna się przy temperaturze zewnętrznej poniżej " +
                  temperature(*frost->frostOnsetOutdoor) + ".";
      // Follows the same order of tests as the verdict text, so that colour and wording agree: red
      // for frost, amber for condensation, green for neither.
      const QString colour = frost->frostRisk      ? QStringLiteral("#c00000")
                             : frost->condensation ? QStringLiteral("#b06000")
                                                   : QStringLiteral("#006000");
      html += QStringLiteral(
                  "<p style=\"color:%1\"><b>%2</b></p><p>%3 Sprawdzenie zachowawcze "
                  "dla wymiennika płytowego lub krzyżowego: pomija ciepło skraplania, "
                  "które ogrzewa wywiew.</p>")
                  .arg(colour, Html(verdict), Html(detail));
      out.csv.push_back({section, "wynik", "t l", "Wywiew za wymiennikiem",
                         ToDisplayUnit(AirQuantity::Temperature, frost->leavingTemperature, ip),
                         AirFigure(AirQuantity::Temperature, frost->leavingTemperature, ip),
                         AirUnitText(AirQuantity::Temperature, ip)});
      out.csv.push_back({section, "komunikat", "", verdict, std::nullopt, "", ""});
    }
  }

  // The chart with the states and, for the mode shown, the supply air after recovery.
  std::vector<IxMarker> markers;
  // Pairs of positions in `markers`, filled together with it below.
  std::vector<std::pair<int, int>> joins;
  if (const auto& outdoor = sides[0].outcome.properties) {
    // Must be the first marker, because the join below refers to the outdoor air as 0.
    markers.push_back(
        {QStringLiteral("zewnętrzne"), outdoor->humidityRatio, outdoor->dryBulb, kOutdoorColour});
    // The supply air after the exchanger of the season shown, from the tool's own states.
    const std::optional<CaseSeason>& season = value.Season(value.coldRecovery);
    // The recovery line also needs the exhaust temperature and the efficiency of the season shown.
    // Without either, the chart keeps the plain states.
    if (season && sides[1].outcome.properties) {
      // Takes the exhaust temperature from the stated state, unlike the frost check, which puts in
      // the T wew of the winter season.
      const SupplyAirOutcome supply = SupplyAfterRecovery(
          *outdoor, sides[1].outcome.properties->dryBulb, season->inputs[kNtSlot].value);
      if (supply.supply) {
        markers.push_back({QStringLiteral("nawiew po odzysku"), supply.supply->humidityRatio,
                           supply.supply->dryBulb, kSupplyColour});
        // Joins outdoor air (0) and supply air (1). This holds because the supply marker is added
        // straight after the outdoor one and before the exhaust, which then becomes 2 and stays
        // unjoined.
        joins.emplace_back(0, 1);
      }
    }
  }
  if (const auto& exhaust = sides[1].outcome.properties) {
    markers.push_back(
        {QStringLiteral("wywiewane"), exhaust->humidityRatio, exhaust->dryBulb, kExhaustColour});
  }
  // Returns only after the text, the table and the CSV rows are complete, so a report without
  // charts loses nothing but the picture.
  if (dotsPerMillimetre <= 0.0) return;
  // One URL names the picture in both places, as the key in `out.images` and as the source of the
  // img tag, so the two always match.
  const QUrl url(QStringLiteral("zarvik-report:ix-chart.png"));
  out.images.emplace_back(url, MollierImage(markers, joins, *site.pressure, ip, dotsPerMillimetre));
  html += ImageTag(url, kMollierSize);
}

// ---------------------------------------------------------------------------------------------
// The whole year

std::string Money(const Case& value, double amount) {
  return Fixed(amount, CaseDecimals(value, kMoneySlot));
}

// The lifetime goes along because PaybackText words the payback with regard to it; the table and
// the chart's label both come through here and so read the same.
std::string Years(const OptionalFigure& figure, int lifetimeYears) {
  return PaybackText(figure, lifetimeYears, kScreenNumbers);
}

QImage CashFlowImage(const AnnualFigures& figures, int lifetimeYears, double dotsPerMillimetre) {
  Canvas canvas = NewCanvas(kCashFlowSize, dotsPerMillimetre, 8.0);
  CashFlowPicture picture;
  picture.cumulative = figures.cumulativeDiscounted;
  // The payback mark and its label are set together, and only when the investment pays back on
  // discounted figures; otherwise the picture keeps its defaults.
  if (figures.discountedPayback.value) {
    picture.paybackYear = *figures.discountedPayback.value;
    picture.paybackText = QStringLiteral("zwrot zdyskontowany: %1")
                              .arg(ToQString(Years(figures.discountedPayback, lifetimeYears)));
  }
  QPainter painter(&canvas.image);
  PaintCashFlow(painter, QRectF(canvas.image.rect()), picture, canvas.font, canvas.scale);
  painter.end();
  return canvas.image;
}

// Names the rows of the sensitivity table and the changes in its CSV rows, so both use the same
// words. Investment shares the default branch.
std::string SensitivityName(SensitivityInput input) {
  switch (input) {
    case SensitivityInput::EnergyPrices: return "Ceny energii";
    case SensitivityInput::Efficiency: return "Sprawność wymiennika";
    case SensitivityInput::Hours: return "Czas pracy";
    case SensitivityInput::Investment:
    default: return "Nakład inwestycyjny";
  }
}

// Appends the whole-year part to `out`: inputs first, then results, requirements, sensitivity and
// the chart. `value.annual` must be set. The inputs are written before the outcome is tested, so a
// year that cannot be computed still shows what it was asked with.
void AddAnnual(const Case& value, const ReportDefaults& defaults, double dotsPerMillimetre,
               ToolSections& out) {
  const AnnualInputs& inputs = *value.annual;
  // The year's answer by the case's own method, as the window and the command line give it.
  const YearEvaluation evaluation =
      EvaluateYear(CaseYearBasis(value, defaults.startValues, inputs), nullptr, kScreenNumbers);
  const AnnualOutcome& outcome = evaluation.Chosen();
  const std::string section = "Opłacalność roczna";
  QString& html = out.html;
  html += QStringLiteral("<h2>Opłacalność roczna</h2>");
  std::string seasons;
  for (const bool coldSeason : {true, false}) {
    const bool counted = coldSeason ? inputs.coldSeason : inputs.heatSeason;
    std::string text = coldSeason ? "lato (odzysk chłodu): " : "zima (odzysk ciepła): ";
    // A season that is not counted is named so even if the case holds data for it. A counted
    // season is then told apart by whether its data come from the case or from the program's start
    // values.
    text += !counted                   ? "nie liczone"
            : value.Season(coldSeason) ? "dane przypadku"
                                       : "wartości początkowe programu";
    seasons += (seasons.empty() ? "" : "; ") + text;
  }
  html += QStringLiteral(
              "<p>Sezony: %1. Wentylatory (x2, N1, N2, e2) liczone raz w roku, z danych sezonu "
              "zimowego. Kwoty w PLN, energia w kWh.</p>")
              .arg(Html(seasons));

  // Writes to the page only and escapes every text itself, so callers pass plain text. The lambdas
  // `input` and `result` add the matching CSV row.
  const auto row = [&html](const std::string& symbol, const std::string& name,
                           const std::string& text, const std::string& unit) {
    html += QStringLiteral("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td><td>%4</td></tr>")
                .arg(Html(symbol), Html(name), Html(text), Html(unit));
  };
  // Opens both the table of inputs and the table of results, which therefore keep the same
  // columns.
  const QString table = QStringLiteral(
      "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"1\"><tr>"
      "<th align=\"left\">Symbol</th><th align=\"left\">Opis</th><th align=\"right\">Wartość</th>"
      "<th align=\"left\">Jednostka</th></tr>");
  const auto input = [&](const std::string& symbol, const std::string& name,
                         std::optional<double> figure, const std::string& text,
                         const std::string& unit) {
    row(symbol, name, text, unit);
    out.csv.push_back({section, "dane", symbol, name, figure, text, unit});
  };
  html += QStringLiteral("<h3>Dane inwestycji</h3>") + table;
  // Written as a negation so that a NaN counts as no investment too, along with zero and negative
  // amounts.
  const bool noInvestment = !(inputs.investment > 0.0);
  input("I", "Nakład na sekcję odzysku (wymiennik, obudowa, automatyka, montaż)", inputs.investment,
        noInvestment ? Money(value, inputs.investment) + " (nie podano)"
                     : Money(value, inputs.investment),
        "PLN");
  input("N", "Okres eksploatacji", inputs.years, std::to_string(inputs.years), "lat");
  input("r", "Stopa dyskontowa", inputs.ratePercent,
        FormatGeneral(inputs.ratePercent, kScreenNumbers), "%");
  input("w", "Roczny wzrost cen energii", inputs.escalationPercent,
        FormatGeneral(inputs.escalationPercent, kScreenNumbers), "%");
  input("", "Rodzaj wymiennika", std::nullopt,
        inputs.exchanger == ExchangerKind::RunAroundCoil ? "glikolowy (z czynnikiem pośrednim)"
                                                         : "powietrze–powietrze",
        "");
  const auto factor = [&](const std::string& symbol, const std::string& name, double figure,
                          const LabelledFactor& builtIn, const std::string& unit) {
    // The exact comparison is intended: a factor left at its default is the same number and gets
    // the default's source. Any other value is marked as the user's own, with the default beside
    // it for comparison.
    const std::string source = figure == builtIn.value
                                   ? "; źródło: " + std::string(builtIn.source)
                                   : "; wartość własna, domyślnie " +
                                         FormatGeneral(builtIn.value, kScreenNumbers) + " – " +
                                         std::string(builtIn.source);
    input(symbol, name + source, figure, FormatGeneral(figure, kScreenNumbers), unit);
  };
  factor("f el", "Wskaźnik emisji CO2 energii elektrycznej", inputs.gridEmission,
         kDefaultGridEmission, "kg CO2/kWh");
  factor("f ciepła", "Wskaźnik emisji CO2 ciepła zastępowanego odzyskiem", inputs.heatEmission,
         kDefaultHeatEmission, "kg CO2/kWh");
  factor("EER", "Efektywność chłodzenia zastępowanego odzyskiem", inputs.coolingEer,
         kDefaultCoolingEer, "");
  html += QStringLiteral("</table>");

  // A warning does not end the part: the figures still follow it.
  if (!outcome.warning.empty()) {
    html += QStringLiteral("<p style=\"color:#a04000\">Uwaga: %1</p>").arg(Html(outcome.warning));
    out.csv.push_back({section, "ostrzeżenie", "", outcome.warning, std::nullopt, "", ""});
  }
  // Without figures the part ends here with the problem text, so everything below can read them
  // unchecked.
  if (!outcome.figures) {
    html += QStringLiteral("<p style=\"color:#c00000\"><b>%1</b></p>").arg(Html(outcome.problem));
    out.csv.push_back({section, "komunikat", "", outcome.problem, std::nullopt, "", ""});
    return;
  }
  const AnnualFigures& f = *outcome.figures;
  const auto result = [&](const std::string& symbol, const std::string& name,
                          std::optional<double> figure, const std::string& text,
                          const std::string& unit) {
    row(symbol, name, text, unit);
    out.csv.push_back({section, "wynik", symbol, name, figure, text, unit});
  };
  // Paybacks need an investment: without one they are not figures but a request for it.
  const std::string missingInvestment = "brak nakładu inwestycyjnego I – podaj go, aby obliczyć";
  // Tests for the investment first, so that the reader is asked for it whatever the payback holds.
  // Next comes a payback without a value, whose reason takes the place of the figure, and last the
  // figure itself.
  const auto years = [&](const std::string& symbol, const std::string& name,
                         const OptionalFigure& figure) {
    if (noInvestment) {
      result(symbol, name, std::nullopt, missingInvestment, "");
    } else if (!figure.value) {
      result(symbol, name, std::nullopt, figure.reason, "");
    } else {
      // The text names its years ("2,53 roku"): the table gives no unit beside it.
      const std::string text = Years(figure, inputs.years);
      row(symbol, name, text, "");
      // Written without `result` because page and file differ here: the text already names its
      // years, while the CSV row needs the unit for its number.
      out.csv.push_back({section, "wynik", symbol, name, *figure.value, text, "lat"});
    }
  };
  html += QStringLiteral("<h3>Wyniki roczne</h3><p>Metoda: %1.</p>")
              .arg(Html(YearMethodName(evaluation.Method())));
  out.csv.push_back(
      {section, "dane", "", "Metoda", std::nullopt, YearMethodName(evaluation.Method()), ""});
  // In the printed formula the price rise starts with the second year. With w = 3 % and r = 5 %, a
  // yearly saving of 1000 PLN counts as 1000 / 1,05 = 952 in year 1 and 1000 · 1,03 / 1,1025 = 934
  // in year 2.
  html += QStringLiteral(
              "<p>S = C1 lato + C1 zima - C2; NPV = -I0 + Σ S · (1 + w)^(t-1) "
              "/ (1 + r)^t dla t = 1..N; I0 = I - C3 lato.</p>") +
          table;
  const int energyDecimals = CaseDecimals(value, kEnergySlot);
  result("E", "Energia odzyskana w roku (lato + zima)", f.energyKwh,
         Fixed(f.energyKwh, energyDecimals), "kWh");
  result("C1", "Oszczędność na energii w roku (lato + zima)", f.moneySaved,
         Money(value, f.moneySaved), "PLN");
  result("C2", "Koszt dodatkowej energii wentylatorów w roku (liczony raz)", f.fanCost,
         Money(value, f.fanCost), "PLN");
  result("S", "Oszczędność netto w roku", f.savingPerYear, Money(value, f.savingPerYear), "PLN");
  result("C3", "Jednorazowa oszczędność na mocy agregatu wody lodowej", f.chillerSaving,
         Money(value, f.chillerSaving), "PLN");
  result("I0", "Inwestycja netto", f.netInvestment, Money(value, f.netInvestment), "PLN");
  result("NPV", "Wartość bieżąca netto", f.npv, Money(value, f.npv), "PLN");
  years("SPBT", "Prosty okres zwrotu", f.simplePayback);
  years("DPBT", "Zdyskontowany okres zwrotu", f.discountedPayback);
  if (noInvestment) {
    result("IRR", "Wewnętrzna stopa zwrotu", std::nullopt, missingInvestment, "");
  } else {
    // If no rate exists, the reason stands in the value column and the percent sign is dropped, so
    // the unit never follows a sentence.
    result("IRR", "Wewnętrzna stopa zwrotu", f.irrPercent.value,
           f.irrPercent.value ? Fixed(*f.irrPercent.value, 2) : f.irrPercent.reason,
           f.irrPercent.value ? "%" : "");
  }
  result("CO2", "Uniknięta emisja CO2 w roku", f.co2KgPerYear, Fixed(f.co2KgPerYear, 0), "kg/rok");
  html += QStringLiteral("</table>");

  // The designer's checks, each with its limit's source.
  html += QStringLiteral("<h3>Wymagania</h3><ul>");
  // The word and the comparison sign both follow the same flag from the core, not the rounded
  // numbers printed beside them, so they cannot contradict each other.
  const std::string ecodesign = std::string(f.ecodesignPassed ? "spełnia" : "nie spełnia") + ": " +
                                Fixed(f.ecodesignEfficiency, 1) + " % " +
                                (f.ecodesignPassed ? "≥ " : "< ") +
                                Fixed(f.ecodesignMinimum.value, 0) + " %";
  html += QStringLiteral("<li>Sprawność temperaturowa wymiennika (%1): <b>%2</b></li>")
              .arg(Html(f.ecodesignMinimum.source), Html(ecodesign));
  out.csv.push_back(
      {section, "wynik", "n t",
       "Sprawność temperaturowa wymiennika (" + std::string(f.ecodesignMinimum.source) + ")",
       f.ecodesignEfficiency, ecodesign, "%"});
  std::string sfp;
  // The added fan power is optional. Without it neither verdict nor limit is printed, only the
  // reason, and the CSV row carries no number and no unit.
  if (f.addedSfp.value) {
    sfp = std::string(f.sfpPassed ? "spełnia" : "nie spełnia") + ": " +
          Fixed(*f.addedSfp.value, 0) + " W/(m³/s) " + (f.sfpPassed ? "≤ " : "> ") +
          Fixed(kAddedSfpAllowance.value, 0) + " W/(m³/s)";
  } else {
    sfp = f.addedSfp.reason;
  }
  html += QStringLiteral(
              "<li>Dodatkowa moc właściwa wentylatorów (N2 - N1) / V (%1): <b>%2</b></li></ul>")
              .arg(Html(kAddedSfpAllowance.source), Html(sfp));
  out.csv.push_back({section, "wynik", "SFP", "Dodatkowa moc właściwa wentylatorów",
                     f.addedSfp.value, sfp, f.addedSfp.value ? "W/(m³/s)" : ""});

  // The sensitivity table: payback and NPV with one input changed at a time.
  const SensitivityTable sensitivity = YearSensitivity(evaluation).value_or(SensitivityTable{});
  html += QStringLiteral(
      "<h3>Wrażliwość: prosty okres zwrotu / NPV [PLN]</h3><table width=\"100%\" "
      "cellspacing=\"0\" cellpadding=\"3\" border=\"1\"><tr><th align=\"left\">Zmiana</th>");
  // The columns follow kSensitivitySteps, as do the cells below. A positive step gets its plus
  // sign here, since Fixed prints none; a negative one brings its own minus.
  for (const double step : kSensitivitySteps)
    html += QStringLiteral("<th align=\"right\">%1%2 %</th>")
                .arg(step > 0 ? QStringLiteral("+") : QString(), ToQString(Fixed(step, 0)));
  html += QStringLiteral("</tr>");
  for (std::size_t i = 0; i < kSensitivityInputs.size(); ++i) {
    html += QStringLiteral("<tr><td>%1</td>").arg(Html(SensitivityName(kSensitivityInputs.at(i))));
    for (std::size_t j = 0; j < kSensitivitySteps.size(); ++j) {
      const SensitivityCell& cell = sensitivity.at(i).at(j);
      std::string payback;
      std::optional<double> paybackFigure;
      // These texts are for the CSV, where payback and NPV have rows of their own. A payback of
      // exactly 0 is worded as immediate but keeps its number in `paybackFigure`.
      if (noInvestment) {
        payback = "brak I";
      } else if (!cell.simplePayback.value) {
        payback = cell.simplePayback.reason;
      } else {
        paybackFigure = cell.simplePayback.value;
        payback =
            *paybackFigure == 0 ? "natychmiast" : YearsText(*paybackFigure, 2, kScreenNumbers);
      }
      // The page shows both figures in one cell. Without an investment the payback half reads
      // "brak I", and the NPV still follows if there is one.
      const std::string text = noInvestment
                                   ? (cell.npv ? payback + " / " + Fixed(*cell.npv, 0) : payback)
                                   : SensitivityCellText(cell, inputs.years, kScreenNumbers);
      html += QStringLiteral("<td align=\"right\">%1</td>").arg(Html(text));
      const double step = kSensitivitySteps.at(j);
      // Names the change in words, such as "Ceny energii +20 %", because a CSV row has no table
      // heading to explain it.
      const std::string change = SensitivityName(kSensitivityInputs.at(i)) + " " +
                                 (step > 0 ? "+" : "") + Fixed(step, 0) + " %";
      out.csv.push_back({section + ": wrażliwość", "wynik", "SPBT",
                         "Prosty okres zwrotu; " + change, paybackFigure, payback,
                         paybackFigure ? "lat" : ""});
      // The payback row is written for every cell, even without a number; the NPV row only when
      // the value exists.
      if (cell.npv) {
        out.csv.push_back({section + ": wrażliwość", "wynik", "NPV",
                           "Wartość bieżąca netto; " + change, *cell.npv, Fixed(*cell.npv, 0),
                           "PLN"});
      }
    }
    html += QStringLiteral("</tr>");
  }
  html += QStringLiteral("</table>");

  // As in the moist-air part, everything but the picture is already written when charts are
  // switched off.
  if (dotsPerMillimetre <= 0.0) return;
  const QUrl url(QStringLiteral("zarvik-report:cash-flow.png"));
  out.images.emplace_back(url, CashFlowImage(f, inputs.years, dotsPerMillimetre));
  html += ImageTag(url, kCashFlowSize);
}

}  // namespace

// The first of the pair is the cold-recovery season and the second the heat-recovery season. The
// flag and the block of start values must name the same season in each call, true with kColdBlock
// and false with kHeatBlock.
std::pair<SeasonInputs, SeasonInputs> AnnualSeasons(const Case& value,
                                                    const StartValueTable& startValues) {
  return {SeasonValuesOr(value, true, startValues.at(static_cast<std::size_t>(kColdBlock))),
          SeasonValuesOr(value, false, startValues.at(static_cast<std::size_t>(kHeatBlock)))};
}

// The two parts are independent: each is added only when the case holds its inputs, and an early
// end of the moist-air part does not stop the yearly one. Both append to the same object, so the
// order of the calls fixes the order of the page, the CSV rows and the images. A case with neither
// gives an empty result.
ToolSections BuildToolSections(const Case& value, const ReportDefaults& defaults,
                               double dotsPerMillimetre) {
  ToolSections sections;
  if (value.moistAir) AddMoistAir(value, dotsPerMillimetre, sections);
  if (value.annual) AddAnnual(value, defaults, dotsPerMillimetre, sections);
  return sections;
}

}  // namespace zarvik
