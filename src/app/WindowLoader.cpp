// Finding and loading the window's library.
#include "WindowLoader.h"

#include <dlfcn.h>

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CommandOutput.h"
#include "Commands.h"

namespace zarvik {
namespace {

// The folders looked in: ../lib/zarvik beside the program as installed (the .deb, the portable
// archive), then the build tree's.
std::vector<std::filesystem::path> WindowLibraryFolders() {
  std::vector<std::filesystem::path> folders;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) folders.push_back(program.parent_path() / ".." / "lib" / "zarvik");
#ifdef ZARVIK_WINDOW_BUILD_DIR
  folders.emplace_back(ZARVIK_WINDOW_BUILD_DIR);
#endif
  return folders;
}

// How the window's library is opened. Its libraries (Qt Widgets, Qt Gui and theirs) are found
// searching the library's own dependencies first, in the order a program linked with them
// searches: otherwise each of their thousands of symbols is first looked for in vain in every
// library the command line loaded (Qt Core and its own), which makes the window's start slower
// than a program that links the window libraries. A preloaded library (LD_PRELOAD,
// /etc/ld.so.preload) may stand in for a system library's functions, an allocator for one; only
// the common order keeps it in front, so it is kept then. The program holds no copy of a
// library's variable (it is built as position-independent code), so that both orders reach the
// same variables.
#ifdef ZARVIK_WINDOW_OWN_SCOPE
// Whether a library is preloaded that may stand in for a system library's functions. Valgrind's
// own (vgpreload_*) do not count: valgrind redirects the functions it replaces whatever the order.
bool LibrariesPreloaded() {
  if (const char* preload = std::getenv("LD_PRELOAD")) {
    const std::string list(preload);
    std::size_t start = 0;
    while (start < list.size()) {
      std::size_t end = list.find_first_of(": ", start);
      if (end == std::string::npos) end = list.size();
      const std::string entry = list.substr(start, end - start);
      if (!entry.empty() &&
          std::filesystem::path(entry).filename().string().rfind("vgpreload_", 0) != 0)
        return true;
      start = end + 1;
    }
  }
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size("/etc/ld.so.preload", error);
  return !error && size > 0;
}
#endif

int WindowLibraryOpenFlags() {
  int flags = RTLD_LAZY | RTLD_LOCAL;
#ifdef ZARVIK_WINDOW_OWN_SCOPE
  if (!LibrariesPreloaded()) flags |= RTLD_DEEPBIND;
#endif
  return flags;
}

// The entry point `name` of the window's library, loaded for the rest of the run (the window's
// objects live until the process ends); nullptr after a Polish message on standard error.
void* WindowLibraryEntry(const char* name) {
  QString failure;
  for (const std::filesystem::path& folder : WindowLibraryFolders()) {
    const std::filesystem::path path = folder / kWindowLibrary;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) continue;
    void* library = ::dlopen(path.c_str(), WindowLibraryOpenFlags());
    if (library == nullptr) {
      const char* reason = ::dlerror();
      failure = QString::fromLocal8Bit(reason != nullptr ? reason : "");
      continue;
    }
    if (void* entry = ::dlsym(library, name)) return entry;
    failure = QStringLiteral("brak funkcji %1").arg(QString::fromLatin1(name));
  }
  PrintError(failure.isEmpty()
                 ? QStringLiteral("zarvik: nie znaleziono biblioteki okna programu %1; zainstaluj "
                                  "program ponownie.\n")
                       .arg(QString::fromLatin1(kWindowLibrary))
                 : QStringLiteral("zarvik: nie można wczytać biblioteki okna programu %1: %2\n")
                       .arg(QString::fromLatin1(kWindowLibrary), failure));
  return nullptr;
}

}  // namespace

int RunWindow(int& argc, char** argv) {
  using Entry = int (*)(int*, char**);
  auto* entry = reinterpret_cast<Entry>(WindowLibraryEntry(kWindowEntry));
  return entry != nullptr ? entry(&argc, argv) : kExitUsage;
}

int RunPaintingCommand(int& argc, char** argv, const QStringList& arguments) {
  using Entry = int (*)(int*, char**, const QStringList*);
  auto* entry = reinterpret_cast<Entry>(WindowLibraryEntry(kPaintingCommandEntry));
  return entry != nullptr ? entry(&argc, argv, &arguments) : kExitUsage;
}

}  // namespace zarvik
