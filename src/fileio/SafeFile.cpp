// Bounded reads and atomic replacement of files: the parts that are the same on every system
// (SafeFileLinux.cpp and SafeFileWindows.cpp hold the rest).
#include "SafeFile.h"

#include <cerrno>
#include <string>
#include <utility>

namespace zarvik {

namespace {

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text.substr(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace

FileCondition ClassifyText(std::string_view text) {
  // A UTF-16 signature first: such a file is almost all NUL bytes, but its encoding is the news.
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return FileCondition::NotUtf8;
  if (text.find('\0') != std::string_view::npos) return FileCondition::NulBytes;
  if (!IsUtf8(text)) return FileCondition::NotUtf8;
  return FileCondition::Text;
}

// The whole contents of a regular file of at most maxSize bytes, or nullopt when the file is
// missing, cannot be read, is not a regular file or is larger than that. The size limit keeps
// loading quick and its memory small whatever lies in the folder.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t maxSize) {
  FileRead read = ReadFileForUpdate(path, maxSize);
  switch (read.condition) {
    case FileCondition::Text:
    case FileCondition::NulBytes:
    case FileCondition::NotUtf8: return std::move(read.content);
    case FileCondition::Missing:
    case FileCondition::TooLarge:
    case FileCondition::NotRegular:
    case FileCondition::Unreadable: break;
  }
  return std::nullopt;
}

std::string DescribeKeptFile(FileCondition condition, std::size_t maxSize) {
  constexpr std::size_t kMiB = std::size_t{1024} * 1024;
  // A no-break space keeps the number with its unit when a message box wraps the text.
  switch (condition) {
    case FileCondition::TooLarge:
      if (maxSize % kMiB == 0)
        return "jest większy niż " + std::to_string(maxSize / kMiB) + "\u00A0MiB";
      return "ma więcej niż " + std::to_string(maxSize) + " bajtów";
    case FileCondition::NotRegular: return "nie jest zwykłym plikiem";
    case FileCondition::Unreadable: return "nie daje się odczytać";
    case FileCondition::NulBytes: return "zawiera bajty zerowe (NUL)";
    case FileCondition::NotUtf8: return "nie jest zapisany w kodowaniu UTF-8";
    case FileCondition::Text:
    case FileCondition::Missing: break;
  }
  return {};
}

std::size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    const unsigned char from = k == 1 ? low : 0x80;
    const unsigned char to = k == 1 ? high : 0xBF;
    if (next < from || next > to) return 0;
  }
  return length;
}

std::string WriteFailureReason(const std::filesystem::path& path, int error) {
  const auto quoted = [](const std::filesystem::path& name) { return "„" + name.string() + "”"; };
  std::error_code ignored;
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  const std::filesystem::file_status folderStatus = std::filesystem::status(folder, ignored);
  if (!std::filesystem::exists(folderStatus)) return "folder " + quoted(folder) + " nie istnieje";
  if (!std::filesystem::is_directory(folderStatus)) return quoted(folder) + " nie jest folderem";
  if (std::filesystem::is_directory(path, ignored)) return "pod tą nazwą jest folder";
  if (std::filesystem::exists(path, ignored) && !MayReplaceFile(path))
    return "istniejącego pliku nie wolno zastąpić (plik tylko do odczytu albo nie jest zwykłym "
           "plikiem)";
  if (error == EACCES || error == EPERM) return "brak prawa zapisu w folderze";
  return SystemErrorText(error);
}

std::string SystemErrorText(int error) {
  switch (error) {
    case ENOENT: return "nie ma takiego pliku ani folderu";
    case EACCES:
    case EPERM: return "brak uprawnień";
    case EISDIR: return "to jest folder";
    case ENOTDIR: return "część ścieżki nie jest folderem";
    case ELOOP: return "za dużo dowiązań symbolicznych (dowiązania tworzą pętlę?)";
    case ENAMETOOLONG: return "za długa nazwa pliku";
    case ENOSPC: return "brak miejsca na dysku";
#ifdef EDQUOT  // POSIX: Windows' C runtime has no disk quotas to tell
    case EDQUOT: return "wyczerpany przydział miejsca na dysku";
#endif
    case EROFS: return "system plików jest tylko do odczytu";
    case EFBIG: return "plik przekroczyłby dozwolony rozmiar";
    case EBADF: return "plik nie jest otwarty (zamknięte wejście lub wyjście?)";
    case EIO: return "błąd wejścia-wyjścia urządzenia";
    case EMFILE:
    case ENFILE: return "za dużo otwartych plików";
    case ENOMEM: return "za mało pamięci";
    case EPIPE: return "odbiorca wyniku przestał go czytać";
    case ENXIO: return "nikt nie czyta z tego potoku albo urządzenie nie istnieje";
    case EBUSY:
    case ETXTBSY: return "plik jest zajęty";
    case EEXIST: return "plik już istnieje";
    case EAGAIN: return "plik nie jest gotowy do odczytu (potok lub urządzenie)";
    case EINVAL: return "nieprawidłowa nazwa lub rodzaj pliku";
    case EXDEV: return "plik leży na innym systemie plików";
    case ESPIPE: return "plik nie pozwala na swobodny dostęp";
    default: break;
  }
  return "błąd systemowy nr " + std::to_string(error);
}

bool WriteFileSafely(const std::filesystem::path& path, std::string_view content) {
  FileReplacement replacement;
  return replacement.Open(path) && replacement.Write(content) && replacement.Commit();
}

}  // namespace zarvik
