// The window's own options (help, version) and the subcommand table, with Polish answers.
#include "CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "Commands.h"
#include "NumberText.h"
#include "SettingsStore.h"

namespace zarvik {

namespace {

struct Subcommand {
  const char* name;
  const char* summary;  // one line of the program's help
  int (*run)(const QStringList& arguments);
  bool paints;  // needs the offscreen painting of a GUI application (fonts, PDF)
};

// The subcommands, in the order the help lists them.
const std::array kSubcommands{
    Subcommand{"air", "Własności powietrza wilgotnego: entalpia, wilgotność, punkt rosy.",
               RunAirCommand, false},
    Subcommand{"batch", "Przegląd portfela: opłacalność odzysku dla każdej centrali z tabeli CSV.",
               RunBatchCommand, false},
    Subcommand{"year", "Opłacalność roczna: lato i zima, okres zwrotu, NPV, IRR, emisja CO2.",
               RunYearCommand, false},
    Subcommand{"report", "Raport przypadku (.zarvik.json) jako PDF/A i CSV, bez okna.",
               RunReportCommand, true},
    Subcommand{"stations", "Wbudowane stacje roku klimatycznego (rok syntetyczny z norm).",
               RunStationsCommand, false},
};

const QString kProgram = QStringLiteral("zarvik");

QString GlobalHelp() {
  QString text = QStringLiteral(
      "Użycie: zarvik [opcje]\n"
      "       zarvik <polecenie> [opcje polecenia]\n"
      "\n"
      "Opłacalność odzysku chłodu i ciepła w centrali wentylacyjnej. Bez opcji otwiera okno\n"
      "programu.\n"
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
              .arg(QFile::decodeName(SettingsFilePath().c_str()));
  return text;
}

// The error number of the first write to standard output that failed; 0 while none has.
int& LostOutputError() {
  static int error = 0;
  return error;
}

// Why a write to standard output failed, as a Polish clause.
QString OutputFailureReason(int error) {
  switch (error) {
    case ENOSPC: return QStringLiteral("brak miejsca na urządzeniu");
    case EDQUOT: return QStringLiteral("przekroczony przydział miejsca na dysku");
    case EFBIG: return QStringLiteral("plik przekroczyłby dopuszczalny rozmiar");
    case EBADF: return QStringLiteral("standardowe wyjście jest zamknięte");
    case EPIPE: return QStringLiteral("odbiorca zamknął potok");
    case EACCES:
    case EPERM: return QStringLiteral("brak prawa zapisu");
    case EIO: return QStringLiteral("błąd wejścia-wyjścia urządzenia");
    default: return QStringLiteral("błąd systemu nr %1").arg(error);
  }
}

// What a file name or "-"/"" (standard input/output) names: device and inode after symbolic
// links, or the absolute normal form of the name when nothing is there yet.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::filesystem::path path;

  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    if (a.exists != b.exists) return false;
    if (a.exists) return a.device == b.device && a.inode == b.inode;
    return !a.path.empty() && a.path == b.path;
  }
};

FileIdentity IdentityOfDescriptor(int descriptor) {
  FileIdentity identity;
  struct stat status {};
  // Only a regular file can be both read and replaced; a terminal or a pipe is no file to lose.
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    identity.exists = true;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
  }
  return identity;
}

FileIdentity IdentityOfName(const QString& name) {
  FileIdentity identity;
  const std::filesystem::path path(QFile::encodeName(name).toStdString());
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    identity.exists = true;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    return identity;
  }
  std::error_code error;
  identity.path = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  if (error) identity.path.clear();
  return identity;
}

// Qt's own Polish texts for the parser's messages, whatever the user's locale.
void LoadPolishToolkitTexts(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_pl"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
}

}  // namespace

QString VersionText() { return QStringLiteral("Zarvik %1\n").arg(QStringLiteral(ZARVIK_VERSION)); }

std::optional<double> CommandLineNumber(const QString& text) {
  const std::string bytes = text.trimmed().toStdString();
  std::optional<double> value = ParseNumber(bytes);
  if (!value) {
    const ScopedDecimalSeparator comma(',');
    value = ParseNumber(bytes);
  }
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}

int RefuseCommand(const QString& command, const QString& message, bool pointToHelp) {
  QString text = QStringLiteral("zarvik %1: %2\n").arg(command, message);
  if (pointToHelp) text += QStringLiteral("Pomoc: zarvik %1 --help\n").arg(command);
  PrintError(text);
  return kExitUsage;
}

