#include "model/diagnostica_json.h"

#include <string>
#include <utility>

namespace gs {

DocumentoJson diagnostica_json(const Diagnostica& d) {
  DocumentoJson voce;
  voce["severity"] = std::string(nome_gravita(d.gravita));
  voce["file"] = stringa_sistema_json(d.file);
  voce["line"] = d.riga;
  voce["column"] = d.colonna;
  voce["code"] = stringa_json(d.codice);
  voce["message"] = stringa_sistema_json(d.messaggio);
  voce["related"] = DocumentoJson::array();
  for (const Correlata& c : d.correlate) {
    DocumentoJson correlata;
    correlata["file"] = stringa_sistema_json(c.file);
    correlata["line"] = c.riga;
    correlata["column"] = c.colonna;
    correlata["message"] = stringa_sistema_json(c.messaggio);
    voce["related"].push_back(std::move(correlata));
  }
  if (d.colonna_fine > 0) voce["end_column"] = d.colonna_fine;
  if (d.correzione) {
    DocumentoJson correzione;
    correzione["title"] = stringa_sistema_json(d.correzione->titolo);
    correzione["column"] = d.correzione->colonna;
    correzione["end_column"] = d.correzione->colonna_fine;
    correzione["text"] = stringa_sistema_json(d.correzione->testo);
    voce["fix"] = std::move(correzione);
  }
  return voce;
}

DocumentoJson diagnostiche_json(const std::vector<Diagnostica>& diagnostiche) {
  DocumentoJson lista = DocumentoJson::array();
  for (const Diagnostica& d : diagnostiche) lista.push_back(diagnostica_json(d));
  return lista;
}

std::pair<int, int> conta_diagnostiche(const std::vector<Diagnostica>& diagnostiche) {
  int errori = 0;
  int avvisi = 0;
  for (const Diagnostica& d : diagnostiche) {
    errori += d.gravita == Gravita::errore ? 1 : 0;
    avvisi += d.gravita == Gravita::avviso ? 1 : 0;
  }
  return {errori, avvisi};
}

}  // namespace gs
