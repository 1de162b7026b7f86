// Text as the plot writes it: numbers in a fixed, locale-free form, and the
// names and titles made into XML text that any parser accepts.
#pragma once

#include <string>
#include <string_view>

#include "picture/testo_breve.h"

namespace gs::grafico {

// A coordinate with one decimal, "12.5", "-3", never in a locale's form.
// Values that are not finite, or too long to write, give "0".
std::string numero(double valore);

// A label made from a name or a sign text: XML text, and its width in em.
struct TestoMisurato {
  std::string xml;
  double em = 0;
};

// Rough advance of one character, in em, on the wide side so that labels
// judged apart do not touch.
double em_carattere(char32_t carattere);

// Windows-1252 text from the tables as a label: blanks compacted, cut to a
// short length with an ellipsis, widths judged on the wide side.
TestoMisurato testo_tabella(std::string_view windows1252);

// The same label cut further, with an ellipsis, to at most `em_massimi`;
// empty when not even its first three characters would fit.
TestoMisurato testo_tabella_entro(std::string_view windows1252, double em_massimi);

// The whole of a Windows-1252 text (up to a title's length), cut with an
// ellipsis only where it would pass `em_massimi`.
TestoMisurato testo_intero_entro(std::string_view windows1252, double em_massimi);

// The whole of a Windows-1252 text as XML text, blanks compacted.
std::string testo_tabella_intero(std::string_view windows1252);

// The same as XML text.
std::string testo_tabella_titolo(std::string_view windows1252);

// UTF-8 text from outside the tables as XML text; a byte that starts no
// well-formed sequence shows as U+FFFD.
std::string testo_utf8_xml(std::string_view utf8);

}  // namespace gs::grafico
