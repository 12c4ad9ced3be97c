// The shape of a JSON text (how deeply it nests, how many members its objects have), found in one
// pass without parsing it, so that a hostile text is refused before a parser or a walk over the
// parsed data could exhaust the stack or spend quadratic time on it.
#pragma once

#include <cstddef>
#include <string_view>

namespace zarvik {

struct JsonShapeLimits {
  std::size_t depth = 0;    // levels of arrays and objects; the outermost value is level 1
  std::size_t members = 0;  // members of any one object
};

enum class JsonShape { Fits, TooDeep, TooManyMembers };

// The first limit that `text` exceeds, or Fits. One pass over any bytes, memory bounded by the
// depth limit: brackets and colons inside strings do not count, and a text that is no valid JSON
// is judged by what a parser would read of it before failing.
JsonShape CheckJsonShape(std::string_view text, const JsonShapeLimits& limits);

}  // namespace zarvik
