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

FileVisto file_visto(const std::string& nome, const std::string& uri_documento,
                     const std::string& cartella, const Documenti& documenti, Disco& disco) {
  FileVisto file;
  file.nome = nome;
  file.uri = uri_accanto(uri_documento, nome);
  const std::string percorso = Cartella(disco, cartella).file(nome);
  if (const Documento* aperto = documenti.trova_percorso(percorso)) {
    file.uri = aperto->uri;
    file.testo = aperto->testo;
    file.versione = aperto->versione;
  } else {
    try {
      if (disco.stato(percorso, Disco::Collegamenti::segui).genere == GenereFile::regolare) {
        file.testo = da_windows1252(disco.leggi(percorso, kByteMassimiDescrizione));
      }
    } catch (const ErroreFile&) {
      // Unreadable: the analysis takes it as missing, as the editor cannot show it either.
    }
  }
  if (file.testo) file.inizi = inizi_righe(*file.testo);
  return file;
}

// The bytes the analysis reads for `file`, none where it has no text; the
// characters with no Windows-1252 byte are kept in the file.
std::optional<std::string> byte_analizzati(FileVisto& file) {
  if (!file.testo) return std::nullopt;
  Testo1252 t = in_windows1252(*file.testo);
  file.esclusi = std::move(t.esclusi);
  return std::move(t.byte);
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
  coppia.linea = file_visto(nome_descrizione_linea(id), uri, file->cartella, documenti, disco);
  coppia.treno = file_visto(nome_descrizione_treno(id), uri, file->cartella, documenti, disco);
  TestiScenario testi;
  testi.id = id;
  testi.linea = byte_analizzati(coppia.linea);
  testi.treno = byte_analizzati(coppia.treno);
  // The sidecar as saved: the train whose running times the checks hold
  // against the timetable.
  try {
    testi.accessorio = testo_accessorio_cartella(id, Cartella(disco, file->cartella));
  } catch (const ErroreFile&) {
    // Unreadable: the checks take the default train, as without one.
  }
  coppia.analisi = analizza(testi, 1);
  return coppia;
}

bool coppia_attuale(const CoppiaAnalizzata& coppia, const Documenti& documenti) {
  return versione_aperta(coppia.linea, documenti) == coppia.linea.versione &&
         versione_aperta(coppia.treno, documenti) == coppia.treno.versione;
}

}  // namespace gs::lsp
