// The fuzz target of the description files: arbitrary bytes as the two files,
// analysed on the bytes as `check` analyses them, and compiled from files by
// the very path scenario_tool compile takes, in one scratch directory of its
// own.
//
// Input: the line description file, then the marker "@@treno@@", then the
// train description file; the first marker splits them. Without a marker the
// whole input is the line file and there is no train file at all.
//
// Every input must end as a scenario error code (or the header errors 1250 and
// 1251, which stop the compile before its files); anything else escaping the
// compile or the analysis, or a broken invariant afterwards, aborts as a
// finding. So does any difference between the compile from files and the
// analysis of the same bytes (outcome, tables, compiled bytes), and any broken
// promise of the analysis (proprieta_analisi.h: `check` reports an error
// exactly where the compile fails or loses something, and its two readers
// agree).
//
// GS_FUZZ_RACCOLTA=DIR: a broken promise does not abort; the shortest input of
// each kind is kept as DIR/KIND, each kind reported once, so that one run meets
// every kind. GS_FUZZ_SOLO=PREFIX: only kinds starting with PREFIX abort, the
// others pass (to minimise an input of one kind). GS_FUZZ_MOSTRA=1: each input's
// diagnostics and the compile's outcome are printed (to read a reproducer).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "analysis/analisi.h"
#include "documents/documenti_autore.h"
#include "compiler/file_compilati.h"
#include "compiler/formato_compilati.h"
#include "compiler/memorizza_percorso.h"
#include "model/messaggi_errore.h"
#include "base/errore_file.h"
#include "model/nomi_file.h"
#include "banco.h"
#include "proprieta_analisi.h"

