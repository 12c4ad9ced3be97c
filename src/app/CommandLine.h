// The program's command line: the window's own options and the table of subcommands.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zarvik {

// What the command line asks for before any application object exists. `exitCode` is set when
// the answer was printed already (help, version, a usage error) and the program should end.
struct StartRequest {
  std::optional<int> exitCode;
  // The subcommand to run (index into the table), when the first argument names one.
  int subcommand = -1;
};

StartRequest ParseStartArguments(const QStringList& arguments);

// Runs the subcommand `index` with its own application object (no window); returns the exit code.
int RunSubcommand(int index, int& argc, char** argv, const QStringList& arguments);

// The program name and version line, as `--version` prints it.
QString VersionText();

}  // namespace zarvik
