#include "lsp/simboli.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "language/grammatica.h"
#include "language/righe_descrizione.h"
#include "lsp/intervallo.h"
#include "lsp/punto.h"

namespace gs::lsp {
namespace {

// The protocol's SymbolKind numbers the outline uses.
constexpr int kSimboloModulo = 2;
constexpr int kSimboloCampo = 8;
constexpr int kSimboloCostante = 14;
constexpr int kSimboloChiave = 20;
constexpr int kSimboloEvento = 24;

int genere_simbolo(TipoVoce tipo) {
  switch (tipo) {
    case TipoVoce::stazione: return kSimboloChiave;
    case TipoVoce::segnale:
    case TipoVoce::rallentamento:
    case TipoVoce::abbattimento: return kSimboloEvento;
    case TipoVoce::indicatore:
    case TipoVoce::cartello: return kSimboloCostante;
    default: return kSimboloCampo;
  }
}

std::int64_t ultima_riga(const VoceLetta& voce) {
  std::int64_t r = voce.riga;
  for (const std::int64_t n : voce.righe) r = std::max(r, n);
  return r;
}

// The range of lines [prima, ultima], whole.
DocumentoJson righe_intere(const FileVisto& file, std::int64_t prima, std::int64_t ultima, Codifica codifica) {
  DocumentoJson r = intervallo(file, prima, 0, 0, codifica);
  r["end"] = intervallo(file, ultima, 0, 0, codifica)["end"];
  return r;
}

DocumentoJson simbolo_voce(const FileVisto& file, const VoceLetta& voce, Codifica codifica) {
  DocumentoJson s;
  s["name"] = stringa_json(nome_simbolo(file, voce));
  s["detail"] = stringa_json(voce.tipo == TipoVoce::stazione ? std::to_string(voce.posizione) + " m"
                                                            : std::string(voce.parola));
  s["kind"] = genere_simbolo(voce.tipo);
  s["range"] = righe_intere(file, voce.riga, ultima_riga(voce), codifica);
  s["selectionRange"] = intervallo(file, voce.riga, voce.colonna, fine_chiave(file, voce), codifica);
  return s;
}

}  // namespace

std::vector<Sezione> sezioni_di(const CoppiaAnalizzata& coppia, const FileVisto& file) {
  std::vector<Sezione> trovate;
  if (!file.testo) return trovate;
  const std::string& byte = file.testo->byte();
  const FileDescrizione tipo = &file == &coppia.linea ? FileDescrizione::linea : FileDescrizione::treno;
  Riga riga;
  for (ScorriRighe righe(byte); righe.prossima(riga);) {
    if (riga.campi.empty()) continue;
    const Campo& primo = riga.campi.front();
    const std::string testo = minuscolo(senza_spazi_in_coda(primo.testo));
    for (const std::string_view s : sezioni(tipo)) {
      if (testo == s) trovate.push_back({riga.numero, primo.colonna, s});
    }
  }
  return trovate;
}

std::string nome_simbolo(const FileVisto& file, const VoceLetta& voce) {
  const VoceGrammatica& regola = voce_grammatica(voce.tipo);
  const std::string parola = chiave_scritta(file, voce);
  if (voce.tipo == TipoVoce::stazione && !voce.nome.empty()) return senza_spazi_in_coda(voce.nome);
  if (regola.campo_posizione >= 0) return parola + " " + std::to_string(voce.posizione) + " m";
  return parola;
}

DocumentoJson simboli(const CoppiaAnalizzata& coppia, const FileVisto& file, Codifica codifica) {
  DocumentoJson risultato = DocumentoJson::array();
  if (!file.testo) return risultato;
  const std::vector<Sezione> intestazioni = sezioni_di(coppia, file);
  const std::vector<const VoceLetta*> voci = coppia.voci_di(file);
  const auto ultima_del_file = static_cast<std::int64_t>(file.inizi.size());
  for (std::size_t i = 0; i < intestazioni.size(); ++i) {
    const std::int64_t inizio = intestazioni[i].riga;
    const std::int64_t fine = i + 1 < intestazioni.size() ? intestazioni[i + 1].riga - 1 : ultima_del_file;
    DocumentoJson figli = DocumentoJson::array();
    std::int64_t ultima = std::max(inizio, fine);
    for (const VoceLetta* v : voci) {
      if (v->riga < inizio || v->riga > fine) continue;
      figli.push_back(simbolo_voce(file, *v, codifica));
      ultima = std::max(ultima, ultima_riga(*v));  // an entry's numbers may run on past the next header
    }
    DocumentoJson s;
    s["name"] = std::string(intestazioni[i].nome);
    s["kind"] = kSimboloModulo;
    s["range"] = righe_intere(file, inizio, ultima, codifica);
    s["selectionRange"] = righe_intere(file, inizio, inizio, codifica);
    s["children"] = std::move(figli);
    risultato.push_back(std::move(s));
  }
  return risultato;
}

DocumentoJson risposta_simboli(const CoppiaAnalizzata* coppia, const DocumentoJson& parametri, Codifica codifica) {
  const std::string uri = parametri.at("textDocument").at("uri").get<std::string>();
  const FileVisto* file = coppia ? coppia->file_di_uri(uri) : nullptr;
  if (!file) return nullptr;
  return simboli(*coppia, *file, codifica);
}

}  // namespace gs::lsp
