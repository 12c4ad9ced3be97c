// The subcommands of the command line: each parses its own options and answers without a window.
#pragma once

#include <QStringList>

namespace zarvik {

// Exit codes of every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailedRows = 1;  // the run completed but some input rows failed
inline constexpr int kExitUsage = 2;       // a usage error, invalid input or an unreadable file

// Each takes the arguments after the program's name; arguments[0] is the subcommand's name.
int RunAirCommand(const QStringList& arguments);
int RunYearCommand(const QStringList& arguments);
int RunBatchCommand(const QStringList& arguments);
int RunReportCommand(const QStringList& arguments);
int RunStationsCommand(const QStringList& arguments);

}  // namespace zarvik
