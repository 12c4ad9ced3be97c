// The bracket depth and the member counts of a JSON text, counted in one pass outside strings.
#include "JsonShape.h"

#include <vector>

namespace zarvik {

JsonShape CheckJsonShape(std::string_view text, const JsonShapeLimits& limits) {
  // Per open level: the members of an object so far, or kArray for an array.
  constexpr std::size_t kArray = static_cast<std::size_t>(-1);
  std::vector<std::size_t> open;
  open.reserve(limits.depth);
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character, a quote included, does not end the string
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (open.size() >= limits.depth) return JsonShape::TooDeep;
        open.push_back(c == '[' ? kArray : 0);
        break;
      case ']':
      case '}':
        if (!open.empty()) open.pop_back();
        break;
      case ':':  // each member of an object has one, after its key
        if (!open.empty() && open.back() != kArray && ++open.back() > limits.members)
          return JsonShape::TooManyMembers;
        break;
      default: break;
    }
  }
  return JsonShape::Fits;
}

}  // namespace zarvik
