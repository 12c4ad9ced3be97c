// INI file service over SimpleIni, with loading bounded in size and saving by atomic replacement.
#include "IniFile.h"

#include <optional>
#include <utility>

#include "SafeFile.h"

// Only the narrow-character classes are used, and they need no character set conversion. The
// templates are instantiated here (header-only use), so no SimpleIni library is linked.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace zarvik {

namespace {

// A name, a section or a value must stay on its one line of the file.
bool FitsOnOneLine(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace

struct IniFile::Impl {
  CSimpleIniA ini{/*a_bIsUtf8=*/false, /*a_bMultiKey=*/false, /*a_bMultiLine=*/false};
};

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)), impl_(new Impl) {
  impl_->ini.SetSpaces(false);
  if (const std::optional<std::string> data = ReadSmallFile(path_, kMaxReadSize)) {
    if (impl_->ini.LoadData(data->data(), data->size()) < 0) impl_->ini.Reset();
  }
}

IniFile::~IniFile() = default;

std::string IniFile::Read(std::string_view section, std::string_view key,
                          std::string_view defaultText) const {
  const std::string sectionName(section);
  const std::string keyName(key);
  const char* value = impl_->ini.GetValue(sectionName.c_str(), keyName.c_str(), nullptr);
  return value != nullptr ? std::string(value) : std::string(defaultText);
}

bool IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty() || key.empty() || !FitsOnOneLine(section) || !FitsOnOneLine(key) ||
      !FitsOnOneLine(value)) {
    return false;
  }
  const std::string sectionName(section);
  const std::string keyName(key);
  const std::string valueText(value);
  if (impl_->ini.SetValue(sectionName.c_str(), keyName.c_str(), valueText.c_str()) < 0) {
    return false;
  }
  dirty_ = true;
  return true;
}

bool IniFile::Flush() {
  if (!dirty_) return true;

  std::string text;
  // A file that was loaded with a UTF-8 signature keeps it; a new file gets none.
  if (impl_->ini.Save(text, impl_->ini.IsUnicode()) < 0) return false;

  if (!WriteFileSafely(path_, text)) return false;
  dirty_ = false;
  return true;
}

}  // namespace zarvik
