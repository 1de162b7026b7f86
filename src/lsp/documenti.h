// The documents the editor holds open: their text as it stands after every
// change the editor sent, whole or by range, and their version.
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
  std::u32string testo;
  std::int64_t versione = 0;
};

class Documenti {
 public:
  void apri(const std::string& uri, std::u32string testo, std::int64_t versione);
  // Applies the changes of a didChange in order: one with a "range" replaces
  // that range, one without replaces the whole text. False for a document
  // that is not open. Throws nlohmann's errors on a change of the wrong shape.
  bool cambia(const std::string& uri, const DocumentoJson& cambiamenti, std::int64_t versione,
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

// `testo` with [inizio, fine) of `intervallo` (a protocol Range) replaced.
void sostituisci(std::u32string& testo, const DocumentoJson& intervallo,
                 std::u32string_view nuovo, Codifica codifica);

}  // namespace gs::lsp
