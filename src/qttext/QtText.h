// The core's texts (UTF-8 in std::string_view) and numbers as the Qt strings of the windows, the
// charts, the report and the command line: the one bridge between the two.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <string_view>

#include "NumberText.h"

namespace zarvik {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A number as the windows show it: fixed notation with `decimals` places and the decimal comma,
// with the significant digits of a result unless `precision` says otherwise.
inline QString ShownFixed(double value, int decimals, int precision = kResultPrecision) {
  return QString::fromStdString(FormatFixed(value, precision, decimals, kScreenNumbers));
}

// The shortest text of a factor or a rate with the decimal comma.
inline QString ShownGeneral(double value) {
  return QString::fromStdString(FormatGeneral(value, kScreenNumbers));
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

// The number a text shows, read with the decimal comma (short texts without a heap copy);
// nullopt when it does not convert.
inline std::optional<double> ShownNumber(const QString& text) {
  ShortUtf8Buffer buffer{};
  QByteArray spill;
  return ParseNumber(Utf8View(text, buffer, spill), kScreenNumbers);
}

}  // namespace zarvik
