// The window of the program lives in a library of its own, loaded when the window is wanted.
#pragma once

namespace zarvik {

// The file name of the window's library and the name of its entry point,
// int ZarvikRunWindow(int* argc, char** argv), which runs the window and returns the exit code.
inline constexpr const char* kWindowLibrary = "libzarvik_window.so";
inline constexpr const char* kWindowEntry = "ZarvikRunWindow";

// Loads the window's library (beside the installed program in ../lib/zarvik, else in the build
// tree) and runs the window; a library that cannot be loaded is reported in Polish on standard
// error with the usage exit code.
int RunWindow(int& argc, char** argv);

}  // namespace zarvik
