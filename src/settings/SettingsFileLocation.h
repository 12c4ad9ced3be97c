// Where the settings file lives: beside the running executable, or in a folder that a test chose.
#pragma once

#include <filesystem>
#include <optional>

namespace zarvik {

// Tests only: while set, the settings file is looked for in `folder` instead of the executable's
// folder. std::nullopt restores the normal location.
void SetSettingsFolderForTesting(std::optional<std::filesystem::path> folder);

}  // namespace zarvik
