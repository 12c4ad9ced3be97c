// INI file service over the raw text of the file, with loading bounded in size and saving by
// atomic replacement.
//
// The text is edited line by line rather than parsed into a tree and written out again: INI
// libraries such as SimpleIni rebuild the whole file on save and so drop lines without "=",
// comments after the last key and the line ends of the file, and mangle an unterminated section
// header, while a file the user edits by hand must keep every byte the program does not own.
#include "IniFile.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace zarvik {

namespace {

constexpr std::string_view kBlanks = " \t\r\f\v";
constexpr std::string_view kUtf8Signature = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool FitsOnOneLine(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// One block of a section: a header line and the lines up to the next header. Lines before the
// first header form a block without a name; a header without "]" opens a block that matches no
// section name, so that the keys under it are neither read nor written.
struct Block {
  std::string_view name;
  bool matchable = true;
  std::size_t appendAt = 0;         // where keys missing from the section go: after its last key
  bool appendNeedsNewline = false;  // the line before appendAt ends the file without a line end
};

// One "key=value" line.
struct Entry {
  std::size_t block = 0;
  std::string_view key;
  std::string_view value;
  std::size_t lineBegin = 0;
  std::size_t lineEnd = 0;  // before the line end ("\n" or "\r\n")
};

struct Pending {
  std::string section;
  std::string key;
  std::string value;
};

// A change to the loaded text: `erase` bytes at `at` give way to `text`.
struct Edit {
  std::size_t at = 0;
  std::size_t erase = 0;
  std::string text;
};

}  // namespace

struct IniFile::Impl {
  FileCondition condition = FileCondition::Missing;
  std::string text;
  std::vector<Block> blocks;
  std::vector<Entry> entries;
  std::vector<Pending> pending;

  void Parse();
  [[nodiscard]] const Entry* FindEntry(std::string_view section, std::string_view key) const;
  [[nodiscard]] const Block* FindBlock(std::string_view section) const;
  [[nodiscard]] std::string Render() const;
};

void IniFile::Impl::Parse() {
  const std::string_view all(text);
  std::size_t begin = all.starts_with(kUtf8Signature) ? kUtf8Signature.size() : 0;
  blocks.push_back(Block{{}, true, begin, false});
  while (begin < all.size()) {
    const std::size_t newline = all.find('\n', begin);
    const bool terminated = newline != std::string_view::npos;
    const std::size_t next = terminated ? newline + 1 : all.size();
    std::size_t end = terminated ? newline : all.size();
    if (terminated && end > begin && all[end - 1] == '\r') --end;
    const std::string_view line = all.substr(begin, end - begin);
    const std::size_t start = line.find_first_not_of(" \t");

    if (start == std::string_view::npos || line[start] == ';' || line[start] == '#') {
      // A blank line or a comment.
    } else if (line[start] == '[') {
      const std::size_t close = line.find(']', start);
      Block block;
      block.matchable = close != std::string_view::npos;
      if (block.matchable) block.name = Trim(line.substr(start + 1, close - start - 1));
      block.appendAt = next;
      block.appendNeedsNewline = !terminated;
      blocks.push_back(block);
    } else if (const std::size_t equals = line.find('=', start); equals != std::string_view::npos) {
      const std::string_view key = Trim(line.substr(0, equals));
      if (!key.empty()) {
        entries.push_back(Entry{blocks.size() - 1, key, Trim(line.substr(equals + 1)), begin, end});
        blocks.back().appendAt = next;
        blocks.back().appendNeedsNewline = !terminated;
      }
    }
    begin = next;
  }
}

const Entry* IniFile::Impl::FindEntry(std::string_view section, std::string_view key) const {
  for (const Entry& entry : entries) {
    const Block& block = blocks[entry.block];
    if (block.matchable && SameName(block.name, section) && SameName(entry.key, key)) {
      return &entry;
    }
  }
  return nullptr;
}

const Block* IniFile::Impl::FindBlock(std::string_view section) const {
  // The unnamed block before the first header is no section of its own: a key written under an
  // empty section name still gets a header.
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    if (blocks[i].matchable && SameName(blocks[i].name, section)) return &blocks[i];
  }
  return nullptr;
}

