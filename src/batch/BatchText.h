// Small text helpers the portfolio messages and cell readers share.
#pragma once

#include <string>
#include <string_view>

namespace zarvik::batch {

// „text”, as Polish messages quote a value.
inline std::string Quoted(std::string_view text) {
  std::string quoted = "„";
  quoted += text;
  quoted += "”";
  return quoted;
}

// The text without spaces and tabs at either end.
inline std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace zarvik::batch
