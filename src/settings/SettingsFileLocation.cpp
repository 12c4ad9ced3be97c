// The choice of the settings folder between the executable's folder and the user's configuration.
#include "SettingsFileLocation.h"

#include <system_error>
#include <utility>
#include <vector>

#include "Platform.h"

namespace zarvik {

namespace {

std::optional<std::filesystem::path>& FolderForTesting() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

// Asked of the platform layer, which passes Polish letters in names to the system intact.
bool Exists(const std::filesystem::path& path) {
  return platform::StatusOfPath(path).kind != platform::FileKind::Missing;
}

bool IsFolder(const std::filesystem::path& path) {
  return platform::StatusOfPath(path).kind == platform::FileKind::Folder;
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
  return {platform::ExecutablePath().parent_path(),
          platform::EnvironmentVariable("XDG_CONFIG_HOME"), platform::EnvironmentVariable("HOME"),
          platform::ApplicationDataFolder()};
}

std::filesystem::path UserSettingsFolder(const SettingsSurroundings& surroundings) {
  if (surroundings.appData && std::filesystem::path(*surroundings.appData).is_absolute())
    return std::filesystem::path(*surroundings.appData) / "Zarvik";
  // A relative or empty value does not count, as the desktop convention says.
  if (surroundings.configHome && std::filesystem::path(*surroundings.configHome).is_absolute())
    return std::filesystem::path(*surroundings.configHome) / "zarvik";
  if (surroundings.home && std::filesystem::path(*surroundings.home).is_absolute())
    return std::filesystem::path(*surroundings.home) / ".config" / "zarvik";
  return {};
}

bool CanWriteIn(const std::filesystem::path& folder) { return platform::MayCreateFilesIn(folder); }

std::filesystem::path ChooseSettingsFolder(
    const SettingsSurroundings& surroundings,
    const std::function<bool(const std::filesystem::path&)>& canWriteIn) {
  const std::filesystem::path& beside = surroundings.executableFolder;
  if (!beside.empty()) {
    if (Exists(beside / kSettingsFileName) || canWriteIn(beside)) return beside;
  }
  const std::filesystem::path user = UserSettingsFolder(surroundings);
  return user.empty() ? beside : user;
}

bool CreateSettingsFolder() {
  const std::filesystem::path folder = SettingsFilePath().parent_path();
  if (IsFolder(folder)) return true;
  if (folder.empty() || folder != UserSettingsFolder(CurrentSettingsSurroundings())) return false;
  return CreatePrivateFolders(folder);
}

bool CreatePrivateFolders(const std::filesystem::path& folder) {
  // The missing folders, outermost first.
  std::vector<std::filesystem::path> missing;
  for (std::filesystem::path path = folder; !path.empty() && path != path.root_path();
       path = path.parent_path()) {
    if (Exists(path)) break;
    missing.push_back(path);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!platform::CreateFolder(*it)) return false;
  }
  return IsFolder(folder);
}

}  // namespace zarvik
