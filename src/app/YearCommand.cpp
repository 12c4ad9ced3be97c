// `zarvik year`: the year of both seasons' start values and the investment figures.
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
#include "AnnualText.h"
#include "CommandLine.h"
#include "Commands.h"
#include "NumberText.h"
#include "SettingsStore.h"

namespace zarvik {
namespace {

QString Number(double value, int decimals) {
  const ScopedDecimalSeparator comma(',');
  return QString::fromStdString(FormatFixed(value, kResultPrecision, decimals));
}

QString FigureText(const OptionalFigure& figure, int decimals, const QString& unit) {
  if (!figure.value) return QString::fromStdString(figure.reason);
  return Number(*figure.value, decimals) + QLatin1Char(' ') + unit;
}

QString Payback(const OptionalFigure& figure, int years) {
  const ScopedDecimalSeparator comma(',');
  return QString::fromStdString(PaybackText(figure, years));
}

QJsonValue FigureJson(const OptionalFigure& figure) {
  return figure.value ? QJsonValue(*figure.value) : QJsonValue(QJsonValue::Null);
}

QString YearText(const AnnualFigures& f, const AnnualInputs& in, const std::string& warning) {
  const QString money = QStringLiteral("PLN");
  QString text;
  const auto line = [&text](const QString& label, const QString& value) {
    text += QStringLiteral("%1 %2\n").arg(label + QLatin1Char(':'), -44).arg(value);
  };
  line(QStringLiteral("Energia zaoszczędzona w roku"), Number(f.energyKwh, 1) + " kWh");
  line(QStringLiteral("Oszczędność roczna netto S"), Number(f.savingPerYear, 2) + " " + money);
  line(QStringLiteral("Jednorazowa oszczędność na agregacie C3"),
       Number(f.chillerSaving, 2) + " " + money);
  line(QStringLiteral("Nakład netto I0"), Number(f.netInvestment, 2) + " " + money);
  line(QStringLiteral("NPV (%1, r %2 %, g %3 %)")
           .arg(QString::fromStdString(YearsText(in.years, 0)), Number(in.ratePercent, 2),
                Number(in.escalationPercent, 2)),
       Number(f.npv, 2) + " " + money);
  line(QStringLiteral("Prosty okres zwrotu"), Payback(f.simplePayback, in.years));
  line(QStringLiteral("Zdyskontowany okres zwrotu"), Payback(f.discountedPayback, in.years));
  line(QStringLiteral("IRR"), FigureText(f.irrPercent, 2, QStringLiteral("%")));
  line(QStringLiteral("Uniknięta emisja CO2"), Number(f.co2KgPerYear, 1) + " kg/rok");
  if (!warning.empty()) line(QStringLiteral("Uwaga"), QString::fromStdString(warning));
  return text;
}

QString YearJson(const AnnualFigures& f, const std::string& warning) {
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
      {QStringLiteral("warning"), warning.empty() ? QJsonValue(QJsonValue::Null)
                                                  : QJsonValue(QString::fromStdString(warning))},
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
      QStringLiteral(
          "Wynik jako obiekt JSON (klucze energy_kwh, saving_per_year, chiller_saving, "
          "net_investment, npv, simple_payback_years, discounted_payback_years, "
          "irr_percent, co2_kg_per_year; null, gdy wielkość nie istnieje; warning: ostrzeżenie o "
          "nieprawdopodobnych danych sezonów albo null)."));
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
  // Each option's value is checked against its input's one range.
  const std::pair<const QCommandLineOption*, AnnualField> checked[] = {
      {&investment, AnnualField::Investment},
      {&years, AnnualField::Years},
      {&rate, AnnualField::Rate},
      {&escalation, AnnualField::Escalation}};
  for (const auto& [option, field] : checked) {
    if (!parser.isSet(*option)) continue;
    const QString name = option->names().first();
    const std::optional<double> value = CommandLineNumber(parser.value(*option));
    if (!value) return Refuse(QStringLiteral("wartość opcji --%1 nie jest liczbą.").arg(name));
    if (const std::string problem = AnnualRangeProblem(field, *value); !problem.empty()) {
      return Refuse(
          QStringLiteral("wartość opcji --%1 %2.").arg(name, QString::fromStdString(problem)));
    }
    switch (field) {
      case AnnualField::Investment: inputs.investment = *value; break;
      case AnnualField::Years: inputs.years = static_cast<int>(*value); break;
      case AnnualField::Rate: inputs.ratePercent = *value; break;
      default: inputs.escalationPercent = *value; break;
    }
  }

  const AnnualOutcome outcome =
      ComputeAnnual(StartSeason(kColdBlock), StartSeason(kHeatBlock), inputs);
  if (!outcome.figures) return Refuse(QString::fromStdString(outcome.problem));
  PrintOut(parser.isSet(json) ? YearJson(*outcome.figures, outcome.warning)
                              : YearText(*outcome.figures, inputs, outcome.warning));
  return kExitOk;
}

}  // namespace zarvik
