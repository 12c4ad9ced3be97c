# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model, which
# std::thread and std::mutex need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZARVIK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZARVIK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZARVIK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZARVIK_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZARVIK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Prefixes of libraries built for Windows (packaging/windows/build-core-deps.sh, the Qt build),
# searched as well as the compiler's own.
list(APPEND CMAKE_FIND_ROOT_PATH ${ZARVIK_WINDOWS_ROOTS})
# The programs run under Wine: tests, and the program itself where the build runs it.
find_program(ZARVIK_WINE NAMES wine wine64)
if(ZARVIK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZARVIK_WINE})
endif()
