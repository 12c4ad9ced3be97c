// The one way the program reads and writes its files: bounded reads, atomic replacement.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zarvik {

// The whole contents of a regular file of at most `maxSize` bytes, or nullopt when the file is
// missing, cannot be read, is not a regular file or is larger than that. Never blocks on a FIFO
// or a device under the file's name.
[[nodiscard]] std::optional<std::string> ReadSmallFile(const std::filesystem::path& path,
                                                       std::size_t maxSize);

// Replaces the file at `path` with `content` in one step: the new contents are written and
// synced beside it, then put in place, so that a reader sees either the old or the new file and a
// failed write leaves the old file as it was, with nothing left behind. Returns false on any
// failure.
[[nodiscard]] bool WriteFileSafely(const std::filesystem::path& path, std::string_view content);

}  // namespace zarvik
