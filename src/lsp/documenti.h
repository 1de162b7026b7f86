// The documents the editor holds open: their text, the UTF-8 the editor
// sends, held once as it stands after every change the editor sent, whole or
// by range (applied in place), and their version.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/documento_json.h"
#include "lsp/testo_editor.h"

namespace gs::lsp {

struct Documento {
  std::string uri;
  std::string testo;  // UTF-8
  std::int64_t versione = 0;
};

class Documenti {
 public:
  void apri(const std::string& uri, std::string testo_utf8, std::int64_t versione);
  // Applies the changes of a didChange in order: one with a "range" replaces
  // that range, one without replaces the whole text (its text is moved out of
  // `cambiamenti`). False for a document that is not open. Throws nlohmann's
  // errors on a change of the wrong shape, the text left as it was.
  bool cambia(const std::string& uri, DocumentoJson& cambiamenti, std::int64_t versione,
              Codifica codifica);
  void chiudi(const std::string& uri);

  // The open document of `uri`, or of the path it names; none if not open.
  const Documento* trova(const std::string& uri) const;
  const Documento* trova_percorso(const std::string& percorso) const;
  // The paths of the open documents.
  std::vector<std::string> percorsi() const;

 private:
  std::map<std::string, Documento> aperti_;
};

// UTF-8 `testo` with [inizio, fine) of `intervallo` (a protocol Range)
// replaced by `nuovo`, in place.
void sostituisci(std::string& testo, const DocumentoJson& intervallo, std::string_view nuovo,
                 Codifica codifica);

}  // namespace gs::lsp
