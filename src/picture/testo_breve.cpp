/*
 * Produces the short tooltip form of a table text: spazi_compattati squeezes the blanks, then
 * testo_tabella_breve caps the length.
 */
#include "picture/testo_breve.h"

namespace gs::grafico {

std::string spazi_compattati(std::string_view testo) {
  std::string uscita;
  for (const char c : testo) {
    // A blank is kept only after a non-blank, so leading blanks and runs vanish; at most one
    // trailing blank is left, removed below.
    if (c == ' ' && (uscita.empty() || uscita.back() == ' ')) continue;
    uscita += c;
  }
  if (!uscita.empty() && uscita.back() == ' ') uscita.pop_back();
  return uscita;
}

std::string testo_tabella_breve(std::string_view windows1252) {
  std::string compatto = spazi_compattati(windows1252);
  if (compatto.size() > kTitoloMassimo) {
    // A cut text is thus kTitoloMassimo bytes plus the one ellipsis byte.
    compatto.resize(kTitoloMassimo);
    compatto += '\x85';  // the ellipsis of Windows-1252
  }
  return compatto;
}

}  // namespace gs::grafico
