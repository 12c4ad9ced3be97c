// Where the settings file lives: beside the running executable (the portable archive, the build
// tree), in the user's configuration folder when the program is installed where users cannot
// write, or in a folder that a test chose.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zarvik {

inline constexpr std::string_view kSettingsFileName = "Zarvik.ini";

// Full path of the settings file: in the folder ChooseSettingsFolder picks, or in the folder a
// test set.
std::filesystem::path SettingsFilePath();

// Tests only: while set, the settings file is looked for in `folder` instead of the executable's
// folder. std::nullopt restores the normal location.
void SetSettingsFolderForTesting(std::optional<std::filesystem::path> folder);

// What the settings folder is chosen from.
struct SettingsSurroundings {
  std::filesystem::path executableFolder;  // empty when unknown
  std::optional<std::string> configHome;   // $XDG_CONFIG_HOME
  std::optional<std::string> home;         // $HOME
  std::optional<std::string> appData;      // %APPDATA% on Windows; never set on Linux
};

// The surroundings of this process: the folder of its executable and its environment.
SettingsSurroundings CurrentSettingsSurroundings();

// The program's folder among the user's configuration: %APPDATA%\Zarvik on Windows; elsewhere
// $XDG_CONFIG_HOME/zarvik when that variable holds an absolute path, otherwise
// $HOME/.config/zarvik; empty when none is known.
std::filesystem::path UserSettingsFolder(const SettingsSurroundings& surroundings);

// True when the process may create and replace files in `folder`.
bool CanWriteIn(const std::filesystem::path& folder);

// The folder of the settings file, the recent-cases list and the whole-year defaults: the
// executable's folder when a Zarvik.ini stands there or the folder is writable; otherwise the
// user's configuration folder, and the executable's folder again when there is none.
std::filesystem::path ChooseSettingsFolder(
    const SettingsSurroundings& surroundings,
    const std::function<bool(const std::filesystem::path&)>& canWriteIn = CanWriteIn);

// Creates the settings folder, with its missing parents, when it is the user's configuration
// folder; the executable's folder and a test's folder are never created. True when the folder
// exists afterwards.
bool CreateSettingsFolder();

// Creates `folder` and its missing parents, each readable by its owner only (mode 0700, as the
// desktop convention asks of configuration folders; on Windows the user's profile folder already
// keeps it private); true when the folder exists afterwards.
bool CreatePrivateFolders(const std::filesystem::path& folder);

}  // namespace zarvik
