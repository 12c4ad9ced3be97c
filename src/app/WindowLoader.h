// The window of the program, and what paints, live in a library of their own, loaded only when
// they are wanted: the command line's other answers start without the window libraries.
#pragma once

#include <QStringList>

namespace zarvik {

// The name of the window's library (the file is libzarvik_window.so on Linux,
// libzarvik_window.dll on Windows: platform::LibraryFileName) and its entry points:
// int ZarvikRunWindow(int* argc, char** argv) runs the window;
// int ZarvikRunPaintingCommand(int* argc, char** argv, const QStringList* arguments) runs a
// subcommand that paints (the report) with an offscreen GUI application. Both return the exit
// code.
inline constexpr const char* kWindowLibrary = "zarvik_window";
inline constexpr const char* kWindowEntry = "ZarvikRunWindow";
inline constexpr const char* kPaintingCommandEntry = "ZarvikRunPaintingCommand";

// Load the window's library (beside the installed program in ../lib/zarvik, else in the build
// tree) and run the window or the painting subcommand of `arguments` (the program's whole
// argument list); a library that cannot be loaded is reported in Polish on standard error with
// the usage exit code.
int RunWindow(int& argc, char** argv);
int RunPaintingCommand(int& argc, char** argv, const QStringList& arguments);

}  // namespace zarvik
