// Finding and loading the window's library.
#include "WindowLoader.h"

#include <QString>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CommandOutput.h"
#include "Commands.h"
#include "Platform.h"

namespace zarvik {
namespace {

// The folders looked in: ../lib/zarvik beside the program as installed (the .deb), the
// program's own folder (the Windows archive and installer), then the build tree's.
std::vector<std::filesystem::path> WindowLibraryFolders() {
  std::vector<std::filesystem::path> folders;
  const std::filesystem::path program = platform::ExecutablePath();
  if (!program.empty()) {
    folders.push_back(program.parent_path() / ".." / "lib" / "zarvik");
    folders.push_back(program.parent_path());
  }
#ifdef ZARVIK_WINDOW_BUILD_DIR
  folders.emplace_back(ZARVIK_WINDOW_BUILD_DIR);
#endif
  return folders;
}

// The window's library is opened with its own libraries (Qt Widgets, Qt Gui and theirs) searched
// first where the system lets it choose: otherwise each of their thousands of symbols is first
// looked for in vain in every library the command line loaded (Qt Core and its own), which makes
// the window's start slower than a program that links the window libraries. The program holds no
// copy of a library's variable (it is built as position-independent code), so that both orders
// reach the same variables. A sanitizer's runtime refuses a library loaded that way.
#ifdef ZARVIK_WINDOW_OWN_SCOPE
constexpr bool kWindowLibraryOwnScope = true;
#else
constexpr bool kWindowLibraryOwnScope = false;
#endif

// The entry point `name` of the window's library, loaded for the rest of the run (the window's
// objects live until the process ends); nullptr after a Polish message on standard error.
void* WindowLibraryEntry(const char* name) {
  QString failure;
  const std::string fileName = platform::LibraryFileName(kWindowLibrary);
  for (const std::filesystem::path& folder : WindowLibraryFolders()) {
    const std::filesystem::path path = folder / fileName;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) continue;
    std::string reason;
    void* library = platform::OpenLibrary(path, kWindowLibraryOwnScope, reason);
    if (library == nullptr) {
      failure = QString::fromStdString(reason);
      continue;
    }
    if (void* entry = platform::LibraryEntry(library, name)) return entry;
    failure = QStringLiteral("brak funkcji %1").arg(QString::fromLatin1(name));
  }
  PrintError(failure.isEmpty()
                 ? QStringLiteral("zarvik: nie znaleziono biblioteki okna programu %1; zainstaluj "
                                  "program ponownie.\n")
                       .arg(QString::fromStdString(fileName))
                 : QStringLiteral("zarvik: nie można wczytać biblioteki okna programu %1: %2\n")
                       .arg(QString::fromStdString(fileName), failure));
  return nullptr;
}

}  // namespace

int RunWindow(int& argc, char** argv) {
  using Entry = int (*)(int*, char**);
  auto* entry = reinterpret_cast<Entry>(WindowLibraryEntry(kWindowEntry));
  if (entry == nullptr) return kExitUsage;
  platform::CloseOwnConsole();
  return entry(&argc, argv);
}

int RunPaintingCommand(int& argc, char** argv, const QStringList& arguments) {
  using Entry = int (*)(int*, char**, const QStringList*);
  auto* entry = reinterpret_cast<Entry>(WindowLibraryEntry(kPaintingCommandEntry));
  return entry != nullptr ? entry(&argc, argv, &arguments) : kExitUsage;
}

}  // namespace zarvik
