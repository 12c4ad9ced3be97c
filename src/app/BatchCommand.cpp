// `zarvik batch`: portfolio screening, a calculated row for every air-handling unit of a table.

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>

#include "AnnualDefaults.h"
#include "BatchRun.h"
#include "CaseFile.h"
#include "CommandOutput.h"
#include "Commands.h"
#include "Platform.h"
#include "QtText.h"
#include "SettingsStore.h"

namespace zarvik {
namespace {

// Screens a portfolio from the command line: it turns the arguments into one set of batch options,
// refuses combinations that cannot work, and hands the run to batch::RunBatch. The output format
// is settled first, because the CSV options and the terminal check depend on it. Saved settings
// are loaded only when a case file is among the inputs. During the run, messages and progress come
// back through callbacks into one Terminal object, which keeps them from overwriting each other on
// standard error. The run's code becomes the command's exit code.
int Refuse(const QString& message) { return RefuseCommand(QStringLiteral("batch"), message, true); }

// Ignores case and takes "jsonl" as another name for "json". An unknown name gives nullopt, which
// --format refuses but which FormatOfFile turns into CSV.
std::optional<batch::OutputFormat> FormatNamed(const QString& name) {
  const QString lower = name.toLower();
  if (lower == QLatin1String("csv")) return batch::OutputFormat::Csv;
  if (lower == QLatin1String("xlsx")) return batch::OutputFormat::Xlsx;
  if (lower == QLatin1String("json") || lower == QLatin1String("jsonl"))
    return batch::OutputFormat::JsonLines;
  return std::nullopt;
}

// The format an output file's name suggests, CSV when it suggests none.
batch::OutputFormat FormatOfFile(const QString& path) {
  // Only the part after the last dot counts: "portfel.2024.xlsx" gives xlsx.
  const QString suffix = QFileInfo(path).suffix();
  return FormatNamed(suffix).value_or(batch::OutputFormat::Csv);
}

// Standard error carries the progress line only on a terminal; a message first clears it.
class Terminal {
 public:
  // Asked once, so the answer holds for the whole run.
  Terminal() : enabled_(platform::IsTerminal(platform::kStandardError)) {}

  // Messages are printed whether or not standard error is a terminal; only the progress line
  // depends on that.
  void Error(std::string_view line) {
    ClearProgress();
    PrintError(QStringLiteral("zarvik batch: %1\n").arg(ToQString(line)));
  }

  // Takes the state by value because it fills in the seconds before the line is built.
  void Progress(batch::ProgressState state) {
    if (!enabled_) return;
    const double seconds = pacer_.Due();
    // A negative time means that no new line is due yet, so the one on screen stays.
    if (seconds < 0) return;
    state.seconds = seconds;
    // The carriage return goes back to the start of the line and the escape sequence erases what
    // is left to the right, so a shorter line leaves no remains of a longer one.
    std::string line = "\r";
    line += batch::ProgressLine(state);
    line += "\033[K";
    std::fwrite(line.data(), 1, line.size(), stderr);
    // The line has no line break at its end, so it is flushed explicitly to appear at once.
    std::fflush(stderr);
    shown_ = true;
  }

  void ClearProgress() {
    // With no progress on screen nothing is written, so a redirected standard error gets no
    // control characters.
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
  }

  [[nodiscard]] bool Enabled() const { return enabled_; }

