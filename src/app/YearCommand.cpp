// `zarvik year`: the year of both seasons' start values and the investment figures.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "Annual.h"
#include "AnnualChecks.h"
#include "AnnualDefaults.h"
#include "AnnualSettings.h"
#include "AnnualText.h"
#include "CaseFile.h"
#include "ClimateYear.h"
#include "CommandOutput.h"
#include "Commands.h"
#include "NumberText.h"
#include "QtText.h"
#include "SettingDecl.h"
#include "SettingsStore.h"
#include "WeatherFigures.h"
#include "YearEvaluation.h"

namespace zarvik {
namespace {

// A figure without a value prints its reason in place of a number, and then the decimals and the
// unit play no part. With a value of 7.5, two decimals and "%", the number is rounded for show and
// the unit follows after one space.
QString FigureText(const OptionalFigure& figure, int decimals, const QString& unit) {
  if (!figure.value) return QString::fromStdString(figure.reason);
  return ShownFixed(*figure.value, decimals) + QLatin1Char(' ') + unit;
}

// No test for a missing value here: the whole figure goes to PaybackText together with the period
// in years, so the wording for a payback that does not exist is settled there and not by
// FigureText.
QString Payback(const OptionalFigure& figure, int years) {
  return QString::fromStdString(PaybackText(figure, years, kScreenNumbers));
}

// A missing figure becomes JSON null, so its key stays in the object and a reader can tell "does
// not exist" from 0. The reason text is dropped here; it reaches the user through the plain text
// form.
QJsonValue FigureJson(const OptionalFigure& figure) {
  return figure.value ? QJsonValue(*figure.value) : QJsonValue(QJsonValue::Null);
}

// Builds the plain text of the figures for both methods: alone for the design method, after
// ClimateText for a climate year. The inputs must be those the figures were computed from, because
// the NPV label quotes their years, rate and escalation beside the result.
QString YearText(const AnnualFigures& f, const AnnualInputs& in, const std::string& warning) {
  const QString money = QStringLiteral("PLN");
  QString text;
  // The label with its colon is padded on the right to 44 characters, so values start in the same
  // column: "IRR:" takes 4 characters and gets 40 spaces. A longer label is not cut but pushes its
  // value to the right. The second arg() scans the label already inserted, so a label must not
  // contain a percent sign directly followed by a digit.
  const auto line = [&text](const QString& label, const QString& value) {
    text += QStringLiteral("%1 %2\n").arg(label + QLatin1Char(':'), -44).arg(value);
  };
  line(QStringLiteral("Energia zaoszczędzona w roku"), ShownFixed(f.energyKwh, 1) + " kWh");
  line(QStringLiteral("Oszczędność roczna netto S"), ShownFixed(f.savingPerYear, 2) + " " + money);
  line(QStringLiteral("Jednorazowa oszczędność na agregacie C3"),
       ShownFixed(f.chillerSaving, 2) + " " + money);
  line(QStringLiteral("Nakład netto I0"), ShownFixed(f.netInvestment, 2) + " " + money);
  // The three-argument arg() fills the markers in one pass, so the inserted texts are not searched
  // for markers themselves. The percent signs followed by a space or a comma are plain text and
  // stay as they are.
  line(QStringLiteral("NPV (%1, r %2 %, g %3 %)")
           .arg(QString::fromStdString(YearsText(in.years, 0, kScreenNumbers)),
                ShownFixed(in.ratePercent, 2), ShownFixed(in.escalationPercent, 2)),
       ShownFixed(f.npv, 2) + " " + money);
  line(QStringLiteral("Prosty okres zwrotu"), Payback(f.simplePayback, in.years));
  line(QStringLiteral("Zdyskontowany okres zwrotu"), Payback(f.discountedPayback, in.years));
  line(QStringLiteral("IRR"), FigureText(f.irrPercent, 2, QStringLiteral("%")));
  line(QStringLiteral("Uniknięta emisja CO2"), ShownFixed(f.co2KgPerYear, 1) + " kg/rok");
  if (!warning.empty()) line(QStringLiteral("Uwaga"), QString::fromStdString(warning));
  return text;
}

// The same null rule as FigureJson, for optional numbers that carry no reason with them.
QJsonValue OptionalJson(const std::optional<double>& value) {
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The monthly means go out as a bare array in the order of the source, without month names, so a
// reader depends on the position. The keys are also listed in the help text of --json and have to
// be changed in both places.
QJsonObject WeatherJson(const WeatherFigures& w) {
  QJsonArray months;
  for (const double mean : w.monthlyMeans) months.append(mean);
  return QJsonObject{{QStringLiteral("min"), w.minimum},
                     {QStringLiteral("max"), w.maximum},
                     {QStringLiteral("p1"), w.p1},
                     {QStringLiteral("p99"), w.p99},
                     {QStringLiteral("heating_degree_days"), w.heatingDegreeDays},
                     {QStringLiteral("hours_below_minus_10"), w.hoursBelowMinus10},
                     {QStringLiteral("monthly_means"), months}};
}

// The climate year's part of the JSON object: what it counted and its weather.
struct ClimateJsonParts {
  // Also chooses the method: null, the default, makes YearJson report "design" and leave out the
  // climate keys. Both pointers are borrowed, so what they point to must live until YearJson
  // returns.
  const ClimateYear* year = nullptr;
  // May be null on its own; the "weather" key is then left out while the other climate keys
  // remain.
  const WeatherFigures* weather = nullptr;
  // Empty when no heat price was given; the JSON then says null and does not show the winter e1
  // price that the text form falls back to.
  std::optional<double> heatPricePerKwh;
  // A plain number because the caller has already put the winter e2 price in place of a missing
  // one.
  double humidifierPrice = 0.0;
};

// Returns one indented JSON object. QJsonObject keeps its keys sorted, so the order of the entries
// and inserts below does not show in the output. Called without parts it describes the design
// method.
QString YearJson(const AnnualFigures& f, const std::string& warning,
                 const ClimateJsonParts& parts = {}) {
  const ClimateYear* climate = parts.year;
  // These keys are present for both methods, so a reader can use them without looking at "method"
  // first. A figure that does not exist and an empty warning are null, not a missing key or an
  // empty string.
  QJsonObject object{
      {QStringLiteral("energy_kwh"), f.energyKwh},
      {QStringLiteral("saving_per_year"), f.savingPerYear},
      {QStringLiteral("chiller_saving"), f.chillerSaving},
      {QStringLiteral("net_investment"), f.netInvestment},
      {QStringLiteral("npv"), f.npv},
      {QStringLiteral("simple_payback_years"), FigureJson(f.simplePayback)},
      {QStringLiteral("discounted_payback_years"), FigureJson(f.discountedPayback)},
      {QStringLiteral("irr_percent"), FigureJson(f.irrPercent)},
      {QStringLiteral("co2_kg_per_year"), f.co2KgPerYear},
      {QStringLiteral("method"),
       climate != nullptr ? QStringLiteral("climate") : QStringLiteral("design")},
      {QStringLiteral("warning"), warning.empty() ? QJsonValue(QJsonValue::Null)
                                                  : QJsonValue(QString::fromStdString(warning))},
  };
  // For the design method the keys below are absent, not null, so a reader should look at "method"
  // before asking for them.
  if (climate != nullptr) {
    object.insert(QStringLiteral("heat_kwh"), climate->heatKwh);
    object.insert(QStringLiteral("cold_kwh"), climate->coldKwh);
    object.insert(QStringLiteral("operating_hours"), climate->operatingHours);
    object.insert(QStringLiteral("heating_hours"), climate->heatingHours);
    object.insert(QStringLiteral("cooling_hours"), climate->coolingHours);
    object.insert(QStringLiteral("bypass_hours"), climate->bypassHours);
    object.insert(QStringLiteral("frost_hours"), climate->frostHours);
    object.insert(QStringLiteral("design_energy_kwh"), climate->designEnergyKwh);
    // One object per month in the order of the climate year's list; the month is known by its
    // position alone.
    QJsonArray months;
    for (const MonthEnergy& month : climate->months) {
      months.append(QJsonObject{{QStringLiteral("heat_kwh"), month.heatKwh},
                                {QStringLiteral("cold_kwh"), month.coldKwh}});
    }
    object.insert(QStringLiteral("monthly"), months);
    object.insert(QStringLiteral("humidification_kwh"), climate->humidificationKwh);
    // Null means that no heating limit applies and heat is used through the whole year, the case
    // the text form words as "brak".
    object.insert(QStringLiteral("heating_limit"), OptionalJson(climate->heatingLimit));
    object.insert(QStringLiteral("heating_limit_hours"), climate->heatingLimitHours);
    object.insert(QStringLiteral("heat_price_per_kwh"), OptionalJson(parts.heatPricePerKwh));
    object.insert(QStringLiteral("humidifier_price_per_kwh"), parts.humidifierPrice);
    if (parts.weather != nullptr)
      object.insert(QStringLiteral("weather"), WeatherJson(*parts.weather));
  }
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// Describes the climate year itself: weather, prices, schedule, recovered energy, hours and a
// table of months. The year, the weather and its figures must come from one evaluation, and the
// heating season supplies the e1 and e2 prices used where no price of its own was given.
QString ClimateText(const ClimateYear& y, const ClimateInputs& in, const WeatherYear& weather,
                    const WeatherFigures& w, const SeasonInputs& heat) {
  QString text;
  // Has to keep the layout of the same helper in YearText, since both texts are printed as one
  // block and their values should line up. The two leading spaces of a sub-item count towards the
  // 44 characters.
  const auto line = [&text](const QString& label, const QString& value) {
    text += QStringLiteral("%1 %2\n").arg(label + QLatin1Char(':'), -44).arg(value);
  };
  const QString degrees = QStringLiteral(" °C");
  line(QStringLiteral("Metoda"), QStringLiteral("rok klimatyczny, godzina po godzinie"));
  line(QStringLiteral("Pogoda"), QString::fromStdString(weather.sourceLabel));
  line(QStringLiteral("  temperatura min / max"),
       ShownFixed(w.minimum, 1) + QStringLiteral(" / ") + ShownFixed(w.maximum, 1) + degrees);
  line(QStringLiteral("  percentyl 1 % / 99 %"),
       ShownFixed(w.p1, 1) + QStringLiteral(" / ") + ShownFixed(w.p99, 1) + degrees);
  line(QStringLiteral("  stopniodni grzania (18 °C, dni < 15 °C)"),
       ShownFixed(w.heatingDegreeDays, 0) + QStringLiteral(" K·d"));
  line(QStringLiteral("  godziny poniżej -10 °C"), QString::number(w.hoursBelowMinus10));
  line(QStringLiteral("Granica ogrzewania"),
       y.heatingLimit ? ShownFixed(*y.heatingLimit, 1) + QStringLiteral(" °C (średnia dobowa)")
                      : QStringLiteral("brak: grzanie przez cały rok"));
  // Without a price for the year the winter e1 is shown, and the line says so, so that the user
  // can tell a default from an entered price.
  const std::optional<double> heatPrice = HeatPricePerKwh(in);
  line(QStringLiteral("Cena ciepła"),
       heatPrice ? ShownFixed(*heatPrice, 4) + QStringLiteral(" PLN/kWh")
                 : ShownFixed(heat[kE1Slot], 4) + QStringLiteral(" PLN/kWh (e1 zimy)"));
  line(QStringLiteral("Cena energii elektrycznej e2"),
       ShownFixed(heat[kE2Slot], 4) + QStringLiteral(" PLN/kWh"));
  line(QStringLiteral("Harmonogram"), QString::fromStdString(ScheduleDescription(in.schedule)));
  line(QStringLiteral("Temperatura nawiewu t zad"), ShownFixed(in.supplySetpoint, 1) + " °C");
  line(QStringLiteral("Ochrona przed szronieniem"),
       in.frostProtection ? QStringLiteral("tak") : QStringLiteral("nie"));
  line(QStringLiteral("Ciepło odzyskane"), ShownFixed(y.heatKwh, 1) + " kWh");
  line(QStringLiteral("Chłód odzyskany"), ShownFixed(y.coldKwh, 1) + " kWh");
  // Shown only when an indoor winter humidity is set, as there is no humidifying to save
  // otherwise; the JSON form writes its humidification key regardless. The price falls back to the
  // winter e2, as it does for the JSON in RunYearCommand.
  if (in.winterIndoorRh) {
    line(QStringLiteral("Nawilżanie zaoszczędzone"),
         ShownFixed(y.humidificationKwh, 1) + QStringLiteral(" kWh (po ") +
             ShownFixed(in.humidifierPrice.value_or(heat[kE2Slot]), 4) +
             QStringLiteral(" PLN/kWh)"));
  }
  line(QStringLiteral("Energia metodą obliczeniową (porównanie)"),
       ShownFixed(y.designEnergyKwh, 1) + " kWh");
  line(QStringLiteral("Godziny pracy"), QString::number(y.operatingHours));
  line(QStringLiteral("  w tym grzanie / chłodzenie / bypass"),
       QStringLiteral("%1 / %2 / %3").arg(y.heatingHours).arg(y.coolingHours).arg(y.bypassHours));
  line(QStringLiteral("  w tym z ochroną przed szronieniem"), QString::number(y.frostHours));
  line(QStringLiteral("  obejście poniżej t zad poza sezonem"),
       QString::number(y.heatingLimitHours));
  // January comes first, to match the index of the months in the climate year. The names are UTF-8
  // bytes, so they must pass through fromUtf8 before padding; the widths then count characters and
  // not bytes.
  static const char* const kMonths[12] = {"styczeń",  "luty",        "marzec",   "kwiecień",
                                          "maj",      "czerwiec",    "lipiec",   "sierpień",
                                          "wrzesień", "październik", "listopad", "grudzień"};
  // The widths 12, 16 and 16 must equal those of the rows below. A negative width aligns to the
  // left, a positive one to the right. The longest month name, "październik", has 11 characters
  // and so fits in 12.
  text += QStringLiteral("%1 %2 %3\n")
              .arg(QStringLiteral("Miesiąc"), -12)
              .arg(QStringLiteral("ciepło [kWh]"), 16)
              .arg(QStringLiteral("chłód [kWh]"), 16);
  // The count is fixed at 12, so the climate year must hold at least twelve months. "maj" is
  // followed by 9 spaces of padding and one separator, then the two energies aligned to the right.
  for (std::size_t m = 0; m < 12; ++m) {
    text += QStringLiteral("%1 %2 %3\n")
                .arg(QString::fromUtf8(kMonths[m]), -12)
                .arg(ShownFixed(y.months[m].heatKwh, 1), 16)
                .arg(ShownFixed(y.months[m].coldKwh, 1), 16);
  }
  text += QStringLiteral("Średnie temperatury miesięcy [°C]:");
  for (const double mean : w.monthlyMeans) text += QLatin1Char(' ') + ShownFixed(mean, 1);
  text += QLatin1Char('\n');
  return text;
}

// Fixes the command's name, so that a refusal in RunYearCommand is a single return statement whose
// value becomes the exit code.
int Refuse(const QString& message) { return RefuseCommand(QStringLiteral("year"), message, false); }

}  // namespace

// Later sources override earlier ones: start values and annual defaults, then the case file, then
// the options. The merged inputs are evaluated once and printed as text or JSON. Refusals return
// before the results are printed, so a refused command leaves no partial result behind.
int RunYearCommand(const QStringList& arguments) {
  QCommandLineParser parser;
  AddHelpOption(parser);
  // The default shown in the help is read from the setting's declaration, so changing the
  // declaration changes the help with it. The years, rate and escalation options follow the same
  // rule.
  const QCommandLineOption investment(
      QStringLiteral("investment"),
      QStringLiteral("Cena sekcji odzysku I [PLN]: wymiennik, obudowa, automatyka, montaż "
                     "(domyślnie %1).")
          .arg(ShownGeneral(kInvestmentSetting.defaultValue)),
      QStringLiteral("PLN"));
  const QCommandLineOption years(QStringLiteral("years"),
                                 QStringLiteral("Okres eksploatacji N [lata], %1 (%2).")
                                     .arg(ToQString(SettingRangeText(kYearsSetting)),
                                          ToQString(SettingDefaultHint(kYearsSetting))),
                                 QStringLiteral("N"));
  const QCommandLineOption rate(QStringLiteral("rate"),
                                QStringLiteral("Stopa dyskontowa r [%] (%1).")
                                    .arg(ToQString(SettingDefaultHint(kRateSetting))),
                                QStringLiteral("%"));
  const QCommandLineOption escalation(QStringLiteral("escalation"),
                                      QStringLiteral("Roczny wzrost cen energii g [%] (%1).")
                                          .arg(ToQString(SettingDefaultHint(kEscalationSetting))),
                                      QStringLiteral("%"));
  // The key list in this help is written by hand and must be kept in step with YearJson and
  // WeatherJson.
  const QCommandLineOption json(
      QStringLiteral("json"),
      QStringLiteral(
          "Wynik jako obiekt JSON (klucze energy_kwh, saving_per_year, chiller_saving, "
          "net_investment, npv, simple_payback_years, discounted_payback_years, "
          "irr_percent, co2_kg_per_year, method, warning: ostrzeżenie o nieprawdopodobnych danych "
          "sezonów; null, gdy wielkość nie istnieje; z rokiem "
          "klimatycznym także heat_kwh, cold_kwh, operating_hours, heating_hours, "
          "cooling_hours, bypass_hours, frost_hours, design_energy_kwh i monthly, a także "
          "humidification_kwh, heating_limit, heating_limit_hours, heat_price_per_kwh, "
          "humidifier_price_per_kwh i weather: min, max, p1, p99, heating_degree_days, "
          "hours_below_minus_10, monthly_means)."));
  const QCommandLineOption caseFile(
      QStringLiteral("case"),
      QStringLiteral("Sezony (i dane roczne, jeśli są) z pliku przypadku .zarvik.json zamiast "
                     "wartości startowych; sezon, którego plik nie ma, z wartości startowych."),
      QStringLiteral("plik"));
  const QCommandLineOption weather(
      QStringLiteral("weather"),
      QStringLiteral("Rok klimatyczny z pliku pogodowego: EPW, godzinowy CSV "
                     "(znacznik czasu;t;RH) albo typowy rok meteorologiczny ministerstwa "
                     "(plik tekstowy, 46 kolumn)."),
      QStringLiteral("plik"));
  const QCommandLineOption station(
      QStringLiteral("station"),
      QStringLiteral("Rok klimatyczny (syntetyczny) wbudowanej stacji; listę podaje "
                     "„zarvik stations”."),
      QStringLiteral("nazwa"));
  const QCommandLineOption hours(QStringLiteral("hours"),
                                 QStringLiteral("Godziny pracy OD-DO, np. 8-18 (domyślnie 0-24)."),
                                 QStringLiteral("OD-DO"));
  const QCommandLineOption days(QStringLiteral("days"),
                                QStringLiteral("Dni pracy: pn-pt, pn-sb albo pn-nd (domyślnie)."),
                                QStringLiteral("dni"));
  const QCommandLineOption setpoint(
      QStringLiteral("supply-setpoint"),
      QStringLiteral("Temperatura nawiewu t zad [°C], powyżej której wymiennik nie grzeje "
                     "(domyślnie 20)."),
      QStringLiteral("°C"));
  const QCommandLineOption frost(
      QStringLiteral("frost-protection"),
      QStringLiteral("Ochrona przed szronieniem: tak (domyślnie) albo nie."),
      QStringLiteral("tak|nie"));
  const QCommandLineOption exhaustRh(
      QStringLiteral("exhaust-rh"),
      QStringLiteral("Wilgotność względna powietrza wywiewanego zimą [%] (domyślnie 40)."),
      QStringLiteral("%"));
  const QCommandLineOption moisture(
      QStringLiteral("moisture-efficiency"),
      QStringLiteral("Sprawność odzysku wilgoci latem [%] (domyślnie 0: wymiennik płytowy)."),
      QStringLiteral("%"));
  const QCommandLineOption heatingLimit(
      QStringLiteral("heating-limit"),
      QStringLiteral("Granica ogrzewania [°C]: w dni o średniej temperaturze zewnętrznej nie "
                     "niższej nawiew nie jest grzany (domyślnie 15, próg stopniodni Eurostatu); "
                     "„nie”: grzanie przez cały rok."),
      QStringLiteral("°C|nie"));
  const QCommandLineOption winterRh(
      QStringLiteral("winter-indoor-rh"),
      QStringLiteral("Wilgotność względna powietrza wewnętrznego utrzymywana zimą nawilżaczem "
                     "[%], przy T wew zimy; z --moisture-efficiency odzysk wilgoci zimą "
                     "(domyślnie bez nawilżania)."),
      QStringLiteral("%"));
  const QCommandLineOption humidifierPrice(
      QStringLiteral("humidifier-price"),
      QStringLiteral("Cena energii nawilżania [PLN/kWh] (domyślnie e2 zimy: nawilżacz parowy "
                     "elektryczny)."),
      QStringLiteral("PLN/kWh"));
  const QCommandLineOption summerRh(
      QStringLiteral("summer-exhaust-rh"),
      QStringLiteral("Wilgotność względna powietrza wywiewanego latem [%], przy T wew lata "
                     "(domyślnie 50)."),
      QStringLiteral("%"));
  const QCommandLineOption summerX(
      QStringLiteral("summer-exhaust-x"),
      QStringLiteral("Zawartość wilgoci powietrza wywiewanego latem [g/kg] zamiast "
                     "--summer-exhaust-rh."),
      QStringLiteral("g/kg"));
  const QCommandLineOption heatPrice(
      QStringLiteral("heat-price"),
      QStringLiteral("Cena ciepła odzyskanego w roku (domyślnie e1 zimy), w jednostce "
                     "--heat-price-unit."),
      QStringLiteral("cena"));
  const QCommandLineOption heatPriceUnit(
      QStringLiteral("heat-price-unit"),
      QStringLiteral("Jednostka ceny ciepła: kWh (PLN/kWh, domyślnie) albo GJ (PLN/GJ)."),
      QStringLiteral("kWh|GJ"));
  const QCommandLineOption altitude(
      QStringLiteral("altitude"),
      QStringLiteral("Wysokość stacji pliku pogodowego bez ciśnienia [m n.p.m.] (domyślnie "
                     "poziom morza)."),
      QStringLiteral("m"));
  // An option has to be listed here to be recognised. The option objects are used again below to
  // ask the parser for values, so they must stay alive for the whole function.
  parser.addOptions({investment,    years,           rate,      escalation, json,
                     caseFile,      weather,         station,   hours,      days,
                     setpoint,      frost,           exhaustRh, moisture,   heatingLimit,
                     winterRh,      humidifierPrice, summerRh,  summerX,    heatPrice,
                     heatPriceUnit, altitude});
  // A returned value means the command line has been answered already and is the exit code to end
  // with; an empty one means the options are parsed and the command goes on.
  if (const std::optional<int> answer = ParseOrAnswer(
          parser, arguments,
          QStringLiteral("[--case <plik>] [--weather <plik> | --station <nazwa>] "
                         "[--hours <OD-DO>] [--days <dni>] [--supply-setpoint <°C>] "
                         "[--frost-protection <tak|nie>] [--exhaust-rh <%>] "
                         "[--moisture-efficiency <%>] [--heating-limit <°C|nie>] "
                         "[--winter-indoor-rh <%>] [--humidifier-price <PLN/kWh>] "
                         "[--summer-exhaust-rh <%> | --summer-exhaust-x <g/kg>] "
                         "[--heat-price <cena>] "
                         "[--heat-price-unit <kWh|GJ>] [--altitude <m>] "
                         "[--investment <PLN>] [--years <N>] "
                         "[--rate <%>] [--escalation <%>] [--json]"),
          QStringLiteral("Opłacalność roczna: lato i zima z wartości startowych pliku "
                         "ustawień, okres zwrotu, NPV, IRR i uniknięta emisja CO2.")))
    return *answer;
  // The command takes options only. A case file named without --case is therefore refused, instead
  // of being ignored while the start values are computed.
  if (!parser.positionalArguments().isEmpty()) {
    return Refuse(
        QStringLiteral("nieoczekiwany argument „%1”.").arg(parser.positionalArguments().first()));
  }

  const Settings settings = LoadSettings();
  AnnualInputs inputs = LoadAnnualDefaults();
  // Returns a copy, so the case file can replace a season without touching the settings. at()
  // throws for a block outside the start values instead of reading past them.
  const auto start = [&settings](int block) {
    return settings.StartValues.at(static_cast<std::size_t>(block));
  };
  SeasonInputs coldSeason = start(kColdBlock);
  SeasonInputs heatSeason = start(kHeatBlock);
  // Empty means the design method. From here on, whether this holds a value decides if climate
  // options are accepted and which method is evaluated.
  std::optional<ClimateInputs> climate;
  if (parser.isSet(caseFile)) {
    const CaseReadResult read = LoadCase(parser.value(caseFile).toStdString());
    if (!read.value) return Refuse(QString::fromStdString(read.error));
    // Notices do not stop the command. They go to standard error, so standard output still holds
    // nothing but the result and --json stays readable by a program.
    for (const std::string& notice : read.notices) {
      PrintError(QStringLiteral("zarvik year: uwaga: %1\n").arg(QString::fromStdString(notice)));
    }
    // The third argument is the fallback: a case with only one season keeps the start values for
    // the other.
    coldSeason = SeasonValuesOr(*read.value, true, coldSeason);
    heatSeason = SeasonValuesOr(*read.value, false, heatSeason);
    // The case's annual data replace the defaults as a whole; they are not merged field by field.
    if (read.value->annual) inputs = *read.value->annual;
    // Climate data stored in a case whose method is not the climate year are not taken over. Such
    // a case counts as having no climate year, and a climate option given with it needs --weather
    // or --station too.
    if (read.value->climate && read.value->climate->method == YearMethod::Climate)
      climate = read.value->climate;
  }
  if (parser.isSet(weather) && parser.isSet(station)) {
    return Refuse(QStringLiteral("podaj jedno źródło pogody: --weather albo --station, nie oba."));
  }
  if (parser.isSet(weather) || parser.isSet(station)) {
    // Starts from the case's climate inputs where there are some, so that a new weather source
    // keeps the case's schedule, setpoint and prices. Without them the defaults of ClimateInputs
    // apply.
    ClimateInputs chosen = climate.value_or(ClimateInputs{});
    chosen.method = YearMethod::Climate;
    // The source that was not given is cleared, so a station from the case cannot remain beside a
    // file from the command line, or the other way round.
    chosen.station = parser.isSet(station) ? parser.value(station).toStdString() : std::string();
    chosen.weatherPath =
        parser.isSet(weather) ? parser.value(weather).toStdString() : std::string();
    // The checksum taken over from the case belongs to its former weather file and says nothing
    // about the source chosen now.
    chosen.weatherChecksum.clear();
    climate = chosen;
  }
  // An option with no effect on the design method is refused, not silently dropped: --hours 8-18
  // alone gets a message naming "hours". A new climate option must be added to this list as well
  // as to the parser.
  for (const QCommandLineOption* option :
       {&hours, &days, &setpoint, &frost, &exhaustRh, &moisture, &heatingLimit, &winterRh,
        &humidifierPrice, &summerRh, &summerX, &heatPrice, &heatPriceUnit, &altitude}) {
    if (parser.isSet(*option) && !climate) {
      return Refuse(QStringLiteral("opcja --%1 dotyczy roku klimatycznego: podaj też --weather "
                                   "albo --station.")
                        .arg(option->names().first()));
    }
  }
  if (climate) {
    if (parser.isSet(hours)) {
      const std::optional<Schedule> parsed = ParseScheduleHours(parser.value(hours).toStdString());
      if (!parsed) {
        return Refuse(QStringLiteral("wartość opcji --hours musi mieć postać OD-DO z godzinami od "
                                     "0 do 24, np. 8-18, a ma „%1”.")
                          .arg(parser.value(hours)));
      }
      // Only the two hours are copied from the parsed schedule. Copying it whole would also
      // overwrite the working days that came from the case.
      climate->schedule.fromHour = parsed->fromHour;
      climate->schedule.toHour = parsed->toHour;
    }
    if (parser.isSet(days)) {
      const std::optional<ScheduleDays> parsed =
          ParseScheduleDays(parser.value(days).toStdString());
      if (!parsed) {
        return Refuse(QStringLiteral("wartość opcji --days musi być jedną z: pn-pt, pn-sb, pn-nd, "
                                     "a ma „%1”.")
                          .arg(parser.value(days)));
      }
      climate->schedule.days = *parsed;
    }
    if (parser.isSet(frost)) {
      // Spaces around the word are ignored but its case is not: "TAK" is refused, unlike the unit
      // of --heat-price-unit, which is compared without regard to case.
      const QString value = parser.value(frost).trimmed();
      if (value != QLatin1String("tak") && value != QLatin1String("nie")) {
        return Refuse(
            QStringLiteral("wartość opcji --frost-protection musi być „tak” albo „nie”."));
      }
      climate->frostProtection = value == QLatin1String("tak");
    }
    // The entries of one such list must have the same type, so these plain numbers are handled
    // apart from the optional ones further down. An option that is not set leaves the value from
    // the case or the default.
    for (const auto& [option, target] : {std::pair{&setpoint, &climate->supplySetpoint},
                                         std::pair{&exhaustRh, &climate->exhaustRh},
                                         std::pair{&moisture, &climate->moistureEfficiency}}) {
      if (!parser.isSet(*option)) continue;
      const std::optional<double> value = CommandLineNumber(parser.value(*option));
      if (!value) {
        return Refuse(
            QStringLiteral("wartość opcji --%1 nie jest liczbą.").arg(option->names().first()));
      }
      *target = *value;
    }
    if (parser.isSet(heatingLimit)) {
      const QString value = parser.value(heatingLimit).trimmed();
      // "nie" empties the limit, which means heating all year, and so differs from leaving the
      // option out, which keeps the limit already in place. With "12" the limit becomes 12 °C; any
      // other word is refused.
      if (value == QLatin1String("nie")) {
        climate->heatingLimit.reset();
      } else if (const std::optional<double> limit = CommandLineNumber(value)) {
        climate->heatingLimit = *limit;
      } else {
        return Refuse(QStringLiteral("wartość opcji --heating-limit musi być liczbą (°C) albo "
                                     "„nie”, a ma „%1”.")
                          .arg(value));
      }
    }
    if (parser.isSet(summerRh) && parser.isSet(summerX)) {
      return Refuse(
          QStringLiteral("podaj jedną wilgotność powietrza wywiewanego latem: "
                         "--summer-exhaust-rh albo --summer-exhaust-x, nie obie."));
    }
    // Sets the unit alone; the price is not converted, so a price taken from the case is read in
    // the new unit. As 1 GJ is about 277.8 kWh, 90 PLN/GJ equals about 0.324 PLN/kWh.
    if (parser.isSet(heatPriceUnit)) {
      const QString value = parser.value(heatPriceUnit).trimmed();
      if (value.compare(QLatin1String("kWh"), Qt::CaseInsensitive) == 0) {
        climate->heatPriceUnit = HeatPriceUnit::Kwh;
      } else if (value.compare(QLatin1String("GJ"), Qt::CaseInsensitive) == 0) {
        climate->heatPriceUnit = HeatPriceUnit::Gigajoule;
      } else {
        return Refuse(
            QStringLiteral("wartość opcji --heat-price-unit musi być „kWh” albo „GJ”, a ma „%1”.")
                .arg(value));
      }
    }
    // These inputs are optional, and being empty has a meaning of its own, such as the winter e2
    // for the humidifier price. An option that is not set must therefore leave its target alone
    // and not write 0.
    for (const auto& [option, target] :
         {std::pair{&winterRh, &climate->winterIndoorRh},
          std::pair{&humidifierPrice, &climate->humidifierPrice},
          std::pair{&summerRh, &climate->summerExhaustRh},
          std::pair{&summerX, &climate->summerExhaustX}, std::pair{&heatPrice, &climate->heatPrice},
          std::pair{&altitude, &climate->weatherAltitude}}) {
      if (!parser.isSet(*option)) continue;
      const std::optional<double> value = CommandLineNumber(parser.value(*option));
      if (!value) {
        return Refuse(
            QStringLiteral("wartość opcji --%1 nie jest liczbą.").arg(option->names().first()));
      }
      *target = *value;
    }
    // Runs once the options are merged in, so it judges the final combination, and it covers
    // climate data from a case even when no climate option was given. The full stop is added here,
    // so the problem text comes without one.
    if (const std::string problem = CheckClimateInputs(*climate); !problem.empty())
      return Refuse(QString::fromStdString(problem) + QLatin1Char('.'));
  }
  // Each option's value is checked against its input's one range.
  const std::pair<const QCommandLineOption*, AnnualField> checked[] = {
      {&investment, AnnualField::Investment},
      {&years, AnnualField::Years},
      {&rate, AnnualField::Rate},
      {&escalation, AnnualField::Escalation}};
  // These options apply to both methods and override the case's annual data. The number is parsed
  // first, then checked against its field's range, and only then stored.
  for (const auto& [option, field] : checked) {
    if (!parser.isSet(*option)) continue;
    const QString name = option->names().first();
    const std::optional<double> value = CommandLineNumber(parser.value(*option));
    if (!value) return Refuse(QStringLiteral("wartość opcji --%1 nie jest liczbą.").arg(name));
    if (const std::string problem = AnnualRangeProblem(field, *value); !problem.empty()) {
      return Refuse(
          QStringLiteral("wartość opcji --%1 %2.").arg(name, QString::fromStdString(problem)));
    }
    // The range check has to come before this, because converting a double that does not fit into
    // int is undefined. The default branch stands for the escalation, so a field added to the list
    // above needs a case of its own or it would overwrite that value.
    switch (field) {
      case AnnualField::Investment: inputs.investment = *value; break;
      case AnnualField::Years: inputs.years = static_cast<int>(*value); break;
      case AnnualField::Rate: inputs.ratePercent = *value; break;
      default: inputs.escalationPercent = *value; break;
    }
  }

  // One evaluation of the year, as the window and the report make it.
  YearBasis basis;
  basis.cold = coldSeason;
  basis.heat = heatSeason;
  basis.annual = inputs;
  // The basis holds climate inputs even when there is no climate year; default ones then fill the
  // place, and the method inside them tells EvaluateYear which way to compute.
  basis.climate = climate.value_or(ClimateInputs{});
  if (climate) basis.climate.method = YearMethod::Climate;
  const YearEvaluation evaluation = EvaluateYear(basis, nullptr, kScreenNumbers);
  // Must stay ahead of the dereference below: a null pointer means the year could not be computed,
  // and Problem() gives the text for the refusal.
  if (evaluation.Figures() == nullptr) return Refuse(QString::fromStdString(evaluation.Problem()));
  if (!evaluation.weatherNotice.empty()) {
    PrintError(QStringLiteral("zarvik year: uwaga: %1\n")
                   .arg(QString::fromStdString(evaluation.weatherNotice)));
  }
  const AnnualFigures& figures = *evaluation.Figures();
  // A copy, because the warning about the coldest hour may be appended to it below.
  std::string warning = evaluation.Warning();
  if (evaluation.climate) {
    // Relies on an evaluation with a climate result also holding its year and its weather, since
    // both are dereferenced without a test.
    const ClimateYear& year = *evaluation.climate->year;
    const WeatherFigures weatherFigures = ComputeWeatherFigures(*evaluation.weather);
    // Appended with one space when a warning is already there, so "A." and "B." become "A. B.";
    // alone it gets no leading space.
    if (const std::string cold =
            ColdestHourWarning(*evaluation.weather, weatherFigures, kScreenNumbers);
        !cold.empty())
      warning += (warning.empty() ? "" : " ") + cold;
    // Points to values of this block, which is enough because YearJson copies what it needs into
    // its text before the block ends.
    ClimateJsonParts parts;
    parts.year = &year;
    parts.weather = &weatherFigures;
    parts.heatPricePerKwh = HeatPricePerKwh(basis.climate);
    // The same fallback to the winter e2 as in ClimateText, so both forms give one price. The heat
    // price above is passed without a fallback and may become null.
    parts.humidifierPrice = basis.climate.humidifierPrice.value_or(heatSeason[kE2Slot]);
    // The plus signs bind tighter than the conditional, so the text form is the climate part
    // followed by the annual figures, while the JSON form is a single object holding both.
    PrintOut(parser.isSet(json) ? YearJson(figures, warning, parts)
                                : ClimateText(year, basis.climate, *evaluation.weather,
                                              weatherFigures, heatSeason) +
                                      YearText(figures, inputs, warning));
    return kExitOk;
  }
  // Reached for the design method. Without climate parts YearJson writes "design" as the method
  // and no climate keys.
  PrintOut(parser.isSet(json) ? YearJson(figures, warning) : YearText(figures, inputs, warning));
  return kExitOk;
}

}  // namespace zarvik
