// `zarvik year`: the year of both seasons' start values and the investment figures.
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>
#include <optional>

#include "Annual.h"
#include "AnnualDefaults.h"
#include "CommandLine.h"
#include "Commands.h"
#include "NumberText.h"
#include "SettingsStore.h"

namespace zarvik {
namespace {

QString Number(double value, int decimals) { return FigureText(value, decimals); }

QString FigureText(const OptionalFigure& figure, int decimals, const QString& unit) {
  if (!figure.value) return QString::fromStdString(figure.reason);
  return Number(*figure.value, decimals) + QLatin1Char(' ') + unit;
}

QJsonValue FigureJson(const OptionalFigure& figure) {
  return figure.value ? QJsonValue(*figure.value) : QJsonValue(QJsonValue::Null);
}

QString YearText(const AnnualFigures& f, const AnnualInputs& in) {
  const QString money = QStringLiteral("PLN");
  const QString years = QStringLiteral("lat");
  QString text;
  const auto line = [&text](const QString& label, const QString& value) {
    text += QStringLiteral("%1 %2\n").arg(label + QLatin1Char(':'), -44).arg(value);
  };
  line(QStringLiteral("Energia zaoszczędzona w roku"), Number(f.energyKwh, 1) + " kWh");
  line(QStringLiteral("Oszczędność roczna netto S"), Number(f.savingPerYear, 2) + " " + money);
  line(QStringLiteral("Jednorazowa oszczędność na agregacie C3"),
       Number(f.chillerSaving, 2) + " " + money);
  line(QStringLiteral("Nakład netto I0"), Number(f.netInvestment, 2) + " " + money);
  line(QStringLiteral("NPV (%1 lat, r %2 %, g %3 %)")
           .arg(in.years)
           .arg(Number(in.ratePercent, 2), Number(in.escalationPercent, 2)),
       Number(f.npv, 2) + " " + money);
  line(QStringLiteral("Prosty okres zwrotu"), FigureText(f.simplePayback, 2, years));
  line(QStringLiteral("Zdyskontowany okres zwrotu"), FigureText(f.discountedPayback, 2, years));
  line(QStringLiteral("IRR"), FigureText(f.irrPercent, 2, QStringLiteral("%")));
  line(QStringLiteral("Uniknięta emisja CO2"), Number(f.co2KgPerYear, 1) + " kg/rok");
  return text;
}

QString YearJson(const AnnualFigures& f) {
  const QJsonObject object{
      {QStringLiteral("energy_kwh"), f.energyKwh},
      {QStringLiteral("saving_per_year"), f.savingPerYear},
      {QStringLiteral("chiller_saving"), f.chillerSaving},
      {QStringLiteral("net_investment"), f.netInvestment},
      {QStringLiteral("npv"), f.npv},
      {QStringLiteral("simple_payback_years"), FigureJson(f.simplePayback)},
      {QStringLiteral("discounted_payback_years"), FigureJson(f.discountedPayback)},
      {QStringLiteral("irr_percent"), FigureJson(f.irrPercent)},
      {QStringLiteral("co2_kg_per_year"), f.co2KgPerYear},
  };
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

int Refuse(const QString& message) { return RefuseCommand(QStringLiteral("year"), message, false); }

SeasonInputs StartSeason(int block) {
  SeasonInputs season{};
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    season.at(static_cast<std::size_t>(n)) =
        StartValues.at(static_cast<std::size_t>(block)).at(static_cast<std::size_t>(n));
  }
  return season;
}

}  // namespace

int RunYearCommand(const QStringList& arguments) {
  QCommandLineParser parser;
  AddHelpOption(parser);
  const QCommandLineOption investment(
      QStringLiteral("investment"),
      QStringLiteral("Cena sekcji odzysku I [PLN]: wymiennik, obudowa, automatyka, montaż "
                     "(domyślnie 0)."),
      QStringLiteral("PLN"));
  const QCommandLineOption years(
      QStringLiteral("years"),
      QStringLiteral("Okres eksploatacji N [lata], od 1 do 100 (domyślnie z pliku ustawień, "
                     "inaczej 15)."),
      QStringLiteral("N"));
  const QCommandLineOption rate(
      QStringLiteral("rate"),
      QStringLiteral("Stopa dyskontowa r [%] (domyślnie z pliku ustawień, inaczej 6)."),
      QStringLiteral("%"));
  const QCommandLineOption escalation(
      QStringLiteral("escalation"),
      QStringLiteral("Roczny wzrost cen energii g [%] (domyślnie z pliku ustawień, inaczej 3)."),
      QStringLiteral("%"));
  const QCommandLineOption json(
      QStringLiteral("json"),
      QStringLiteral("Wynik jako obiekt JSON (klucze energy_kwh, saving_per_year, chiller_saving, "
                     "net_investment, npv, simple_payback_years, discounted_payback_years, "
                     "irr_percent, co2_kg_per_year; null, gdy wielkość nie istnieje)."));
  parser.addOptions({investment, years, rate, escalation, json});
  if (const std::optional<int> answer = ParseOrAnswer(
          parser, arguments,
          QStringLiteral("[--investment <PLN>] [--years <N>] [--rate <%>] [--escalation <%>] "
                         "[--json]"),
          QStringLiteral("Opłacalność roczna: lato i zima z wartości startowych pliku "
                         "ustawień, okres zwrotu, NPV, IRR i uniknięta emisja CO2.")))
    return *answer;
  if (!parser.positionalArguments().isEmpty()) {
    return Refuse(
        QStringLiteral("nieoczekiwany argument „%1”.").arg(parser.positionalArguments().first()));
  }

  LoadSettings();
  AnnualInputs inputs = LoadAnnualDefaults();
  if (parser.isSet(investment)) {
    const std::optional<double> value = CommandLineNumber(parser.value(investment));
    if (!value) return Refuse(QStringLiteral("wartość opcji --investment nie jest liczbą."));
    inputs.investment = *value;
  }
  if (parser.isSet(years)) {
    bool ok = false;
    const int value = parser.value(years).trimmed().toInt(&ok);
    if (!ok || value < 1 || value > kMaxYears) {
      return Refuse(QStringLiteral("wartość opcji --years musi być liczbą całkowitą od 1 do 100."));
    }
    inputs.years = value;
  }
  for (const auto& [option, target] :
       {std::pair{&rate, &inputs.ratePercent}, std::pair{&escalation, &inputs.escalationPercent}}) {
    if (!parser.isSet(*option)) continue;
    const std::optional<double> value = CommandLineNumber(parser.value(*option));
    if (!value || *value < kMinRatePercent || *value > kMaxRatePercent) {
      return Refuse(QStringLiteral("wartość opcji --%1 musi być liczbą od -99 do 1000 (%).")
                        .arg(option->names().first()));
    }
    *target = *value;
  }

  const AnnualOutcome outcome =
      ComputeAnnual(StartSeason(kColdBlock), StartSeason(kHeatBlock), inputs);
  if (!outcome.figures) return Refuse(QString::fromStdString(outcome.problem));
  PrintOut(parser.isSet(json) ? YearJson(*outcome.figures) : YearText(*outcome.figures, inputs));
  return kExitOk;
}

}  // namespace zarvik
