#include "archive/impacchetta.h"

#include <utility>

#include "analysis/analisi.h"
#include "base/disco_memoria.h"
#include "base/documento_testo.h"
#include "base/versione.h"
#include "compiler/file_compilati.h"
#include "compiler/formato_compilati.h"
#include "documents/documenti_autore.h"
#include "documents/verdetto.h"

namespace gs {
namespace {

// The compiled files of the analysed tables, as compile writes them: written
// on a disk in memory and taken back, in the order they are written.
std::vector<VoceArchivio> compilati(const IdentitaScenario& id, const TabelleScenario& tab) {
  DiscoMemoria memoria;
  const Cartella dove(memoria, "/compilati");
  memoria.crea_cartella(dove.percorso);
  std::vector<VoceArchivio> voci;
  for (const std::string& nome : scrivi_file_compilati(id, dove, tab)) {
    voci.push_back({nome, memoria.byte(dove.file(nome)).value_or(std::string())});
  }
  return voci;
}

}  // namespace

Impacchettamento impacchetta(const IdentitaScenario& id, const Cartella& cartella) {
  Impacchettamento p;
  // Read once: the archive holds the very bytes that were analysed.
  const TestiScenario testi = leggi_testi(id, cartella);
  // What the documents cannot show is an error: the archive holds them.
  const Verdetto v = verdetto(testi, FlagProfilo::con_profilo, PesoDocumenti::errore, nullptr);
  const Analisi& analisi = v.analisi;
  const DocumentiAutore& documenti = v.documenti;
  p.diagnostiche = v.diagnostiche;
  const EsitoCompilazione& esito = analisi.esito;
  p.rifiutato = con_errori(p.diagnostiche) || !testi.linea || !testi.treno ||
                !esito.percorso_presente || esito.errore() != CodiceErrore::nessuno ||
                documenti.documenti.empty();
  if (p.rifiutato) return p;

  std::vector<std::pair<VoceArchivio, RuoloFile>> file;
  file.push_back({{nome_descrizione_linea(id), *testi.linea}, RuoloFile::descrizione});
  file.push_back({{nome_descrizione_treno(id), *testi.treno}, RuoloFile::descrizione});
  if (testi.accessorio) {
    file.push_back({{nome_accessorio(id), *testi.accessorio}, RuoloFile::accessorio});
  }
  for (const DocumentoAutore& d : documenti.documenti) {
    file.push_back({{d.nome, testo_documento(d.righe)}, RuoloFile::documento});
  }
  for (VoceArchivio& v : compilati(id, *analisi.tabelle)) {
    file.push_back({std::move(v), RuoloFile::compilato});
  }

  Manifesto& m = p.manifesto;
  m.codice_scenario = id.codice_scenario;
  m.numero_treno = id.numero_treno;
  m.lunghezza_percorso = analisi.tabelle->record[kRecordTestataTreno].fine_fermata;
  m.versione_strumento = versione_progetto();
  m.commit_strumento = commit_sorgente();
  m.versione_formato_compilati = formato::kVersioneFormatoCompilati;
  for (const auto& [voce, ruolo] : file) {
    m.file.push_back(file_manifesto(voce.nome, ruolo, voce.byte));
  }
  p.voci.push_back({std::string(kNomeManifesto), testo_manifesto(m)});
  for (auto& [voce, ruolo] : file) p.voci.push_back(std::move(voce));
  return p;
}

}  // namespace gs