 private:
  bool enabled_;
  bool shown_ = false;
  batch::ProgressPacer pacer_;
};

}  // namespace

int RunBatchCommand(const QStringList& arguments) {
  QCommandLineParser parser;
  AddHelpOption(parser);
  const QCommandLineOption out(QStringList{QStringLiteral("o"), QStringLiteral("out")},
                               QStringLiteral("Plik wyniku (domyślnie standardowe wyjście). "
                                              "Istniejący plik jest zastępowany w całości dopiero "
                                              "po udanym zapisie."),
                               QStringLiteral("plik"));
  const QCommandLineOption format(
      QStringLiteral("format"),
      QStringLiteral("Format wyniku: csv, xlsx albo json (JSON lines, jeden obiekt w wierszu). "
                     "Domyślnie według rozszerzenia pliku --out, inaczej csv."),
      QStringLiteral("format"));
  const QCommandLineOption jobs(
      QStringLiteral("jobs"),
      QStringLiteral("Liczba wątków liczących (domyślnie liczba rdzeni); kolejność wierszy "
                     "wyniku się nie zmienia."),
      QStringLiteral("N"));
  const QCommandLineOption separator(
      QStringLiteral("separator"),
      QStringLiteral("Separator pól wyniku CSV: , albo ; (domyślnie , a przy "
                     "--decimal-comma ;)."),
      QStringLiteral("znak"));
  const QCommandLineOption decimalComma(QStringLiteral("decimal-comma"),
                                        QStringLiteral("Liczby w wyniku CSV z przecinkiem "
                                                       "dziesiętnym."));
  // The default is held in bytes and shown in MiB, hence the shift by 20 bits; the value typed is
  // shifted back the same way below.
  const QCommandLineOption weatherMemory(
      QStringLiteral("weather-memory"),
      QStringLiteral("Ile MiB pamięci najwyżej zajmują wczytane pliki pogodowe i ich godziny "
                     "(domyślnie %1); po przekroczeniu zwalniane są te, których nie potrzebują "
                     "wiersze w toku.")
          .arg(batch::kDefaultWeatherMemory >> 20U),
      QStringLiteral("MiB"));
  parser.addOptions({out, format, jobs, separator, decimalComma, weatherMemory});
  parser.addPositionalArgument(
      QStringLiteral("WEJŚCIE"),
      QStringLiteral("Tabela CSV (jedna centrala w wierszu; - czyta standardowe wejście) albo "
                     "plik przypadku .zarvik.json (jeden wiersz: pokazany tryb)."),
      QStringLiteral("WEJŚCIE..."));
  if (const std::optional<int> answer = ParseOrAnswer(
          parser, arguments,
          QStringLiteral("WEJŚCIE... [--out PLIK] [--format csv|xlsx|json] [--jobs N] "
                         "[--separator ,|;] [--decimal-comma] [--weather-memory MiB]"),
          QStringLiteral(
              "Przegląd portfela: opłacalność odzysku dla każdej centrali z tabeli CSV.\n"
              "Nagłówek nazywa kolumny kluczami parametrów z jednostkami, np.\n"
              "  name,mode,TWew [°C],TZew [°C],V [m^3/h],G [kg/m^3],IZew [kJ/kg],INaw [kJ/kg],\n"
              "  Nt [%],X1 [h],X2 [h],N1 [kW],N2 [kW],E1 [PLN],E2 [PLN],E3 [PLN]\n"
              "Jednostki jak w oknie (m^3/h, PLN) albo jak w raporcie (m³/h, PLN/kWh).\n"
              "Kolumna bez jednostki ma jednostkę podstawową; E1 można pominąć\n"
              "(e1 = 0,33 · e2), a IZew, INaw i E3 w wierszach odzysku ciepła;\n"
              "mode to chlod albo cieplo. Separator , albo ; i przecinek\n"
              "dziesiętny są rozpoznawane. Opcjonalne kolumny investment [PLN], years,\n"
              "rate [%] i escalation [%] dodają wyniki roczne: oszczędność, NPV, okresy\n"
              "zwrotu i IRR.\n"
              "Wynik: wejścia i wyniki w jednostkach podstawowych oraz kolumna message.\n"
              "Kod wyjścia: 0 wszystko policzone, 1 są błędne wiersze (opis na standardowym\n"
              "wyjściu błędów i w kolumnie message), 2 błąd użycia albo nieczytelny plik.")))
    return *answer;

  batch::BatchOptions options;
  for (const QString& input : parser.positionalArguments()) {
    options.inputs.push_back(input.toStdString());
  }
  if (options.inputs.empty()) return Refuse(QStringLiteral("brak pliku wejściowego."));
  options.outPath = parser.value(out).toStdString();
  // An empty name given with --out would otherwise look the same as no --out at all, and the
  // result would go to standard output.
  if (parser.isSet(out) && options.outPath.empty())
    return Refuse(QStringLiteral("pusta nazwa pliku --out."));
  // Compares the output with the inputs before the run starts, since a finished run replaces an
  // existing output file.
  if (const std::optional<int> refused = RefuseOutputOverInput(
          arguments.value(0), {parser.value(out)}, parser.positionalArguments()))
    return *refused;

  // An explicit --format wins over the file name: --out wynik.xlsx --format csv writes CSV. With
  // neither option the format keeps the default of BatchOptions.
  if (parser.isSet(format)) {
    const std::optional<batch::OutputFormat> named = FormatNamed(parser.value(format));
    if (!named) {
      return Refuse(
          QStringLiteral("nieznany format „%1” (csv, xlsx albo json).").arg(parser.value(format)));
    }
    options.output.format = *named;
  } else if (parser.isSet(out)) {
    options.output.format = FormatOfFile(parser.value(out));
  }
  const bool csv = options.output.format == batch::OutputFormat::Csv;
  // Tests the settled format, so --out wynik.xlsx --separator ; is refused too, although --format
  // was not given.
  if (!csv && (parser.isSet(separator) || parser.isSet(decimalComma))) {
    return Refuse(QStringLiteral("--separator i --decimal-comma dotyczą tylko formatu csv."));
  }
  options.output.decimalComma = parser.isSet(decimalComma);
  // A CSV file is mostly opened in a spreadsheet program, which needs the mark to read UTF-8.
  options.output.byteOrderMark = parser.isSet(out);
  // With decimal commas a comma between fields would be ambiguous, so the default changes to a
  // semicolon; an explicit --separator replaces this default and therefore has to be read after
  // it.
  options.output.separator = options.output.decimalComma ? ';' : ',';
  if (parser.isSet(separator)) {
    const QString text = parser.value(separator);
    if (text != QLatin1String(",") && text != QLatin1String(";")) {
      return Refuse(QStringLiteral("separator „%1”: dozwolone są , albo ;.").arg(text));
    }
    options.output.separator = text == QLatin1String(",") ? ',' : ';';
  }
  // XLSX is binary. It may still go to standard output when that is redirected to a file or a
  // pipe.
  if (options.output.format == batch::OutputFormat::Xlsx && options.outPath.empty() &&
      platform::IsTerminal(platform::kStandardOutput)) {
    return Refuse(QStringLiteral("plik XLSX nie nadaje się na terminal: podaj --out PLIK."));
  }

  // hardware_concurrency may return 0 when the number is unknown, so at least one thread is set.
  // The limit of 256 applies only to a typed value.
  options.jobs = std::max(1U, std::thread::hardware_concurrency());
  if (parser.isSet(jobs)) {
    bool ok = false;
    const uint count = parser.value(jobs).toUInt(&ok);
    constexpr uint kMaxJobs = 256;
    // toUInt also fails on text and on negative numbers, so "abc", "-2", "0" and "257" all end in
    // the same message.
    if (!ok || count < 1 || count > kMaxJobs) {
      // One pass of arg(): a placeholder typed in the value is not filled in turn.
      return Refuse(QStringLiteral("--jobs „%1”: podaj liczbę wątków od 1 do %2.")
                        .arg(parser.value(jobs), QString::number(kMaxJobs)));
    }
    options.jobs = count;
  }
  if (parser.isSet(weatherMemory)) {
    bool ok = false;
    const qulonglong mebibytes = parser.value(weatherMemory).toULongLong(&ok);
    constexpr qulonglong kMaxMebibytes = qulonglong{1} << 20U;  // 1 TiB
    // The upper bound is tested before the shift, which keeps the number of bytes at 2^40 or
    // below.
    if (!ok || mebibytes < 1 || mebibytes > kMaxMebibytes) {
      return Refuse(QStringLiteral("--weather-memory „%1”: podaj liczbę MiB od 1 do %2.")
                        .arg(parser.value(weatherMemory), QString::number(kMaxMebibytes)));
    }
    // From MiB to bytes: 512 becomes 536870912.
    options.weatherMemory = static_cast<std::size_t>(mebibytes) << 20U;
  }
  // A case file's whole year fills what the case lacks as `zarvik year --case` does.
  if (std::any_of(options.inputs.begin(), options.inputs.end(),
                  [](const std::string& input) { return input.ends_with(kCaseFileSuffix); })) {
    // Runs on CSV tables alone skip both loads and leave these two fields at their defaults.
    options.startValues = LoadSettings().StartValues;
    options.annualDefaults = LoadAnnualDefaults();
  }

  Terminal terminal;
  batch::BatchReport report;
  // The callbacks hold `terminal` by reference, so it must outlive the run; it is declared before
  // the report for that reason.
  report.error = [&terminal](std::string_view line) { terminal.Error(line); };
  // Off a terminal the callback stays unset, so RunBatch has no progress function to call.
  if (terminal.Enabled()) {
    report.progress = [&terminal](const batch::ProgressState& state) { terminal.Progress(state); };
  }
  const int code = batch::RunBatch(options, report);
  // The last progress line would otherwise stay on screen and the shell's prompt would follow it
  // on the same line.
  terminal.ClearProgress();
  return code;
}

}  // namespace zarvik