std::string IniFile::Impl::Render() const {
  std::vector<Edit> edits;
  std::vector<std::pair<std::string, std::string>> newSections;  // name, lines
  for (const Pending& change : pending) {
    const std::string line = change.key + "=" + change.value;
    if (const Entry* entry = FindEntry(change.section, change.key)) {
      edits.push_back(Edit{entry->lineBegin, entry->lineEnd - entry->lineBegin, line});
    } else if (const Block* block = FindBlock(change.section)) {
      auto same = std::find_if(edits.begin(), edits.end(), [&](const Edit& edit) {
        return edit.erase == 0 && edit.at == block->appendAt;
      });
      if (same == edits.end()) {
        edits.push_back(Edit{block->appendAt, 0, block->appendNeedsNewline ? "\n" : ""});
        same = edits.end() - 1;
      }
      same->text += line + "\n";
    } else {
      auto same = std::find_if(newSections.begin(), newSections.end(),
                               [&](const auto& added) { return added.first == change.section; });
      if (same == newSections.end()) {
        newSections.emplace_back(change.section, "");
        same = newSections.end() - 1;
      }
      same->second += line + "\n";
    }
  }
  // An insertion at the start of a line goes before a replacement of that line.
  std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
    return a.at != b.at ? a.at < b.at : a.erase < b.erase;
  });

  std::string out;
  out.reserve(text.size() + 64 * pending.size());
  std::size_t copied = 0;
  for (const Edit& edit : edits) {
    out.append(text, copied, edit.at - copied);
    out += edit.text;
    copied = edit.at + edit.erase;
  }
  out.append(text, copied, std::string::npos);

  for (const auto& [name, lines] : newSections) {
    const std::string_view written(out);
    const bool empty = written.size() <= (written.starts_with(kUtf8Signature) ? 3U : 0U);
    if (!empty) {
      if (!written.ends_with('\n')) out += '\n';
      if (!std::string_view(out).ends_with("\n\n")) out += '\n';
    }
    out += '[';
    out += name;
    out += "]\n";
    out += lines;
  }
  return out;
}

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)), impl_(new Impl) {
  FileRead read = ReadFileForUpdate(path_, kMaxReadSize);
  impl_->condition = read.condition;
  // Reading is lenient: a file with a NUL byte or in another encoding still gives the keys that
  // can be found in it. Only Flush holds back.
  impl_->text = std::move(read.content);
  impl_->Parse();
}

IniFile::~IniFile() = default;

std::string IniFile::Read(std::string_view section, std::string_view key,
                          std::string_view defaultText) const {
  for (const Pending& change : impl_->pending) {
    if (SameName(change.section, section) && SameName(change.key, key)) return change.value;
  }
  const Entry* entry = impl_->FindEntry(section, key);
  return entry != nullptr ? std::string(entry->value) : std::string(defaultText);
}

bool IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty() || key.empty() || !FitsOnOneLine(section) || !FitsOnOneLine(key) ||
      !FitsOnOneLine(value) || section.find(']') != std::string_view::npos ||
      key.find('=') != std::string_view::npos || Trim(key) != key || Trim(section) != section ||
      Trim(value) != value || key.front() == ';' || key.front() == '#' || key.front() == '[') {
    return false;
  }
  for (Pending& change : impl_->pending) {
    if (SameName(change.section, section) && SameName(change.key, key)) {
      change.value = std::string(value);
      dirty_ = true;
      return true;
    }
  }
  impl_->pending.push_back(Pending{std::string(section), std::string(key), std::string(value)});
  dirty_ = true;
  return true;
}

std::string IniFile::Contents() const { return impl_->Render(); }

FileCondition IniFile::Condition() const { return impl_->condition; }

IniFile::FlushResult IniFile::Flush() {
  if (!dirty_) return FlushResult::Saved;
  // A file that may not be replaced gives the usual write failure before anything else.
  if (!MayReplaceFile(path_)) return FlushResult::WriteFailed;
  if (!MayRebuild(impl_->condition)) return FlushResult::KeptAsItWas;
  const std::string contents = impl_->Render();
  if (contents.size() > kMaxReadSize) return FlushResult::WouldBeTooLarge;
  if (!WriteFileSafely(path_, contents)) return FlushResult::WriteFailed;
  dirty_ = false;
  return FlushResult::Saved;
}

}  // namespace zarvik
