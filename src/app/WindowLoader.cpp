// Finding and loading the window's library.
#include "WindowLoader.h"

#include <dlfcn.h>

#include <QString>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CommandLine.h"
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

// The entry point `name` of the window's library, loaded for the rest of the run (the window's
// objects live until the process ends); nullptr after a Polish message on standard error.
void* WindowLibraryEntry(const char* name) {
  QString failure;
  for (const std::filesystem::path& folder : WindowLibraryFolders()) {
    const std::filesystem::path path = folder / kWindowLibrary;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) continue;
    void* library = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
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
