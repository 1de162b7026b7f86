// scenario_tool init: the embedded scenario as a starting point for a new one,
// with its sidecar, or with --skeleton a small new one.
#include <optional>
#include <vector>

#include "base/testo_utf8.h"
#include "model/nomi_file.h"
#include "analysis/analisi.h"
#include "documents/documenti_autore.h"
#include "embedded/accessorio_incorporato.h"
#include "embedded/file_della_corsa.h"
#include "embedded/scheletro.h"
#include "base/cartella_di_lavoro.h"
#include "base/errore_file.h"
#include "base/file_system.h"
#include "model/stati_uscita.h"
#include "sidecar/stampa_accessorio.h"
#include "apps/scenario_tool/commands/comandi.h"

namespace gs {
namespace {

// The skeleton's description files and the documents written from them.
struct Scheletro {
  TestiScenario testi;
  DocumentiAutore documenti;
};

// The skeleton analysed as init writes it, sidecar included; none, with its
// diagnostics said, should it not check clean.
std::optional<Scheletro> prepara_scheletro(const IdentitaScenario& id, const std::string& accessorio,
                                           Uscite& uscite) {
  Scheletro s{{id, testo_scheletro_linea(id), testo_scheletro_treno(id), accessorio}, {}};
  const Analisi analisi = analizza(s.testi, FlagProfilo::con_profilo);
  s.documenti = documenti_autore(analisi);
  if (!analisi.con_errori(true) && s.documenti.diagnostiche.empty() && !s.documenti.documenti.empty()) {
    return s;
  }
  for (const Diagnostica& d : analisi.diagnostiche) uscite.errori << testo_diagnostica(d) << "\n";
  for (const Diagnostica& d : s.documenti.diagnostiche) uscite.errori << testo_diagnostica(d) << "\n";
  uscite.errori << "scenario_tool init: the skeleton for " << scenario_visibile(id)
                << " does not check clean, a fault of scenario_tool; nothing written\n";
  return std::nullopt;
}

void scrivi_byte(const Cartella& dove, const std::string& nome, const std::string& byte) {
  FileUscita file = sostituisci(dove.disco(), dove.file(nome));
  file.scrivi(byte);
  file.chiudi();
}

// Writes the skeleton's files into the directory, in the order of a run's,
// the sidecar last; returns their names.
std::vector<std::string> scrivi_scheletro(const Scheletro& s, const Cartella& dove) {
  const IdentitaScenario& id = s.testi.id;
  std::vector<std::string> nomi{nome_descrizione_linea(id), nome_descrizione_treno(id)};
  scrivi_byte(dove, nomi[0], *s.testi.linea);
  scrivi_byte(dove, nomi[1], *s.testi.treno);
  scrivi_documenti_autore(s.documenti, dove);
  for (const DocumentoAutore& d : s.documenti.documenti) nomi.push_back(d.nome);
  scrivi_byte(dove, nome_accessorio(id), *s.testi.accessorio);
  nomi.push_back(nome_accessorio(id));
  return nomi;
}

}  // namespace

int comando_init(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  const IdentitaScenario id{argomenti.valore("--code", "Brisca_Nolte"),
                            argomenti.valore("--train", "52806")};
  controlla_nome("--code", id.codice_scenario);
  controlla_nome("--train", id.numero_treno);
  const bool scheletro = argomenti.ha("--skeleton");
  if (scheletro && (!argomenti.valori.contains("--code") || !argomenti.valori.contains("--train"))) {
    throw ErroreUso("--skeleton needs --code and --train: they name the new scenario");
  }
  const Cartella cartella(disco, argomenti.posizionali.front());
  disco.crea_cartella(cartella.percorso);

  std::vector<std::string> da_scrivere;
  for (const FileCorsa& file : file_della_corsa()) {
    if (file.scrivi != nullptr) da_scrivere.push_back(file.nome(id));  // else the compile's
  }
  da_scrivere.push_back(nome_accessorio(id));
  std::vector<std::string> presenti;
  for (const std::string& nome : da_scrivere) {
    // Any name counts, a link to nowhere included: it is the author's.
    const std::string percorso = cartella.file(nome);
    if (disco.stato(percorso, Disco::Collegamenti::non_seguire).presente()) {
      presenti.push_back(percorso);
    }
  }
  if (!presenti.empty() && !argomenti.ha("--force")) {
    uscite.errori << "scenario_tool init: these files exist already (--force replaces them):\n";
    for (const auto& percorso : presenti) uscite.errori << "  " << testo_visibile(percorso) << "\n";
    return kStatoUso;
  }
  std::optional<Scheletro> nuovo;
  if (scheletro) {
    nuovo = prepara_scheletro(id, testo_accessorio(valori_scheletro(id)), uscite);
    if (!nuovo) return kStatoErroreScenario;
  }
  // Written apart, then put in place together.
  CartellaDiLavoro lavoro(cartella);
  di_ripristini(lavoro.ripristini(), uscite, "init");
  std::vector<std::string> nomi;
  lavoro.in_lavoro([&](const Cartella& dove) {
    if (nuovo) {
      nomi = scrivi_scheletro(*nuovo, dove);
      return;
    }
    nomi = scrivi_testi_incorporati(id, dove);
    scrivi_accessorio(valori_accessorio_incorporati(), dove, nome_accessorio(id));
    nomi.push_back(nome_accessorio(id));
    // The documents as `documents` writes them from these files, so that the
    // author's first check finds none stale: the timetable sheet is the
    // scenario's own, not the embedded paper copy.
    const Analisi scritti = analizza_cartella(id, dove, FlagProfilo::con_profilo);
    scrivi_documenti_autore(documenti_autore(scritti), dove);
  });
  di_ripristini(lavoro.posa(nomi), uscite, "init");
  for (const auto& nome : nomi) {
    uscite.uscita << "wrote " << testo_visibile(cartella.file(nome)) << "\n";
  }
  return kStatoOk;
}

}  // namespace gs
