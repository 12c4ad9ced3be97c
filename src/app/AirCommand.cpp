// `zarvik air`: every property of one moist-air state, as text or as a JSON object.
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <array>
#include <optional>
#include <string_view>

#include "AirInputs.h"
#include "AirUnits.h"
#include "CommandOutput.h"
#include "Commands.h"
#include "NumberText.h"
#include "Psychrometrics.h"
#include "QtText.h"

namespace zarvik {
namespace {

// A figure of the quantity given in its SI base unit, as the air window shows it.
QString Shown(AirQuantity quantity, double value) {
  // The command has no switch for units, so decimals and unit names are both asked for in SI and
  // cannot disagree.
  constexpr bool kIp = false;
  return QStringLiteral("%1 %2").arg(ShownFixed(value, DisplayDecimals(quantity, kIp)),
                                     ToQString(DisplayUnitName(quantity, kIp)));
}

// Serves the dew point and the wet bulb, which are both temperatures and may both be missing;
// `absent` is the text shown in place of the figure.
QString ShownOrAbsent(const std::optional<double>& value, std::string_view absent) {
  return value ? Shown(AirQuantity::Temperature, *value) : ToQString(absent);
}

// The labels of the air window, its decimals and units, and its texts for an absent figure.
QString PropertyText(const AirProperties& air) {
  // The humidity ratio is held in kg/kg and shown in g/kg, hence the factor 1000: 0.0075 becomes
  // 7.5. PropertyJson scales it the same way, so both outputs agree.
  const std::array<std::pair<QString, QString>, 8> rows{{
      {QStringLiteral("Temperatura t"), Shown(AirQuantity::Temperature, air.dryBulb)},
      {QStringLiteral("Wilgotność względna φ"), Shown(AirQuantity::Humidity, air.relativeHumidity)},
      {QStringLiteral("Zawartość wilgoci x"),
       Shown(AirQuantity::HumidityRatio, air.humidityRatio * 1000.0)},
      {QStringLiteral("Entalpia i"), Shown(AirQuantity::Enthalpy, air.enthalpy)},
      {QStringLiteral("Punkt rosy t r"), ShownOrAbsent(air.dewPoint, kNoDewPointText)},
      {QStringLiteral("Termometr mokry t m"), ShownOrAbsent(air.wetBulb, kNoWetBulbText)},
      {QStringLiteral("Gęstość ρ"), Shown(AirQuantity::Density, air.density)},
      {QStringLiteral("Ciśnienie barometryczne"), Shown(AirQuantity::Pressure, air.pressure)},
  }};
  QString text;
  for (const auto& [label, value] : rows) {
    // The negative width pads the label on the right to 25 characters. The longest one, "Ciśnienie
    // barometryczne:", has 24, so the values line up; a label longer than 25 would push its value
    // out of the column.
    text += QStringLiteral("%1 %2\n").arg(label + QLatin1Char(':'), -25).arg(value);
  }
  return text;
}

// A missing figure becomes null and its key stays in the object, so a reader can count on the same
// eight keys for every state.
QJsonValue OptionalJson(const std::optional<double>& value) {
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Unlike the text, the numbers go out unrounded and without units. QJsonObject sorts its keys, so
// the printed order is not the order of this list.
QString PropertyJson(const AirProperties& air) {
  const QJsonObject object{
      {QStringLiteral("t"), air.dryBulb},
      {QStringLiteral("rh"), air.relativeHumidity},
      {QStringLiteral("x"), air.humidityRatio * 1000.0},
      {QStringLiteral("h"), air.enthalpy},
      {QStringLiteral("t_dp"), OptionalJson(air.dewPoint)},
      {QStringLiteral("t_wb"), OptionalJson(air.wetBulb)},
      {QStringLiteral("rho"), air.density},
      {QStringLiteral("p"), air.pressure},
  };
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

int Refuse(const QString& message) { return RefuseCommand(QStringLiteral("air"), message, false); }

}  // namespace

// Checks which options are present before it reports a bad number, and computes only when both are
// in order: first the site's pressure, then the air state at that pressure. Every refusal returns
// before anything is printed as a result.
int RunAirCommand(const QStringList& arguments) {
  QCommandLineParser parser;
  AddHelpOption(parser);
  const QString number = QStringLiteral("liczba");
  const QCommandLineOption dryBulb(QStringLiteral("t"),
                                   QStringLiteral("Temperatura termometru suchego [°C]."), number);
  const QCommandLineOption humidity(QStringLiteral("rh"),
                                    QStringLiteral("Wilgotność względna [%]."), number);
  const QCommandLineOption wetBulb(QStringLiteral("twb"),
                                   QStringLiteral("Temperatura termometru mokrego [°C]."), number);
  const QCommandLineOption dewPoint(QStringLiteral("tdp"),
                                    QStringLiteral("Temperatura punktu rosy [°C]."), number);
  const QCommandLineOption ratio(QStringLiteral("x"), QStringLiteral("Zawartość wilgoci [g/kg]."),
                                 number);
  const QCommandLineOption altitude(
      QStringLiteral("altitude"),
      QStringLiteral("Wysokość n.p.m. [m] (atmosfera standardowa; domyślnie 0)."), number);
  const QCommandLineOption pressure(QStringLiteral("pressure"),
                                    QStringLiteral("Ciśnienie barometryczne [Pa]."), number);
  const QCommandLineOption json(QStringLiteral("json"),
                                QStringLiteral("Wynik jako obiekt JSON (klucze t, rh, x, h, t_dp, "
                                               "t_wb, rho, p)."));
  parser.addOptions({dryBulb, humidity, wetBulb, dewPoint, ratio, altitude, pressure, json});
  // A returned code means that the command ends here; only without one are the options below read.
  if (const std::optional<int> answer = ParseOrAnswer(
          parser, arguments,
          QStringLiteral("-t <°C> (--rh <%> | --twb <°C> | --tdp <°C> | -x <g/kg>) "
                         "[--altitude <m> | --pressure <Pa>] [--json]"),
          QStringLiteral("Własności powietrza wilgotnego: temperatura termometru suchego i jedna "
                         "wielkość wilgotności wyznaczają stan powietrza.")))
    return *answer;
  if (!parser.positionalArguments().isEmpty()) {
    return Refuse(
        QStringLiteral("nieoczekiwany argument „%1”.").arg(parser.positionalArguments().first()));
  }

  // The value of an option that must be a number.
  QString badOption;
  const auto value = [&](const QCommandLineOption& option) -> std::optional<double> {
    const std::optional<double> parsed = CommandLineNumber(parser.value(option));
    if (!parsed && badOption.isEmpty()) badOption = OptionSpelling(option.names().first());
    return parsed;
  };

  if (!parser.isSet(dryBulb)) return Refuse(QStringLiteral("brak opcji -t."));
  // Ties each humidity option to the kind of input it stands for. The pointers refer to the local
  // options above, which live until the function returns.
  const std::array<std::pair<const QCommandLineOption*, HumidityKind>, 4> kinds{{
      {&humidity, HumidityKind::RelativeHumidity},
      {&wetBulb, HumidityKind::WetBulb},
      {&dewPoint, HumidityKind::DewPoint},
      {&ratio, HumidityKind::HumidityRatio},
  }};
  AirStateInput stateInput;
  int humidityOptions = 0;
  // Runs through all four options instead of stopping at the first, so that the count shows a
  // conflict: --rh 50 with --twb 12 gives 2 and is refused below, as is a count of 0. With a count
  // of 1, `stateInput` holds just that option's kind and number.
  for (const auto& [option, kind] : kinds) {
    if (!parser.isSet(*option)) continue;
    ++humidityOptions;
    stateInput.kind = kind;
    stateInput.humidity = value(*option).value_or(0.0);
  }
  if (humidityOptions != 1) {
    return Refuse(QStringLiteral("podaj dokładnie jedną z opcji --rh, --twb, --tdp, -x."));
  }
  // Both options set the same pressure, one through the standard atmosphere and one directly, so
  // neither could be given precedence without ignoring the other.
  if (parser.isSet(altitude) && parser.isSet(pressure)) {
    return Refuse(QStringLiteral("podaj --altitude albo --pressure, nie obie."));
  }
  // Read after the humidity, which decides the message when both are wrong: for -t abc --rh 5x it
  // names --rh.
  stateInput.dryBulb = value(dryBulb).value_or(0.0);
  // With neither option given, the site keeps its default values.
  SiteInput site;
  if (parser.isSet(pressure)) {
    // A pressure given directly must switch off the calculation from the altitude.
    site.byAltitude = false;
    site.pressure = value(pressure).value_or(0.0);
  } else if (parser.isSet(altitude)) {
    site.altitude = value(altitude).value_or(0.0);
  }
  // Has to stay after the last call of `value` and before SitePressure, or a mistyped number would
  // be computed as 0.
  if (!badOption.isEmpty()) {
    return Refuse(QStringLiteral("wartość opcji %1 nie jest liczbą.").arg(badOption));
  }

  const PressureOutcome sitePressure = SitePressure(site);
  // A missing pressure comes with its own error text, which is passed on as the refusal; the same
  // holds for the air state below.
  if (!sitePressure.pressure) return Refuse(QString::fromStdString(sitePressure.error));
  const AirOutcome outcome = ComputeAir(stateInput, *sitePressure.pressure);
  if (!outcome.properties) return Refuse(QString::fromStdString(outcome.error));
  PrintOut(parser.isSet(json) ? PropertyJson(*outcome.properties)
                              : PropertyText(*outcome.properties));
  return kExitOk;
}

}  // namespace zarvik