namespace gs {
namespace {

constexpr std::string_view kSeparatore = "@@treno@@";

// The errors the cell walk records, after reading.
bool errore_del_cammino(CodiceErrore codice) {
  return codice == CodiceErrore::nessuna_cella_abbattimento_segnale ||
         codice == CodiceErrore::nessuna_cella_abbattimento_avvicinamento ||
         codice == CodiceErrore::nessuna_cella_abbattimento_rallentamento;
}

using fuzz::Banco;
using fuzz::controlla;
using fuzz::rimuovi;
using fuzz::scoperta;
using fuzz::scrivi;

struct Descrizioni {
  std::string_view linea;
  bool con_treno = false;
  std::string_view treno;
};

Descrizioni dividi(std::string_view dati) {
  const std::size_t separatore = dati.find(kSeparatore);
  if (separatore == std::string_view::npos) return {dati, false, {}};
  return {dati.substr(0, separatore), true, dati.substr(separatore + kSeparatore.size())};
}

std::vector<std::string> nomi_compilati(const IdentitaScenario& id) {
  return {nome_profilo_linea(id), nome_file_scenario(id), nome_file_percorso(id)};
}

bool esiste(const Cartella& cartella, const std::string& nome) {
  std::error_code ignora;
  return std::filesystem::exists(cartella.file(nome), ignora);
}

std::uintmax_t dimensione(const Cartella& cartella, const std::string& nome) {
  std::error_code errore;
  const std::uintmax_t byte = std::filesystem::file_size(cartella.file(nome), errore);
  if (errore) scoperta("cannot size " + nome + ": " + errore.message());
  return byte;
}

// The files in the directory are the two descriptions, unchanged, and at most
// the three compiled files: the compile touched nothing else.
void controlla_cartella(const Cartella& cartella, const IdentitaScenario& id,
                        const Descrizioni& d) {
  std::set<std::string> ammessi{nome_descrizione_linea(id), nome_descrizione_treno(id)};
  for (const auto& nome : nomi_compilati(id)) ammessi.insert(nome);
  for (const auto& voce : std::filesystem::directory_iterator(cartella.percorso)) {
    const std::string nome = voce.path().filename().string();
    controlla(ammessi.count(nome) == 1, "a stray file: " + nome);
  }
  controlla(dimensione(cartella, nome_descrizione_linea(id)) == d.linea.size(),
            "the line description file changed");
  controlla(esiste(cartella, nome_descrizione_treno(id)) == d.con_treno,
            "the train description file came or went");
  if (d.con_treno) {
    controlla(dimensione(cartella, nome_descrizione_treno(id)) == d.treno.size(),
              "the train description file changed");
  }
}

// After a compile that ran to its end: a known code, a reason exactly for
// error 25, a track that agrees with its count and compiled files of its size.
void controlla_esito(const Cartella& cartella, const IdentitaScenario& id,
                     const TabelleScenario& tab, const EsitoCompilazione& esito) {
  const CodiceErrore codice = tab.codice_errore;
  const std::string testo = std::to_string(numero(codice));
  controlla(codice == CodiceErrore::nessuno || errore_conosciuto(codice),
            "unknown error code " + testo);
  controlla(codice != CodiceErrore::timbro_gia_presente &&
                codice != CodiceErrore::codice_gara_gia_presente,
            "a header error left in the tables");
  controlla(esito.codice_errore == codice, "the result and the tables disagree on the error");
  // A failure while reading leaves its reason; the walk that follows may still
  // record an error of its own over the 25.
  const bool con_motivo = !esito.lettura.motivo.empty();
  controlla(codice != CodiceErrore::errore_esecuzione || con_motivo, "error 25 without a reason");
  controlla(!con_motivo || codice == CodiceErrore::errore_esecuzione || errore_del_cammino(codice),
            "error " + testo + " with reason '" + esito.lettura.motivo + "'");
  const bool scritti = !esito.file_scritti.empty();
  const bool fermato = esito.controllo_testate != CodiceErrore::nessuno;
  controlla(esito.percorso_presente == percorso_presente(tab), "the result misreads the track");
  controlla(scritti == (percorso_presente(tab) && !fermato), "files written without a track");
  controlla(!fermato || esito.controllo_testate == CodiceErrore::timbro_gia_presente ||
                esito.controllo_testate == CodiceErrore::codice_gara_gia_presente,
            "a header check ended with error " + std::to_string(numero(esito.controllo_testate)));
  if (!tab.celle.empty()) {
    controlla(tab.celle.size() == static_cast<std::size_t>(tab.numero_celle) + 1,
              "the track holds " + std::to_string(tab.celle.size()) + " cells, its count says " +
                  std::to_string(tab.numero_celle));
  }
  for (const auto& nome : nomi_compilati(id)) {
    controlla(esiste(cartella, nome) == scritti, "compiled file " + nome);
  }
  if (!scritti) return;
  controlla(dimensione(cartella, nome_file_percorso(id)) == tab.celle.size() * formato::kByteCella,
            "the track file does not hold 15 bytes a cell");
  std::uintmax_t byte_record = 0;
  for (const Record& r : tab.record) byte_record += formato::kByteRecordSenzaNome + r.nome.size();
  controlla(dimensione(cartella, nome_file_scenario(id)) == byte_record,
            "the scenario file does not hold the records");
}

std::string leggi(const Cartella& cartella, const std::string& nome) {
  std::ifstream file(cartella.file(nome), std::ios::binary);
  std::string byte((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.eof() && file.fail()) scoperta("cannot read " + nome);
  return byte;
}

// The driver documents of what compiles: written whole or refused with an
// error, never a table row pushed out of its columns.
void controlla_documenti(const Analisi& analisi) {
  const DocumentiAutore documenti = documenti_autore(analisi);
  controlla(documenti.documenti.empty() || !con_errori(documenti.diagnostiche),
            "driver documents written despite an error");
  for (const DocumentoAutore& d : documenti.documenti) {
    const bool scheda = d.nome.ends_with("_scheda_treno.txt");
    const std::size_t testa = scheda ? 13 : 8, larghezza = scheda ? 83 : 82;
    for (std::size_t i = testa; i < d.righe.size() && d.righe[i] != kFineLista; ++i) {
      if (!d.righe[i].starts_with(" |")) continue;  // the key under the order's table
      controlla(d.righe[i].size() == larghezza, d.nome + " has a row out of its columns: " + d.righe[i]);
    }
  }
}

// The compile from files and the analysis of the same bytes: the same outcome,
// the same tables, and files holding the very bytes of the analysis's tables.
// Profiles above this size are compared by their runs alone.
constexpr std::uintmax_t kProfiloConfrontatoByte = 1u << 20;

void controlla_stessi(bool vero, const std::string& cosa) {
  controlla(vero, "the compile from files and the analysis of the bytes differ: " + cosa);
}

void confronta(const Cartella& cartella, const IdentitaScenario& id, const Descrizioni& d,
               const TabelleScenario& tab, const EsitoCompilazione& esito, const Analisi& a) {
  const EsitoCompilazione& e = a.esito;
  const TabelleScenario& t = *a.tabelle;
  const auto codice = [](CodiceErrore c) { return std::to_string(numero(c)); };
  controlla_stessi(esito.codice_errore == e.codice_errore,
                   "error " + codice(esito.codice_errore) + " against " + codice(e.codice_errore));
  controlla_stessi(esito.controllo_testate == e.controllo_testate,
                   "header check " + codice(esito.controllo_testate) + " against " +
                       codice(e.controllo_testate));
  controlla_stessi(esito.posizione_errore == e.posizione_errore, "the error's position");
  controlla_stessi(esito.percorso_presente == e.percorso_presente, "whether there is a track");
  controlla_stessi(esito.numero_celle == e.numero_celle, "the cell count");
  controlla_stessi(esito.marcatori_aggiunti == e.marcatori_aggiunti, "the markers the walk added");
  controlla_stessi(esito.codici_gara.has_value() == e.codici_gara.has_value() &&
                       (!esito.codici_gara || (esito.codici_gara->semplice == e.codici_gara->semplice &&
                                               esito.codici_gara->pesato == e.codici_gara->pesato)),
                   "the race codes");
  controlla_stessi(esito.lettura.file == e.lettura.file && esito.lettura.riga == e.lettura.riga,
                   "where reading stopped: " + esito.lettura.file + ":" +
                       std::to_string(esito.lettura.riga) + " against " + e.lettura.file + ":" +
                       std::to_string(e.lettura.riga));
  controlla_stessi(esito.lettura.treno_aperto == e.lettura.treno_aperto &&
                       esito.lettura.numero_stazioni == e.lettura.numero_stazioni,
                   "the train file's reading");
  // A missing train file is named by its path on the disk, by its name in memory.
  if (d.con_treno) {
    controlla_stessi(esito.lettura.motivo == e.lettura.motivo,
                     "the failure '" + esito.lettura.motivo + "' against '" + e.lettura.motivo + "'");
  } else {
    controlla_stessi(esito.lettura.motivo.empty() == e.lettura.motivo.empty(), "whether reading failed");
  }

  controlla_stessi(tab.record == t.record, "the records");
  controlla_stessi(tab.celle == t.celle, "the cells");
  controlla_stessi(tab.numero_montagne == t.numero_montagne && tab.montagna_inizio == t.montagna_inizio &&
                       tab.montagna_fine == t.montagna_fine,
                   "the mountain tables");
  controlla_stessi(tab.lunghezza_estesa == t.lunghezza_estesa && tab.flag_profilo == t.flag_profilo,
                   "the extended length or the profile flag");
  controlla_stessi(tab.profilo.punti == t.profilo.punti && tab.profilo.assegnati == t.profilo.assegnati &&
                       tab.profilo.tratti == t.profilo.tratti,
                   "the traced profile");

  if (esito.file_scritti.empty()) return;
  controlla_stessi(leggi(cartella, nome_file_scenario(id)) == byte_file_scenario(t.record),
                   "the scenario file's bytes");
  controlla_stessi(leggi(cartella, nome_file_percorso(id)) == byte_file_percorso(t.celle),
                   "the track file's bytes");
  if (dimensione(cartella, nome_profilo_linea(id)) <= kProfiloConfrontatoByte) {
    controlla_stessi(leggi(cartella, nome_profilo_linea(id)) == byte_profilo_linea(t.profilo),
                     "the profile file's bytes");
  }
}

// ---- Broken promises of the analysis ----

std::string nome_di_file(const std::string& classe) {
  std::string nome;
  for (const char c : classe) {
    const bool semplice = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (semplice) {
      nome += c;
    } else if (!nome.empty() && nome.back() != '_') {
      nome += '_';
    }
  }
  return nome;
}

// Where the kinds met are kept, with the shortest input of each, when asked.
class Raccolta {
 public:
  Raccolta() {
    if (const char* cartella = std::getenv("GS_FUZZ_RACCOLTA")) cartella_ = cartella;
    if (const char* solo = std::getenv("GS_FUZZ_SOLO")) solo_ = solo;
  }

  void esamina(const std::vector<fuzz::Violazione>& violazioni, std::string_view ingresso) {
    for (const fuzz::Violazione& v : violazioni) {
      if (solo_ && v.classe.rfind(*solo_, 0) != 0) continue;
      if (!cartella_) scoperta("the analysis breaks its promise: " + v.testo);
      auto [vista, nuova] = minime_.emplace(v.classe, ingresso.size());
      if (!nuova && vista->second <= ingresso.size()) continue;
      vista->second = ingresso.size();
      std::filesystem::create_directories(*cartella_);
      scrivi(*cartella_ + "/" + nome_di_file(v.classe), ingresso);
      if (nuova) std::fprintf(stderr, "\nbroken promise, new kind [%s]\n  %s\n", v.classe.c_str(), v.testo.c_str());
    }
  }

 private:
  std::optional<std::string> cartella_;
  std::optional<std::string> solo_;
  std::map<std::string, std::size_t> minime_;
};

void mostra(const Analisi& a) {
  for (const Diagnostica& d : a.diagnostiche) std::fprintf(stderr, "%s\n", testo_diagnostica(d).c_str());
  std::fprintf(stderr, "compile: error %d, header check %d, track %s, reading stopped at %s:%lld%s%s\n",
               static_cast<int>(numero(a.esito.codice_errore)),
               static_cast<int>(numero(a.esito.controllo_testate)),
               a.esito.percorso_presente ? "laid" : "none", a.esito.lettura.file.c_str(),
               static_cast<long long>(a.esito.lettura.riga),
               a.esito.lettura.motivo.empty() ? "" : ": ", a.esito.lettura.motivo.c_str());
}

void compila(const Cartella& cartella, const Descrizioni& d, Raccolta& raccolta,
             std::string_view ingresso) {
  const IdentitaScenario id = identita_incorporata();
  for (const auto& nome : nomi_compilati(id)) rimuovi(cartella.file(nome));
  scrivi(cartella.file(nome_descrizione_linea(id)), d.linea);
  if (d.con_treno) {
    scrivi(cartella.file(nome_descrizione_treno(id)), d.treno);
  } else {
    rimuovi(cartella.file(nome_descrizione_treno(id)));
  }

  auto tab = std::make_unique<TabelleScenario>();
  const FlagProfilo j = FlagProfilo::con_profilo;
  try {
    const EsitoCompilazione esito = compila_scenario(
        j, id, cartella, cartella, OpzioniLettura{.elimina_descrizioni = false}, *tab);
    controlla_esito(cartella, id, *tab, esito);

    // What check does, on the same bytes.
    TestiScenario testi{id, std::string(d.linea), std::nullopt, std::nullopt};
    if (d.con_treno) testi.treno = std::string(d.treno);
    const Analisi analisi = analizza(testi, j);
    confronta(cartella, id, d, *tab, esito, analisi);
    for (const Diagnostica& diagnostica : analisi.diagnostiche) {
      controlla(!diagnostica.codice.empty() && !diagnostica.messaggio.empty(),
                "a diagnostic without its code or message");
    }
    controlla_documenti(analisi);
    if (std::getenv("GS_FUZZ_MOSTRA") != nullptr) mostra(analisi);
    raccolta.esamina(fuzz::violazioni(analisi, testi), ingresso);
  } catch (const std::exception& guasto) {
    scoperta(std::string("escaped the compile or the analysis: ") + guasto.what());
  }
  controlla_cartella(cartella, id, d);
}

}  // namespace
}  // namespace gs

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
  static const gs::Banco banco;
  static gs::Raccolta raccolta;
  const std::string_view byte(reinterpret_cast<const char*>(dati), dimensione);
  gs::compila(banco.cartella(), gs::dividi(byte), raccolta, byte);
  return 0;
}
