// The long strings of a JSON text taken out before the JSON library reads
// it: the library keeps two copies of every string it reads (its raw token
// and the value), and a document an editor sends may be tens of megabytes.
// Each long string is decoded here straight into its value, and the text the
// library reads holds "" in its place.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// One string taken out: its place among the text's strings (member names
// included, from 0, in the order they are written), its value in UTF-8, and
// where its "" stands in the shorter text.
struct StringaLunga {
  std::size_t ordine = 0;
  std::string valore;
  std::size_t posto = 0;
  std::size_t tolti = 0;  // bytes the shorter text lacks there
};

struct TestoSenzaStringheLunghe {
  std::string testo;  // the JSON text, each long string written as ""
  std::vector<StringaLunga> stringhe;  // in the text's order; none: read the text as it is

  // The byte of the whole text that byte `byte` of the shorter one stands for.
  std::size_t byte_originale(std::size_t byte) const;
};

// Takes out of `json` every string whose written form is `soglia` bytes or
// more; where there is none, takes nothing and copies nothing. A long string
// that is no JSON string (a control byte, a bad escape or surrogate, bytes
// that are no UTF-8) is refused as the JSON reader would: none, and `errore`
// the byte where it fails. A text that is no JSON elsewhere passes as it
// stands, for the reader to refuse.
std::optional<TestoSenzaStringheLunghe> togli_stringhe_lunghe(std::string_view json,
                                                              std::size_t soglia,
                                                              std::size_t& errore);

}  // namespace gs
