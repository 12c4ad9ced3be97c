// Runs the built program with arguments and standard input, as a shell would, and collects its
// answer; the command-line tests share it.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zarvik::testing {

struct ProgramRun {
  int exitCode = -1;
  QString out;  // standard output, UTF-8
  QString err;  // standard error, UTF-8
  bool crashed = false;
};

// Runs `zarvik` with `arguments`, feeding `input` on standard input, without a display (no
// DISPLAY, no QT_QPA_PLATFORM), in `workingFolder` when given.
inline ProgramRun RunZarvik(const QStringList& arguments, const QByteArray& input = {},
                            const QString& workingFolder = {}) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  process.setProcessEnvironment(environment);
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  process.start(QStringLiteral(ZARVIK_PROGRAM), arguments);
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

}  // namespace zarvik::testing
