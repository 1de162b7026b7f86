// The one rule for "did you mean": the edit distance between two words, and
// the closest of a list of known words to one written, if it is near enough to
// be a slip. The description files' keywords and the sidecar's keys take it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// The edit distance between two texts.
std::size_t distanza(std::string_view a, std::string_view b);

// The closest of `candidati` to `scritto` (compared in ASCII lower case,
// trailing blanks dropped), if it is close enough to be a slip.
std::optional<std::string> somigliante(std::string_view scritto,
                                       const std::vector<std::string>& candidati);

}  // namespace gs
