// What the subcommands share: their Polish help and error answers, number texts and output checks.
#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <optional>

namespace zarvik {

// Also in the window's library, for the subcommands that paint.
// A subcommand's standard error carries its own Polish messages only: the toolkit's notes about
// its environment (a missing runtime folder, the offscreen platform) are not for the user.
void InstallQuietMessageHandler();
// Qt's own Polish texts for the parser's messages, whatever the user's locale.
void LoadPolishToolkitTexts(QCoreApplication& app);
// The Polish help and error answers.
// Adds -h/--help to `parser`; prints the help text and returns true when it was asked for.
void AddHelpOption(QCommandLineParser& parser);
// Parses `arguments`; on an error or a help request prints the answer and returns its exit code.
std::optional<int> ParseOrAnswer(QCommandLineParser& parser, const QStringList& arguments,
                                 const QString& synopsis, const QString& description);
// A number as typed in an option's value: with a decimal point or a decimal comma, finite;
// nullopt when it is not one.
std::optional<double> CommandLineNumber(const QString& text);
// Prints "zarvik <command>: <message>" on standard error, followed by the pointer to the command's
// help when `pointToHelp`, and returns the usage exit code.
int RefuseCommand(const QString& command, const QString& message, bool pointToHelp);
// Writes a text (UTF-8) to standard output or standard error.
void PrintOut(const QString& text);
void PrintError(const QString& text);
// Ends a command-line answer: flushes standard output and, when anything written there was lost
// (a full disk, a closed output), says so in Polish on standard error and turns a successful
// `exitCode` into the usage exit code. Every answer printed without a window passes here.
int FinishOutput(int exitCode);

// An option's name as the option list of the help spells it: "-t" for one letter, "--rh" else.
QString OptionSpelling(const QString& name);

// Refuses, with the usage exit code, an output file that is one of the inputs, also under
// another spelling, through a symbolic link or as a hard link of it (same device and inode).
// An empty output name stands for standard output and "-" among the inputs for standard input.
// Returns nullopt when every output is distinct from every input and from each other.
std::optional<int> RefuseOutputOverInput(const QString& command, const QStringList& outputs,
                                         const QStringList& inputs);

}  // namespace zarvik
