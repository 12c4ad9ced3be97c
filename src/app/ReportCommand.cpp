// `zarvik report`: the report of a case file as PDF/A (and a CSV table) without a window.
#include <QDateTime>
#include <QFile>

#include "AnnualDefaults.h"
#include "CaseFile.h"
#include "CaseReport.h"
#include "CommandOutput.h"
#include "Commands.h"
#include "QtText.h"
#include "SettingsStore.h"

namespace zarvik {

// Turns one case file into a PDF report and, on request, a CSV table. The arguments are parsed and
// checked first, then the outputs are compared with the input, and only then is the case loaded
// and written out. Each failure leaves at once through RefuseCommand with the usage exit code, so
// later steps can rely on a valid case and distinct file names.
int RunReportCommand(const QStringList& arguments) {
  QCommandLineParser parser;
  AddHelpOption(parser);
  const QCommandLineOption pdf(QStringList{QStringLiteral("pdf")},
                               QStringLiteral("Plik PDF/A raportu (wymagany)."),
                               QStringLiteral("PLIK.pdf"));
  const QCommandLineOption csv(QStringList{QStringLiteral("csv")},
                               QStringLiteral("Plik CSV z danymi i wynikami (opcjonalny)."),
                               QStringLiteral("PLIK.csv"));
  parser.addOption(pdf);
  parser.addOption(csv);
  if (const auto answer = ParseOrAnswer(
          parser, arguments,
          QStringLiteral("PRZYPADEK.zarvik.json --pdf PLIK.pdf [--csv PLIK.csv]"),
          QStringLiteral("Zapisuje raport przypadku (dane, wzory z liczbami, wyniki obu sezonów) "
                         "jako PDF/A z osadzonymi czcionkami,\na na życzenie także tabelę CSV.")))
    return *answer;
  const auto usage = [](const QString& message) {
    return RefuseCommand(QStringLiteral("report"), message, true);
  };
  if (parser.positionalArguments().size() != 1)
    return usage(QStringLiteral("podaj dokładnie jeden plik przypadku."));
  // An empty name must be refused here, because RefuseOutputOverInput would take it for standard
  // output.
  if (!parser.isSet(pdf) || parser.value(pdf).isEmpty())
    return usage(QStringLiteral("brak opcji --pdf z nazwą pliku raportu."));

  QStringList outputs{parser.value(pdf)};
  if (parser.isSet(csv) && !parser.value(csv).isEmpty()) outputs << parser.value(csv);
  // Has to come before the writing: an output naming the case file would replace the user's input.
  if (const std::optional<int> refused =
          RefuseOutputOverInput(arguments.value(0), outputs, parser.positionalArguments()))
    return *refused;

  const QString casePath = parser.positionalArguments().first();
  const CaseReadResult read = LoadCase(QFile::encodeName(casePath).toStdString());
  if (!read.value) return RefuseCommand(QStringLiteral("report"), ToQString(read.error), false);
  // Notices go to standard error and leave the exit code alone; the report is still written.
  for (const std::string& notice : read.notices)
    PrintError(QStringLiteral("zarvik report: uwaga: %1\n").arg(ToQString(notice)));

  // What the case lacks comes from the settings file, as in the window.
  const ReportDefaults defaults{LoadSettings().StartValues, LoadAnnualDefaults()};
  QString error;
  // The order matters: the CSV is attempted only after the PDF succeeded, and `error` holds the
  // text of whichever writer failed. A failed CSV thus ends the command with an error although the
  // PDF was already written.
  if (!WriteReportPdf(*read.value, defaults, QDateTime::currentDateTime(), parser.value(pdf),
                      &error) ||
      (parser.isSet(csv) && !WriteReportCsv(*read.value, defaults, parser.value(csv), &error))) {
    return RefuseCommand(QStringLiteral("report"), error, false);
  }
  return kExitOk;
}

}  // namespace zarvik
