// The choice of the settings folder between the executable's folder and the user's configuration.
#include "SettingsFileLocation.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvik {

namespace {

std::optional<std::filesystem::path>& FolderForTesting() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

// The folder of the running executable, taken from the kernel's link to it and never from the
// current directory; empty when the link cannot be read.
std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return executable.parent_path();
}

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read, never set
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

void SetSettingsFolderForTesting(std::optional<std::filesystem::path> folder) {
  FolderForTesting() = std::move(folder);
}

std::filesystem::path SettingsFilePath() {
  const std::optional<std::filesystem::path>& testFolder = FolderForTesting();
  const std::filesystem::path folder =
      testFolder ? *testFolder : ChooseSettingsFolder(CurrentSettingsSurroundings());
  return folder / kSettingsFileName;
}

SettingsSurroundings CurrentSettingsSurroundings() {
  return {ExecutableFolder(), Environment("XDG_CONFIG_HOME"), Environment("HOME")};
}

std::filesystem::path UserSettingsFolder(const SettingsSurroundings& surroundings) {
  // A relative or empty value does not count, as the desktop convention says.
  if (surroundings.configHome && std::filesystem::path(*surroundings.configHome).is_absolute())
    return std::filesystem::path(*surroundings.configHome) / "zarvik";
  if (surroundings.home && std::filesystem::path(*surroundings.home).is_absolute())
    return std::filesystem::path(*surroundings.home) / ".config" / "zarvik";
  return {};
}

bool CanWriteIn(const std::filesystem::path& folder) {
  // Creating a file needs the right to write and to enter; a read-only file system refuses too.
  std::error_code error;
  return std::filesystem::is_directory(folder, error) &&
         ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::filesystem::path ChooseSettingsFolder(
    const SettingsSurroundings& surroundings,
    const std::function<bool(const std::filesystem::path&)>& canWriteIn) {
  const std::filesystem::path& beside = surroundings.executableFolder;
  if (!beside.empty()) {
    std::error_code error;
    if (std::filesystem::exists(beside / kSettingsFileName, error) || canWriteIn(beside))
      return beside;
  }
  const std::filesystem::path user = UserSettingsFolder(surroundings);
  return user.empty() ? beside : user;
}

bool CreateSettingsFolder() {
  const std::filesystem::path folder = SettingsFilePath().parent_path();
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  if (folder.empty() || folder != UserSettingsFolder(CurrentSettingsSurroundings())) return false;
  return CreatePrivateFolders(folder);
}

bool CreatePrivateFolders(const std::filesystem::path& folder) {
  std::error_code error;
  // The missing folders, outermost first.
  std::vector<std::filesystem::path> missing;
  for (std::filesystem::path path = folder; !path.empty() && path != path.root_path();
       path = path.parent_path()) {
    if (std::filesystem::exists(path, error)) break;
    missing.push_back(path);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return std::filesystem::is_directory(folder, error);
}

}  // namespace zarvik
