// Texts of the toolkit-free core (UTF-8 in std::string_view) as the windows' QString.
#pragma once

#include <QString>
#include <string_view>

namespace zarvik {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace zarvik
