#include "lsp/intervallo.h"

#include <algorithm>

namespace gs::lsp {

DocumentoJson posizione_json(std::int64_t riga, std::int64_t carattere) {
  return {{"line", riga}, {"character", carattere}};
}

DocumentoJson intervallo(const FileVisto& file, std::int64_t riga, std::int64_t colonna,
                         std::int64_t colonna_fine, Codifica codifica) {
  if (riga <= 0 || !file.testo) {
    return {{"start", posizione_json(0, 0)}, {"end", posizione_json(0, 0)}};
  }
  const TestoVisto& testo = *file.testo;
  const std::int64_t r = riga - 1;
  if (colonna <= 0) {
    const std::int64_t fine = unita_riga(testo, file.inizi, r, lunghezza_riga(testo, file.inizi, r), codifica);
    return {{"start", posizione_json(r, 0)}, {"end", posizione_json(r, fine)}};
  }
  const std::int64_t ultima = colonna_fine > colonna ? colonna_fine - 1 : colonna;
  const std::int64_t inizio = unita_riga(testo, file.inizi, r, colonna - 1, codifica);
  const std::int64_t fine = unita_riga(testo, file.inizi, r, ultima, codifica);
  return {{"start", posizione_json(r, inizio)}, {"end", posizione_json(r, std::max(inizio, fine))}};
}

}  // namespace gs::lsp
