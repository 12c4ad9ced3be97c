// Windows only: between the program's UTF-8 and the system's UTF-16, and the system's error codes
// in the program's terms. Used by the Windows implementations of the platform and of the files.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace zarvik::platform {

// UTF-16 to UTF-8 and back; invalid sequences become U+FFFD.
[[nodiscard]] std::string Utf8(std::wstring_view text);
[[nodiscard]] std::wstring WideFromUtf8(std::string_view text);

// The name of a path as the system's calls take it, and the path of a UTF-8 name. A path made of a
// std::string reads it as UTF-8 (see mbrtowc in WindowsText.cpp).
[[nodiscard]] std::wstring Wide(const std::filesystem::path& path);
[[nodiscard]] std::filesystem::path PathFromUtf8(const std::string& name);

// The errno value closest to a Win32 error code, for the program's Polish messages.
[[nodiscard]] int ErrnoOf(DWORD error);
// The system's own description of a Win32 error code, as UTF-8.
[[nodiscard]] std::string SystemMessage(DWORD error);

}  // namespace zarvik::platform
