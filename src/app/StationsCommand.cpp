// `zarvik stations`: the built-in stations whose synthetic years the climate method uses.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

#include "CommandOutput.h"
#include "Commands.h"
#include "NumberText.h"
#include "QtText.h"
#include "Stations.h"

namespace zarvik {

// Answers from the built-in station list in one of three forms: an hourly CSV of one station, a
// JSON array of the stations, or an aligned text table. The options are parsed first, and a stray
// argument is refused before anything is looked up. Each form builds its whole text in memory and
// hands it to PrintOut once, then returns success. A write that fails shows up only later, in
// FinishOutput.
int RunStationsCommand(const QStringList& arguments) {
  QCommandLineParser parser;
  AddHelpOption(parser);
  const QCommandLineOption json(
      QStringLiteral("json"),
      QStringLiteral("Lista jako tablica JSON obiektów o kluczach name, zone (1..5), zone_name "
                     "(I..V), latitude, longitude, altitude, source."));
  const QCommandLineOption hourly(
      QStringLiteral("hourly"),
      QStringLiteral("Rok syntetyczny stacji jako godzinowy plik CSV (znacznik czasu;t;RH, rok "
                     "2001, który zaczyna się w poniedziałek) na standardowe wyjście; "
                     "„zarvik year --weather plik --altitude WYSOKOŚĆ” liczy z niego to samo co "
                     "z --station."),
      QStringLiteral("nazwa"));
  parser.addOption(json);
  parser.addOption(hourly);
  if (const std::optional<int> answer = ParseOrAnswer(
          parser, arguments, QStringLiteral("[--json] [--hourly <nazwa>]"),
          QStringLiteral("Wbudowane stacje roku klimatycznego: strefa klimatyczna, położenie i "
                         "źródło normalnych miesięcznych, z których powstaje rok syntetyczny.")))
    return *answer;
  if (!parser.positionalArguments().isEmpty()) {
    return RefuseCommand(
        QStringLiteral("stations"),
        QStringLiteral("nieoczekiwany argument „%1”.").arg(parser.positionalArguments().first()),
        false);
  }
  // Tested before --json, so when both are given the hourly CSV is printed and --json has no
  // effect.
  if (parser.isSet(hourly)) {
    // A null pointer means no station has that name; it must be handled before the dereference
    // below.
    const Station* station = FindStation(parser.value(hourly).toStdString());
    if (station == nullptr) {
      return RefuseCommand(QStringLiteral("stations"),
                           QStringLiteral("nieznana stacja „%1”. Listę stacji podaje polecenie "
                                          "„zarvik stations”.")
                               .arg(parser.value(hourly)),
                           false);
    }
    PrintOut(ToQString(StationHourlyCsv(*station)));
    return kExitOk;
  }
  if (parser.isSet(json)) {
    QJsonArray list;
    for (const Station& station : BuiltInStations()) {
      // The keys are the ones the help text of --json promises to scripts, so the two must change
      // together. Coordinates go in as plain numbers, without the rounding the text table applies.
      list.append(QJsonObject{
          {QStringLiteral("name"), QString::fromStdString(station.name)},
          {QStringLiteral("zone"), station.zone},
          {QStringLiteral("zone_name"), ToQString(ZoneName(station.zone))},
          {QStringLiteral("latitude"), station.latitude},
          {QStringLiteral("longitude"), station.longitude},
          {QStringLiteral("altitude"), station.altitude},
          {QStringLiteral("source"), QString::fromStdString(station.source)},
      });
    }
    PrintOut(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)));
    return kExitOk;
  }
  // A negative width pads on the right and a positive one on the left, so names align left and
  // numbers right: "Stacja" at -12 gets six blanks after it.
  QString text = QStringLiteral("%1 %2 %3 %4 %5\n")
                     .arg(QStringLiteral("Stacja"), -12)
                     .arg(QStringLiteral("Strefa"), -7)
                     .arg(QStringLiteral("Szer. N"), 8)
                     .arg(QStringLiteral("Dł. E"), 8)
                     .arg(QStringLiteral("Wys. [m]"), 9);
  for (const Station& station : BuiltInStations()) {
    const std::string_view zone = ZoneName(station.zone);
    // The widths must equal those of the heading above, or the columns drift apart. They are
    // minimums: a name longer than 12 characters is not cut and pushes its row to the right.
    text += QStringLiteral("%1 %2 %3 %4 %5\n")
                .arg(QString::fromStdString(station.name), -12)
                .arg(ToQString(zone), -7)
                .arg(ShownFixed(station.latitude, 2), 8)
                .arg(ShownFixed(station.longitude, 2), 8)
                .arg(ShownFixed(station.altitude, 0), 9);
  }
  // Guards front(), which is undefined on an empty list. The line quotes the first station's
  // source for the whole table; the JSON form gives the source of each station.
  if (!BuiltInStations().empty()) {
    text += QStringLiteral("\nKażda stacja to rok syntetyczny z norm miesięcznych; źródło: %1\n")
                .arg(QString::fromStdString(BuiltInStations().front().source));
  }
  PrintOut(text);
  return kExitOk;
}

}  // namespace zarvik