void PrintOut(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  const auto size = static_cast<std::size_t>(bytes.size());
  errno = 0;
  const bool written =
      std::fwrite(bytes.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0;
  if (!written && LostOutputError() == 0) LostOutputError() = errno != 0 ? errno : EIO;
}

void PrintError(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
  std::fflush(stderr);
}

int FinishOutput(int exitCode) {
  errno = 0;
  if ((std::fflush(stdout) != 0 || std::ferror(stdout) != 0) && LostOutputError() == 0)
    LostOutputError() = errno != 0 ? errno : EIO;
  if (LostOutputError() == 0) return exitCode;
  PrintError(QStringLiteral("zarvik: nie można zapisać wyniku na standardowe wyjście: %1.\n")
                 .arg(OutputFailureReason(LostOutputError())));
  return exitCode != kExitOk ? exitCode : kExitUsage;
}

QString FigureText(double value, int decimals) {
  const ScopedDecimalSeparator comma(',');
  return QString::fromStdString(FormatFixed(value, kResultPrecision, decimals));
}

QString OptionSpelling(const QString& name) {
  return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

std::optional<int> RefuseOutputOverInput(const QString& command, const QStringList& outputs,
                                         const QStringList& inputs) {
  const auto standard = [](const QString& name) {
    return name.isEmpty() || name == QLatin1String("-");
  };
  const auto outputIdentity = [&](const QString& name) {
    return standard(name) ? IdentityOfDescriptor(STDOUT_FILENO) : IdentityOfName(name);
  };
  const auto outputShown = [&](const QString& name) {
    return standard(name) ? QStringLiteral("standardowe wyjście")
                          : QStringLiteral("plik wyniku „%1”").arg(name);
  };
  for (qsizetype o = 0; o < outputs.size(); ++o) {
    const FileIdentity written = outputIdentity(outputs[o]);
    for (const QString& input : inputs) {
      const bool fromStandardInput = input == QLatin1String("-");
      const FileIdentity read =
          fromStandardInput ? IdentityOfDescriptor(STDIN_FILENO) : IdentityOfName(input);
      if (!(read == written)) continue;
      return RefuseCommand(
          command,
          QStringLiteral("%1 to %2: zapis wyniku zastąpiłby dane wejściowe; podaj inny plik "
                         "wyniku.")
              .arg(outputShown(outputs[o]), fromStandardInput
                                                ? QStringLiteral("standardowe wejście")
                                                : QStringLiteral("plik wejściowy „%1”").arg(input)),
          false);
    }
    for (qsizetype other = 0; other < o; ++other) {
      if (!(outputIdentity(outputs[other]) == written)) continue;
      return RefuseCommand(command,
                           QStringLiteral("%1 i %2 to ten sam plik: jeden wynik zastąpiłby drugi; "
                                          "podaj różne pliki wyników.")
                               .arg(outputShown(outputs[other]), outputShown(outputs[o])),
                           false);
    }
  }
  return std::nullopt;
}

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
  } else if (!parsed || !parser.positionalArguments().isEmpty()) {
    QString message;
    if (!parser.unknownOptionNames().isEmpty()) {
      const QString name = parser.unknownOptionNames().first();
      message = QStringLiteral("zarvik: nieznana opcja „%1%2”.\n")
                    .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
    } else if (!parsed) {
      message = QStringLiteral("zarvik: brak wartości opcji lub błędna opcja.\n");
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
  // A subcommand's standard error carries its own Polish messages only: the toolkit's notes about
  // its environment (a missing runtime folder, the offscreen platform) are not for the user.
  qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) PrintError(message + QLatin1Char('\n'));
      });
  std::unique_ptr<QCoreApplication> app;
  if (command.paints) {
    // Fonts and PDF painting need a GUI application, but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  LoadPolishToolkitTexts(*app);
  return command.run(arguments.mid(1));
}

void AddHelpOption(QCommandLineParser& parser) {
  parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Wyświetla tę pomoc.")));
}

std::optional<int> ParseOrAnswer(QCommandLineParser& parser, const QStringList& arguments,
                                 const QString& synopsis, const QString& description) {
  const QString name = arguments.value(0);
  const bool parsed = parser.parse(arguments);
  // The option table of the toolkit's help, under Polish headings of our own.
  const auto help = [&] {
    QString options = parser.helpText();
    const qsizetype start = options.indexOf(QLatin1String("\n\n"));
    options = start >= 0 ? options.mid(start + 2) : options;
    const qsizetype table = options.indexOf(QLatin1String("\n  -"));
    options = table >= 0 ? options.mid(table + 1) : options;
    return QStringLiteral("Użycie: zarvik %1 %2\n\n%3\n\nOpcje:\n%4")
        .arg(name, synopsis, description, options);
  };
  if (parsed && parser.isSet(QStringLiteral("help"))) {
    PrintOut(help());
    return kExitOk;
  }
  if (!parsed) {
    if (parser.unknownOptionNames().isEmpty()) return RefuseCommand(name, parser.errorText(), true);
    const QString option = parser.unknownOptionNames().first();
    return RefuseCommand(
        name,
        QStringLiteral("nieznana opcja „%1%2”.")
            .arg(option.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), option),
        true);
  }
  return std::nullopt;
}

}  // namespace zarvik
