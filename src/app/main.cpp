// Program entry: the command line first; the window, in a library of its own, only when wanted.
#include "CommandLine.h"
#include "CommandOutput.h"
#include "Platform.h"
#include "WindowLoader.h"

namespace {

QStringList ArgumentList(int argc, char** argv) {
  QStringList arguments;
  for (const std::string& argument : zarvik::platform::ProgramArguments(argc, argv))
    arguments << QString::fromStdString(argument);
  return arguments;
}

}  // namespace

int main(int argc, char* argv[]) {
  zarvik::platform::PrepareStandardStreams();
  // Help, version, a usage error and the subcommands answer without a display.
  const QStringList arguments = ArgumentList(argc, argv);
  const zarvik::StartRequest request = zarvik::ParseStartArguments(arguments);
  // Whatever was printed must have reached standard output: FinishOutput says when it did not.
  if (request.exitCode) return zarvik::FinishOutput(*request.exitCode);
  if (request.subcommand >= 0)
    return zarvik::FinishOutput(zarvik::RunSubcommand(request.subcommand, argc, argv, arguments));
  return zarvik::RunWindow(argc, argv);
}
