// The window's own options (help, version) and the subcommand table, with Polish answers.
#include "CommandLine.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <memory>

#include "CommandOutput.h"
#include "Commands.h"
#include "SettingsStore.h"
#include "WindowLoader.h"

namespace zarvik {

namespace {

// Decides what a start of the program does. The first argument is matched against one table of
// subcommands, and a match is handed back as an index, with which the table row is run later.
// Other starts go through the window's own options: help, version and usage errors are answered at
// once and leave an exit code, and a request with neither index nor code is left for the window.
// The global help is built from the same table, so a new row appears there by itself.
struct Subcommand {
  const char* name;
  const char* summary;                       // one line of the program's help
  int (*run)(const QStringList& arguments);  // nullptr for a command that paints
  bool paints;  // needs the offscreen painting of a GUI application (fonts, PDF): run by the
                // window's library, which holds what paints
};

// The subcommands, in the order the help lists them.
const std::array kSubcommands{
    Subcommand{"air", "Własności powietrza wilgotnego: entalpia, wilgotność, punkt rosy.",
               RunAirCommand, false},
    Subcommand{"batch", "Przegląd portfela: opłacalność odzysku dla każdej centrali z tabeli CSV.",
               RunBatchCommand, false},
    Subcommand{"year", "Opłacalność roczna: lato i zima, okres zwrotu, NPV, IRR, emisja CO2.",
               RunYearCommand, false},
    Subcommand{"report", "Raport przypadku (.zarvik.json) jako PDF/A i CSV, bez okna.", nullptr,
               true},
    Subcommand{"stations", "Wbudowane stacje roku klimatycznego (rok syntetyczny z norm).",
               RunStationsCommand, false},
};

const QString kProgram = QStringLiteral("zarvik");

QString GlobalHelp() {
  QString text = QStringLiteral(
      "Użycie: zarvik [opcje] [plik.zarvik.json]\n"
      "       zarvik <polecenie> [opcje polecenia]\n"
      "\n"
      "Opłacalność odzysku chłodu i ciepła w centrali wentylacyjnej. Bez opcji otwiera okno\n"
      "programu, z plikiem przypadku otwiera go w oknie.\n"
      "\n"
      "Opcje:\n"
      "  -h, --help     Wyświetla tę pomoc.\n"
      "  -v, --version  Wyświetla nazwę i wersję programu.\n");
  if (!kSubcommands.empty()) {
    text += QStringLiteral("\nPolecenia:\n");
    for (const Subcommand& command : kSubcommands) {
      text += QStringLiteral("  %1%2\n")
                  .arg(QString::fromLatin1(command.name).leftJustified(9),
                       QString::fromUtf8(command.summary));
    }
    text += QStringLiteral("\nPomoc polecenia: zarvik <polecenie> --help\n");
  }
  text += QStringLiteral("\nUstawienia: %1 (zob. man zarvik).\n")
              .arg(QString::fromStdString(SettingsFilePath().string()));
  return text;
}

// A single argument naming an existing file: a case file the window opens.
bool OpensCaseFile(const QStringList& positional) {
  return positional.size() == 1 && QFileInfo(positional.first()).isFile();
}

// Why the arguments name no case file the window could open, or an empty text when they name no
// file at all (a word that is no subcommand).
QString CaseFileProblem(const QStringList& positional) {
  if (positional.size() > 1)
    return QStringLiteral("okno otwiera jeden plik przypadku naraz (podano argumentów: %1).")
        .arg(positional.size());
  const QString& name = positional.first();
  const QFileInfo file(name);
  if (file.exists()) return QStringLiteral("nie można otworzyć „%1”: to nie jest plik.").arg(name);
  // A word without a dot or a slash is taken for a mistyped subcommand.
  if (!name.contains(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))) return {};
  return QStringLiteral("nie można otworzyć pliku „%1”: nie ma takiego pliku.").arg(name);
}

}  // namespace

QString VersionText() { return QStringLiteral("Zarvik %1\n").arg(QStringLiteral(ZARVIK_VERSION)); }

StartRequest ParseStartArguments(const QStringList& arguments) {
  StartRequest request;
  if (arguments.size() > 1) {
    for (std::size_t i = 0; i < kSubcommands.size(); ++i) {
      if (arguments[1] == QLatin1String(kSubcommands[i].name)) {
        request.subcommand = static_cast<int>(i);
        return request;
      }
    }
  }
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  parser.addOption(help);
  parser.addOption(version);
  // The toolkit's own options of a window program (-platform offscreen, -style ...), kept quiet.
  for (const char* name :
       {"platform", "platformpluginpath", "platformtheme", "display", "style", "stylesheet",
        "geometry", "qwindowgeometry", "qwindowtitle", "qwindowicon", "session", "plugin"}) {
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("x"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : {"reverse", "nograb", "dograb", "sync", "widgetcount"}) {
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  const bool parsed = parser.parse(arguments);
  if (parsed && parser.isSet(help)) {
    PrintOut(GlobalHelp());
    request.exitCode = kExitOk;
  } else if (parsed && parser.isSet(version)) {
    PrintOut(VersionText());
    request.exitCode = kExitOk;
  } else if (parsed && OpensCaseFile(parser.positionalArguments())) {
    // The window opens the file once it is shown.
  } else if (!parsed || !parser.positionalArguments().isEmpty()) {
    QString message;
    if (!parser.unknownOptionNames().isEmpty()) {
      const QString name = parser.unknownOptionNames().first();
      message = QStringLiteral("zarvik: nieznana opcja „%1%2”.\n")
                    .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
    } else if (!parsed) {
      message = QStringLiteral("zarvik: brak wartości opcji lub błędna opcja.\n");
    } else if (const QString problem = CaseFileProblem(parser.positionalArguments());
               !problem.isEmpty()) {
      message = QStringLiteral("zarvik: %1\n").arg(problem);
    } else {
      message = QStringLiteral("zarvik: nieznane polecenie „%1”.\n")
                    .arg(parser.positionalArguments().first());
    }
    PrintError(message + QLatin1Char('\n') + GlobalHelp());
    request.exitCode = kExitUsage;
  }
  return request;
}

int RunSubcommand(int index, int& argc, char** argv, const QStringList& arguments) {
  const Subcommand& command = kSubcommands.at(static_cast<std::size_t>(index));
  // Must come before the application object below: a painting command needs a GUI application, and
  // a process can hold only one. It also keeps the null function pointer of "report" from being
  // called.
  if (command.paints) return RunPaintingCommand(argc, argv, arguments);
  InstallQuietMessageHandler();
  QCoreApplication app(argc, argv);
  LoadPolishToolkitTexts(app);
  // Dropping the program's name puts the subcommand's name in first place, where the command line
  // parser expects a program name and skips it.
  return command.run(arguments.mid(1));
}

}  // namespace zarvik
