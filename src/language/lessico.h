// The lexical rules of the description files, written once: what a blank, a
// line end, a field's delimiter and quote are, and what text is a whole
// number. The exact reader's field stream and the line-by-line pass both
// split the text by them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gs {

inline constexpr char kSeparatoreCampi = ',';
inline constexpr char kVirgolette = '"';  // a field that opens with one runs to the next

inline bool spazio(char c) { return c == ' ' || c == '\t'; }
inline bool fine_riga(char c) { return c == '\r' || c == '\n'; }

// A number ends at a blank, a comma or a line end; a text field at a comma or
// a line end.
inline bool fine_numero(char c) { return spazio(c) || c == kSeparatoreCampi || fine_riga(c); }
inline bool fine_campo(char c) { return c == kSeparatoreCampi || fine_riga(c); }

// The length of the line end at `i`: 2 for CR LF, 1 for CR or LF alone, 0 for none.
inline std::size_t lunghezza_fine_riga(std::string_view testo, std::size_t i) {
  if (i >= testo.size() || !fine_riga(testo[i])) return 0;
  return testo[i] == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n' ? 2 : 1;
}

// The value of a whole number written in `cifre`: an optional "+" or "-" and
// one or more decimal digits, nothing else. Values beyond every field's range
// stop growing at 2^40, so the caller's width check still refuses them.
std::optional<std::int64_t> valore_intero(std::string_view cifre);

}  // namespace gs
