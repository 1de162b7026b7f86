// A text of the tables as a picture shows it whole: blanks compacted, cut
// only where it is absurdly long. Still Windows-1252.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gs::grafico {

// The longest text a title or a tooltip gives whole.
inline constexpr std::size_t kTitoloMassimo = 160;

// Runs of blanks become one, and none is left at either end.
std::string spazi_compattati(std::string_view testo);

// The text a tooltip gives: blanks compacted, whole up to kTitoloMassimo,
// beyond it cut with an ellipsis.
std::string testo_tabella_breve(std::string_view windows1252);

}  // namespace gs::grafico
