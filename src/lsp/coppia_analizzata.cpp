#include "lsp/coppia_analizzata.h"

#include <algorithm>
#include <utility>

#include "base/cartella.h"
#include "base/errore_file.h"
#include "lsp/coppia_descrizioni.h"
#include "lsp/uri.h"
#include "reader/memorizza_dati.h"
#include "sidecar/lettura_accessorio.h"

namespace gs::lsp {
namespace {

// `file`'s name and URI, and the bytes the analysis reads for it: the open
// buffer's characters as Windows-1252 (those with none listed aside), or the
// file's own bytes; none where it is neither open nor on disk.
std::optional<Testo1252> file_visto(FileVisto& file, const std::string& uri_documento,
                                    const std::string& cartella, const Documenti& documenti,
                                    Disco& disco) {
  file.uri = uri_accanto(uri_documento, file.nome);
  const std::string percorso = Cartella(disco, cartella).file(file.nome);
  if (const Documento* aperto = documenti.trova_percorso(percorso)) {
    file.uri = aperto->uri;
    file.versione = aperto->versione;
    return utf8_in_windows1252(aperto->testo);
  }
  try {
    if (disco.stato(percorso, Disco::Collegamenti::segui).genere == GenereFile::regolare) {
      return Testo1252{disco.leggi(percorso, kByteMassimiDescrizione), {}, {}};
    }
  } catch (const ErroreFile&) {
    // Unreadable: the analysis takes it as missing, as the editor cannot show it either.
  }
  return std::nullopt;
}

// The bytes the analysis read, back from it into `file`.
void tieni_testo(FileVisto& file, std::optional<Testo1252> testo,
                 std::optional<std::string>& letto) {
  if (!testo) return;
  testo->byte = std::move(*letto);
  letto.reset();
  file.esclusi = testo->esclusi;
  file.testo.emplace(std::move(*testo));
  file.inizi = inizi_righe(file.testo->byte());
}

std::vector<std::string> nomi_cartella(const std::string& cartella, const Documenti& documenti,
                                       Disco& disco) {
  std::vector<std::string> aperti;
  for (const std::string& percorso : documenti.percorsi()) {
    if (auto file = file_descrizione(percorso); file && file->cartella == cartella) aperti.push_back(file->nome);
  }
  std::sort(aperti.begin(), aperti.end());
  std::vector<std::string> su_disco;
  try {
    for (const VoceCartella& voce : disco.elenca(cartella)) su_disco.push_back(voce.nome);
  } catch (const ErroreFile&) {
    // A folder that cannot be listed: the open buffers alone.
  }
  std::sort(su_disco.begin(), su_disco.end());
  aperti.insert(aperti.end(), su_disco.begin(), su_disco.end());
  return aperti;
}

std::optional<std::int64_t> versione_aperta(const FileVisto& file, const Documenti& documenti) {
  const Documento* aperto = documenti.trova(file.uri);
  return aperto ? std::optional<std::int64_t>(aperto->versione) : std::nullopt;
}

}  // namespace

const FileVisto* CoppiaAnalizzata::file_di_uri(const std::string& uri) const {
  if (uri == linea.uri) return &linea;
  if (uri == treno.uri) return &treno;
  return nullptr;
}

const FileVisto* CoppiaAnalizzata::file_di_nome(const std::string& nome) const {
  if (nome == linea.nome) return &linea;
  if (nome == treno.nome) return &treno;
  return nullptr;
}

std::vector<const VoceLetta*> CoppiaAnalizzata::voci_di(const FileVisto& file) const {
  std::vector<const VoceLetta*> voci;
  for (const VoceLetta& v : analisi.verifica.voci) {
    if (v.file == file.nome) voci.push_back(&v);
  }
  return voci;
}

std::optional<CoppiaAnalizzata> analizza_coppia(const std::string& uri, const Documenti& documenti,
                                                Disco& disco) {
  const std::optional<std::string> percorso = percorso_da_uri(uri);
  if (!percorso) return std::nullopt;
  const std::optional<FileDescrizione> file = file_descrizione(*percorso);
  if (!file) return std::nullopt;
  const IdentitaScenario id = identita_di(*file, nomi_cartella(file->cartella, documenti, disco));

  CoppiaAnalizzata coppia;
  coppia.linea.nome = nome_descrizione_linea(id);
  coppia.treno.nome = nome_descrizione_treno(id);
  std::optional<Testo1252> linea = file_visto(coppia.linea, uri, file->cartella, documenti, disco);
  std::optional<Testo1252> treno = file_visto(coppia.treno, uri, file->cartella, documenti, disco);
  // The bytes go to the analysis and come back to the files: held once.
  TestiScenario testi;
  testi.id = id;
  if (linea) testi.linea = std::move(linea->byte);
  if (treno) testi.treno = std::move(treno->byte);
  // The sidecar as saved: the train whose running times the checks hold
  // against the timetable.
  try {
    testi.accessorio = testo_accessorio_cartella(id, Cartella(disco, file->cartella));
  } catch (const ErroreFile&) {
    // Unreadable: the checks take the default train, as without one.
  }
  coppia.analisi = analizza(testi, FlagProfilo::con_profilo);
  tieni_testo(coppia.linea, std::move(linea), testi.linea);
  tieni_testo(coppia.treno, std::move(treno), testi.treno);
  return coppia;
}

bool coppia_attuale(const CoppiaAnalizzata& coppia, const Documenti& documenti) {
  return versione_aperta(coppia.linea, documenti) == coppia.linea.versione &&
         versione_aperta(coppia.treno, documenti) == coppia.treno.versione;
}

}  // namespace gs::lsp
