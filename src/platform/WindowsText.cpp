// Windows only: UTF-8 and UTF-16, and the system's error codes.
#include "WindowsText.h"

#include <algorithm>
#include <cerrno>
#include <cwchar>

namespace zarvik::platform {

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        length, nullptr, nullptr);
  return result;
}

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int length =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        length);
  return result;
}

std::wstring Wide(const std::filesystem::path& path) {
  // The standard library keeps '/' as it was given; the system takes both separators, but long
  // (\\?\) names only the backslash.
  std::wstring wide = path.native();
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  return wide;
}

std::filesystem::path PathFromUtf8(const std::string& name) { return {name}; }

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
    case ERROR_DIRECTORY: return EINVAL;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    case ERROR_INVALID_HANDLE: return EBADF;
    default: return EIO;
  }
}

std::string SystemMessage(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = length > 0 ? Utf8(std::wstring_view(buffer, length)) : std::string();
  if (buffer != nullptr) ::LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  if (text.empty()) text = "błąd systemu nr " + std::to_string(error);
  return text;
}

}  // namespace zarvik::platform

// The C runtime's multibyte conversion, which the C++ library's std::filesystem::path uses for
// every std::string, would follow the C locale (bytes taken one by one) or the ANSI code page
// that setlocale chose (Qt chooses the user's). The program's narrow text is UTF-8 throughout
// (its manifest makes UTF-8 the ANSI code page too), so these two are replaced here, in the
// program and in its window library, which take the C++ library in statically for it. Characters
// beyond U+FFFF, which one UTF-16 unit cannot hold, are refused (EILSEQ), as invalid UTF-8 is.
extern "C" std::size_t mbrtowc(wchar_t* out, const char* in, std::size_t size,
                               std::mbstate_t* /*state*/) {
  if (in == nullptr) return 0;
  if (size == 0) return static_cast<std::size_t>(-2);
  const auto lead = static_cast<unsigned char>(in[0]);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    length = 1;
    code = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0FU;
  } else {
    errno = EILSEQ;
    return static_cast<std::size_t>(-1);
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (k >= size) return static_cast<std::size_t>(-2);
    const auto next = static_cast<unsigned char>(in[k]);
    if ((next & 0xC0U) != 0x80U) {
      errno = EILSEQ;
      return static_cast<std::size_t>(-1);
    }
    code = (code << 6U) | (next & 0x3FU);
  }
  // Overlong forms and surrogates are no UTF-8.
  if ((length == 3 && code < 0x800) || (code >= 0xD800 && code <= 0xDFFF)) {
    errno = EILSEQ;
    return static_cast<std::size_t>(-1);
  }
  if (out != nullptr) *out = static_cast<wchar_t>(code);
  return code == 0 ? 0 : length;
}

extern "C" std::size_t wcrtomb(char* out, wchar_t in, std::mbstate_t* /*state*/) {
  const auto code = static_cast<unsigned>(in);
  if (out == nullptr) return 1;
  if (code >= 0xD800 && code <= 0xDFFF) {
    errno = EILSEQ;
    return static_cast<std::size_t>(-1);
  }
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<char>(0xC0U | (code >> 6U));
    out[1] = static_cast<char>(0x80U | (code & 0x3FU));
    return 2;
  }
  out[0] = static_cast<char>(0xE0U | (code >> 12U));
  out[1] = static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
  out[2] = static_cast<char>(0x80U | (code & 0x3FU));
  return 3;
}
