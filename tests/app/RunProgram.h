// Runs the built program with arguments and standard input, as a shell would, and collects its
// answer; the command-line tests share it.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <ostream>

// Argument lists in the names of failed cases.
inline void PrintTo(const QStringList& list, std::ostream* out) {
  *out << list.join(QLatin1Char(' ')).toStdString();
}

namespace zarvik::testing {

struct ProgramRun {
  int exitCode = -1;
  QString out;  // standard output, UTF-8
  QString err;  // standard error, UTF-8
  bool crashed = false;
};

// Starts `program` with `arguments` without a display (no DISPLAY, no QT_QPA_PLATFORM), with the
// built program's path in ZARVIK, feeds `input` and collects the answer.
inline ProgramRun RunWithoutDisplay(const QString& program, const QStringList& arguments,
                                    const QByteArray& input, const QString& workingFolder) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  environment.insert(QStringLiteral("ZARVIK"), QStringLiteral(ZARVIK_PROGRAM));
  process.setProcessEnvironment(environment);
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  process.start(program, arguments);
  ProgramRun run;
  if (!process.waitForStarted()) return run;
  process.write(input);
  process.closeWriteChannel();
  process.waitForFinished(120000);
  run.crashed = process.exitStatus() != QProcess::NormalExit;
  run.exitCode = process.exitCode();
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// Runs `zarvik` with `arguments`, feeding `input` on standard input, without a display, in
// `workingFolder` when given.
inline ProgramRun RunZarvik(const QStringList& arguments, const QByteArray& input = {},
                            const QString& workingFolder = {}) {
  return RunWithoutDisplay(QStringLiteral(ZARVIK_PROGRAM), arguments, input, workingFolder);
}

// Runs a shell `script` that starts the program as "$ZARVIK" with the redirections a user would
// type; `arguments` are its $1, $2 ...
inline ProgramRun RunShell(const QString& script, const QStringList& arguments = {},
                           const QString& workingFolder = {}) {
  return RunWithoutDisplay(
      QStringLiteral("/bin/sh"),
      QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} + arguments, {},
      workingFolder);
}

}  // namespace zarvik::testing
