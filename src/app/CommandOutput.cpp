// What every subcommand shares: its Polish answers and errors, the numbers of its text output,
// the check of standard output and of outputs that are inputs.
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "CommandOutput.h"
#include "Commands.h"
#include "NumberText.h"
#include "Platform.h"

namespace zarvik {

namespace {

// The error number of the first write to standard output that failed; 0 while none has.
int& LostOutputError() {
  // The reference lets PrintOut and FinishOutput read and set one value for the whole process.
  // Both assign only while it is 0, so the first cause survives later failures.
  static int error = 0;
  return error;
}

// Why a write to standard output failed, as a Polish clause.
QString OutputFailureReason(int error) {
  switch (error) {
    case ENOSPC: return QStringLiteral("brak miejsca na urządzeniu");
#ifdef EDQUOT  // POSIX: Windows' C runtime has no disk quotas to tell
    case EDQUOT: return QStringLiteral("przekroczony przydział miejsca na dysku");
#endif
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
  // Selects the field that counts: `file` when true, `path` when false. A default-made identity
  // has neither and equals nothing, not even itself.
  bool exists = false;
  platform::FileIdentity file;
  std::filesystem::path path;

  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    // A file that is there never equals a name with nothing behind it. Two existing ones compare
    // by `file` alone, so differently spelled names can match.
    if (a.exists != b.exists) return false;
    if (a.exists) return a.file == b.file;
    // An empty path means the identity is unknown. Without this test two unknowns, such as a piped
    // input and a terminal output, would count as the same file and be refused.
    return !a.path.empty() && a.path == b.path;
  }
};

FileIdentity IdentityOfDescriptor(int descriptor) {
  FileIdentity identity;
  const platform::FileStatus status = platform::StatusOfDescriptor(descriptor);
  // Only a regular file can be both read and replaced; a terminal or a pipe is no file to lose.
  if (status.kind == platform::FileKind::Regular) {
    identity.exists = true;
    identity.file = status.identity;
  }
  return identity;
}

FileIdentity IdentityOfName(const QString& name) {
  FileIdentity identity;
  const std::filesystem::path path(name.toStdString());
  const platform::FileStatus status = platform::StatusOfPath(path);
  // Anything found under the name counts here, a directory or a device too, whereas
  // IdentityOfDescriptor accepts regular files only.
  if (status.kind != platform::FileKind::Missing) {
    identity.exists = true;
    identity.file = status.identity;
    return identity;
  }
  std::error_code error;
  // The name is made absolute first because weakly_canonical can leave a relative name relative
  // when its first part does not exist. With neither file present, "a.pdf" and "./a.pdf" then end
  // as the same path.
  identity.path = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  // A name that could not be resolved gets the empty path, which matches nothing, so it causes no
  // refusal.
  if (error) identity.path.clear();
  return identity;
}

}  // namespace

void InstallQuietMessageHandler() {
  // The lambda captures nothing because Qt takes a plain function pointer here. Debug, info and
  // warning messages are dropped; critical and fatal ones go to standard error through PrintError.
  qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) PrintError(message + QLatin1Char('\n'));
      });
}

void LoadPolishToolkitTexts(QCoreApplication& app) {
  // The application owns the translator as its parent, since installTranslator takes no ownership.
  // If loading fails nothing is installed, and the toolkit's messages keep their untranslated
  // wording.
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_pl"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
}

std::optional<double> CommandLineNumber(const QString& text) {
  const std::string bytes = text.trimmed().toStdString();
  // The file format is tried first and the screen format only when that fails, so a text both
  // accept gets its file reading. Surrounding blanks are already trimmed.
  std::optional<double> value = ParseNumber(bytes, kFileNumbers);
  if (!value) value = ParseNumber(bytes, kScreenNumbers);
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}

int RefuseCommand(const QString& command, const QString& message, bool pointToHelp) {
  // Both texts go into one arg() call, which fills the markers in a single pass. A message that
  // quotes a file name containing "%1" therefore stays intact; chained calls would substitute
  // inside it.
  QString text = QStringLiteral("zarvik %1: %2\n").arg(command, message);
  if (pointToHelp) text += QStringLiteral("Pomoc: zarvik %1 --help\n").arg(command);
  PrintError(text);
  return kExitUsage;
}

