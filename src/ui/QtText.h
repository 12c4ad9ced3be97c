// Texts of the toolkit-free core (UTF-8 in std::string_view) as the windows' QString.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <string_view>

namespace zarvik {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Room for the text of an edit that holds a number.
using ShortUtf8Buffer = std::array<char, 48>;

// The UTF-8 of `text` without a heap copy when it is short ASCII, as an edit's number is (in
// `buffer`); any other text goes through `spill`. The view lives as long as both.
template <std::size_t N>
std::string_view Utf8View(const QString& text, std::array<char, N>& buffer, QByteArray& spill) {
  const auto size = static_cast<std::size_t>(text.size());
  if (size <= N) {
    const QChar* unit = text.constData();
    std::size_t i = 0;
    for (; i < size && unit[i].unicode() < 0x80; ++i)
      buffer[i] = static_cast<char>(unit[i].unicode());
    if (i == size) return {buffer.data(), size};
  }
  spill = text.toUtf8();
  return {spill.constData(), static_cast<std::size_t>(spill.size())};
}

}  // namespace zarvik
