// Every subcommand's refusals take one form: "zarvik <command>: " and the reason, with the
// program's „…” quotes, never the toolkit's "…" or '…'.
#include <gtest/gtest.h>

#include <QDir>

#include "RunProgram.h"

namespace zarvik::testing {
namespace {

// One refusal to provoke. firstLine is a UTF-8 literal that must match in full, so a change to a
// message's wording or final full stop needs the same change here.
struct MessageCase {
  QStringList arguments;
  const char* firstLine;  // the whole first line of standard error
};

class Refusals : public ::testing::TestWithParam<MessageCase> {};

// Runs with empty standard input in the temporary folder, where the relative name
// nie-ma.zarvik.json must not exist. A program that could not be started comes back with exitCode
// -1 and crashed false, so the check for 2 is what reports it.
TEST_P(Refusals, NameTheCommandAndTheReason) {
  const MessageCase& c = GetParam();
  const ProgramRun run = RunZarvik(c.arguments, {}, QDir::tempPath());
  ASSERT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
  // Only the text before the first newline is compared; the quote check below covers all of
  // standard error, so a straight quote in a later line fails too.
  const QString first = run.err.section(QLatin1Char('\n'), 0, 0);
  EXPECT_EQ(first, QString::fromUtf8(c.firstLine));
  EXPECT_FALSE(run.err.contains(QLatin1Char('"')) || run.err.contains(QLatin1Char('\'')))
      << run.err.toStdString();
}

// The two report cases that name the example file give a case that exists, so the refusal comes
// from the missing target folder or the missing --pdf, not from the input.
INSTANTIATE_TEST_SUITE_P(
    EverySubcommand, Refusals,
    ::testing::Values(
        MessageCase{{"year", "--investment"}, "zarvik year: brak wartości opcji „--investment”."},
        MessageCase{{"year", "--json=tak"}, "zarvik year: opcja „--json” nie przyjmuje wartości."},
        MessageCase{{"year", "--investment", "-5"},
                    "zarvik year: wartość opcji --investment musi być liczbą nie mniejszą od 0."},
        MessageCase{{"air", "-t"}, "zarvik air: brak wartości opcji „-t”."},
        MessageCase{{"batch", "--jobs"}, "zarvik batch: brak wartości opcji „--jobs”."},
        MessageCase{{"stations", "--bogus"}, "zarvik stations: nieznana opcja „--bogus”."},
        MessageCase{{"report", "nie-ma.zarvik.json", "--pdf", "raport.pdf"},
                    "zarvik report: Nie można otworzyć przypadku „nie-ma.zarvik.json”: plik nie "
                    "istnieje."},
        MessageCase{{"report", ZARVIK_SOURCE_DIR "/examples/przyklad.zarvik.json", "--pdf",
                     "/nie-ma-folderu/raport.pdf"},
                    "zarvik report: Nie można zapisać raportu „/nie-ma-folderu/raport.pdf”: folder "
                    "„/nie-ma-folderu” nie istnieje."},
        MessageCase{{"report", ZARVIK_SOURCE_DIR "/examples/przyklad.zarvik.json"},
                    "zarvik report: brak opcji --pdf z nazwą pliku raportu."}));

}  // namespace
}  // namespace zarvik::testing