void PrintOut(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  const auto size = static_cast<std::size_t>(bytes.size());
  // Cleared so that a failure which sets no errno is recorded as EIO rather than as a stale,
  // unrelated cause.
  errno = 0;
  // The flush brings a device error to light now instead of leaving it with the buffered bytes. An
  // empty text passes: 0 bytes written equals size 0.
  const bool written =
      std::fwrite(bytes.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0;
  // The caller gets no sign of the loss; it is kept here until FinishOutput reports it.
  if (!written && LostOutputError() == 0) LostOutputError() = errno != 0 ? errno : EIO;
}

void PrintError(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
  std::fflush(stderr);
}

int FinishOutput(int exitCode) {
  errno = 0;
  // ferror also catches a write that failed earlier and left only the stream's error mark; errno
  // is then still 0, and EIO stands in for the cause.
  if ((std::fflush(stdout) != 0 || std::ferror(stdout) != 0) && LostOutputError() == 0)
    LostOutputError() = errno != 0 ? errno : EIO;
  if (LostOutputError() == 0) return exitCode;
  PrintError(QStringLiteral("zarvik: nie można zapisać wyniku na standardowe wyjście: %1.\n")
                 .arg(OutputFailureReason(LostOutputError())));
  // Said once: a later call (the program's, after the window's library answered) stays quiet.
  LostOutputError() = 0;
  // The mark must go together with the stored error, or the next call would find ferror set and
  // report the loss again as EIO.
  std::clearerr(stdout);
  // An earlier failure keeps its own code: kExitFailedRows (1) stays 1, while kExitOk (0) becomes
  // kExitUsage (2).
  return exitCode != kExitOk ? exitCode : kExitUsage;
}

QString OptionSpelling(const QString& name) {
  return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

std::optional<int> RefuseOutputOverInput(const QString& command, const QStringList& outputs,
                                         const QStringList& inputs) {
  // Used for outputs only. Among the inputs just "-" means the standard stream, and an empty input
  // name is looked up as a name.
  const auto standard = [](const QString& name) {
    return name.isEmpty() || name == QLatin1String("-");
  };
  const auto outputIdentity = [&](const QString& name) {
    return standard(name) ? IdentityOfDescriptor(platform::kStandardOutput) : IdentityOfName(name);
  };
  const auto outputShown = [&](const QString& name) {
    return standard(name) ? QStringLiteral("standardowe wyjście")
                          : QStringLiteral("plik wyniku „%1”").arg(name);
  };
  // Each output is checked against the inputs first and then against the outputs before it, and
  // the first clash found ends the check with its message.
  for (qsizetype o = 0; o < outputs.size(); ++o) {
    const FileIdentity written = outputIdentity(outputs[o]);
    for (const QString& input : inputs) {
      const bool fromStandardInput = input == QLatin1String("-");
      const FileIdentity read = fromStandardInput ? IdentityOfDescriptor(platform::kStandardInput)
                                                  : IdentityOfName(input);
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
    // Looking only at earlier outputs tests each pair once and never an output against itself. Two
    // outputs that both go to standard output clash when it is redirected to a regular file, but
    // not when it is a pipe.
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

void AddHelpOption(QCommandLineParser& parser) {
  parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Wyświetla tę pomoc.")));
}

std::optional<int> ParseOrAnswer(QCommandLineParser& parser, const QStringList& arguments,
                                 const QString& synopsis, const QString& description) {
  // value(0) yields an empty name for an empty list instead of failing. The parser skips the first
  // argument as the program's name, so the subcommand's name never becomes a positional argument.
  const QString name = arguments.value(0);
  const bool parsed = parser.parse(arguments);
  // The option table of the toolkit's help, under Polish headings of our own.
  const auto help = [&] {
    QString options = parser.helpText();
    // Two cuts drop the toolkit's usage line and headings: up to the first blank line, then up to
    // the first line starting with "  -". A marker that is not found leaves the text uncut.
    const qsizetype start = options.indexOf(QLatin1String("\n\n"));
    options = start >= 0 ? options.mid(start + 2) : options;
    const qsizetype table = options.indexOf(QLatin1String("\n  -"));
    options = table >= 0 ? options.mid(table + 1) : options;
    return QStringLiteral("Użycie: zarvik %1 %2\n\n%3\n\nOpcje:\n%4")
        .arg(name, synopsis, description, options);
  };
  // Relies on AddHelpOption having been called on this parser. A parsing error wins over the
  // request: `--help` beside an unknown option is answered with the error below.
  if (parsed && parser.isSet(QStringLiteral("help"))) {
    PrintOut(help());
    return kExitOk;
  }
  if (!parsed) {
    if (parser.unknownOptionNames().isEmpty()) {
      // The toolkit names the option without a value in its own quotes: the program's are „…”.
      static const QRegularExpression quotedOption(
          QStringLiteral("[\"'“”„](-{1,2}[^\"'“”„]+)[\"'“”]"));
      // Captures the dashes and the name between quotes, for instance --pdf out of '--pdf'. When
      // the message has no such part, it is passed on as the toolkit worded it.
      const QRegularExpressionMatch match = quotedOption.match(parser.errorText());
      if (!match.hasMatch()) return RefuseCommand(name, parser.errorText(), true);
      const QString option = match.captured(1);
      // Tells two errors apart by what was typed: "--json=1" starts with "--json=", so the option
      // takes no value, whereas a bare "--pdf" at the end lacks one.
      const bool valueGiven =
          std::any_of(arguments.begin(), arguments.end(),
                      [&](const QString& a) { return a.startsWith(option + QLatin1Char('=')); });
      return RefuseCommand(name,
                           valueGiven
                               ? QStringLiteral("opcja „%1” nie przyjmuje wartości.").arg(option)
                               : QStringLiteral("brak wartości opcji „%1”.").arg(option),
                           true);
    }
    const QString option = parser.unknownOptionNames().first();
    return RefuseCommand(
        name,
        QStringLiteral("nieznana opcja „%1%2”.")
            .arg(option.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), option),
        true);
  }
  // No answer was printed: the arguments parsed, and the caller goes on to read them from
  // `parser`.
  return std::nullopt;
}
}  // namespace zarvik
