#include "analysis/analisi.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <tuple>

#include "analysis/diagnosi_convoglio.h"
#include "analysis/diagnosi_marcia.h"
#include "analysis/diagnosi_posa.h"
#include "base/errore_file.h"
#include "model/messaggi_errore.h"
#include "language/grammatica.h"
#include "model/tabelle.h"
#include "reader/memorizza_dati.h"
#include "reader/registro_posa.h"

namespace gs {
namespace {

using C = CodiceErrore;

// A missing file is none; any other trouble with the name is the read's to tell.
std::optional<std::string> leggi_se_presente(Disco& disco, const std::string& percorso) {
  try {
    if (!disco.stato(percorso, Disco::Collegamenti::non_seguire).presente()) return std::nullopt;
  } catch (const ErroreFile&) {
  }
  return disco.leggi(percorso, kByteMassimiDescrizione);
}

bool collisione(CodiceErrore codice) {
  switch (codice) {
    case C::cartello_su_cella_occupata:
    case C::abbattimento_su_cella_occupata:
    case C::segnale_su_cella_occupata:
    case C::avviso_rallentamento_su_cella_occupata:
    case C::inizio_rallentamento_su_cella_occupata:
    case C::fine_rallentamento_su_cella_occupata:
    case C::avvicinamento_rallentamento_su_cella_occupata:
    case C::indicatore_su_cella_occupata: return true;
    default: return false;
  }
}

bool del_cammino(CodiceErrore codice) {
  return codice == C::nessuna_cella_abbattimento_segnale ||
         codice == C::nessuna_cella_abbattimento_avvicinamento ||
         codice == C::nessuna_cella_abbattimento_rallentamento;
}

// The slowdown nearest to `posizione`, for the walk's errors.
const VoceLetta* rallentamento_vicino(const RegistroPosa& registro, std::int64_t posizione) {
  const VoceLetta* trovata = nullptr;
  std::int64_t scarto = INT64_MAX;
  for (const VoceLetta& v : registro.voci) {
    if (v.tipo != TipoVoce::rallentamento) continue;
    const std::int64_t d = std::llabs(v.posizione - posizione);
    if (d < scarto) {
      scarto = d;
      trovata = &v;
    }
  }
  return trovata;
}

// The entry an error concerns: the reader stops at the entry at fault, so for
// its own errors that is the last one it read.
const VoceLetta* voce_di(const Analisi& a) {
  const CodiceErrore codice = a.esito.errore();
  const RegistroPosa& registro = *a.registro;
  if (del_cammino(codice)) return rallentamento_vicino(registro, a.esito.posizione_errore);
  if (codice == C::timbro_gia_presente || codice == C::codice_gara_gia_presente) {
    const std::int32_t autore = registro.autore(1, CosaPosata::tipo);
    if (autore != kNessunaVoce) return &registro.voci[static_cast<std::size_t>(autore)];
    return rallentamento_vicino(registro, a.esito.posizione_errore);
  }
  if (codice == C::oltre_fine_percorso) {
    for (auto v = registro.voci.rbegin(); v != registro.voci.rend(); ++v) {
      if (voce_grammatica(v->tipo).campo_posizione >= 0 && v->posizione == a.esito.posizione_errore) {
        return &*v;
      }
    }
    return nullptr;
  }
  if (codice == C::progressiva_non_multipla) {
    for (auto v = registro.voci.rbegin(); v != registro.voci.rend(); ++v) {
      if (v->tipo == TipoVoce::progressiva &&
          (v->valori.size() < 2 || v->valori[0] % kMetriPerCella != 0 ||
           v->valori[1] % kMetriPerCella != 0)) {
        return &*v;
      }
    }
    return nullptr;
  }
  if (codice == C::errore_esecuzione || codice == C::descrizione_linea_mancante ||
      codice == C::generale_mancante || registro.voci.empty()) {
    return nullptr;
  }
  return &registro.voci.back();
}

// The occupant of a cell a placement was refused on, in words and as a place.
void occupante(const Analisi& a, Diagnostica& d) {
  const RegistroPosa& registro = *a.registro;
  const auto rifiutata = std::find_if(registro.pose.rbegin(), registro.pose.rend(),
                                      [](const Posa& p) { return p.rifiutata; });
  if (rifiutata == registro.pose.rend()) return;
  const auto tipo = static_cast<std::uint8_t>(rifiutata->precedente);
  std::string testo = ": " + cella_in_parole(rifiutata->cella) + " already holds a " +
                      std::string(nome_tipo_cella(tipo));
  if (rifiutata->voce_precedente != kNessunaVoce) {
    const VoceLetta& chi = registro.voci[static_cast<std::size_t>(rifiutata->voce_precedente)];
    testo += ", laid by " + descrizione_voce(chi) + " (" + luogo_voce(chi) + ")";
    d.correlate.push_back(Correlata{chi.file, chi.riga, chi.colonna,
                                    "the " + std::string(nome_tipo_cella(tipo)) + " of " +
                                        descrizione_voce(chi) + " holds " +
                                        cella_in_parole(rifiutata->cella)});
  }
  d.messaggio += testo;
}

// The station before `stazione` among the entries read.
const VoceLetta* stazione_precedente(const RegistroPosa& registro, const VoceLetta& stazione) {
  const VoceLetta* precedente = nullptr;
  for (const VoceLetta& v : registro.voci) {
    if (&v == &stazione) return precedente;
    if (v.tipo == TipoVoce::stazione) precedente = &v;
  }
  return nullptr;
}

// The entries whose features hold the cells the walk found taken.
void occupanti(const Analisi& a, std::initializer_list<std::int64_t> celle, Diagnostica& d) {
  const RegistroPosa& registro = *a.registro;
  const std::vector<Cella>& tutte = a.tabelle->celle;
  for (const std::int64_t cella : celle) {
    if (cella < 0 || static_cast<std::size_t>(cella) >= tutte.size()) continue;
    const std::int32_t autore = registro.autore(cella, CosaPosata::tipo);
    if (autore == kNessunaVoce) continue;
    const VoceLetta& chi = registro.voci[static_cast<std::size_t>(autore)];
    const std::uint8_t tipo = tutte[static_cast<std::size_t>(cella)].tipo;
    d.correlate.push_back(Correlata{chi.file, chi.riga, chi.colonna,
                                    "the " + std::string(nome_tipo_cella(tipo)) + " of " +
                                        descrizione_voce(chi) + " holds " + cella_in_parole(cella)});
  }
}

void spiega(const Analisi& a, const VoceLetta* voce, Diagnostica& d) {
  const CodiceErrore codice = a.esito.errore();
  const std::int64_t cella_errore = a.esito.posizione_errore / kMetriPerCella;
  if (codice == C::nessuna_cella_abbattimento_segnale) {
    d.messaggio += ": the two cells before the signal on " + cella_in_parole(cella_errore) +
                   " are taken";
    occupanti(a, {cella_errore, cella_errore - 1, cella_errore - 2}, d);
  } else if (codice == C::nessuna_cella_abbattimento_rallentamento) {
    occupanti(a, {cella_errore - 1, cella_errore, cella_errore + 1}, d);
  } else if (collisione(codice)) {
    occupante(a, d);
  } else if (codice == C::stazioni_troppo_vicine && voce != nullptr) {
    if (const VoceLetta* prima = stazione_precedente(*a.registro, *voce)) {
      d.messaggio += prima->posizione > voce->posizione
                         ? ": station " + voce->nome + " at " + std::to_string(voce->posizione) +
                               " m comes after " + prima->nome + " at " +
                               std::to_string(prima->posizione) + " m (" + luogo_voce(*prima) +
                               "): the stations are out of order"
                         : ": the stop zone of " + voce->nome +
                               " starts less than 350 m after that of " + prima->nome + " (" +
                               luogo_voce(*prima) + ") ends";
      d.correlate.push_back(Correlata{prima->file, prima->riga, prima->colonna, "the station before"});
    }
  } else if (codice == C::oltre_fine_percorso) {
    d.messaggio += ": the position lies beyond the end of the track";
    if (a.verifica.lunghezza) {
      d.messaggio += " (the route is " + std::to_string(*a.verifica.lunghezza) +
                     " m long, the track ends " + std::to_string(kProlungamento) + " m after it)";
    }
  } else if (codice == C::timbro_gia_presente || codice == C::codice_gara_gia_presente) {
    if (voce != nullptr && a.registro->autore(1, CosaPosata::tipo) != kNessunaVoce) {
      d.messaggio += ": " + descrizione_voce(*voce) +
                     " lands on cell 1, where the compile writes its stamps";
    }
  } else if (codice == C::errore_esecuzione && !a.esito.lettura.motivo.empty()) {
    d.messaggio += ": " + a.esito.lettura.motivo;
  }
}

// The tolerant pass's diagnostic that already says what made the compile
// fail; none.
Diagnostica* gia_detta(Analisi& a, const Diagnostica& compilazione) {
  const CodiceErrore codice = a.esito.errore();
  Diagnostica* trovata = nullptr;  // the last that says the compile fails before its line
  for (Diagnostica& d : a.diagnostiche) {
    if (d.gravita != Gravita::errore) continue;
    if (codice == C::oltre_fine_percorso && d.codice == "beyond-track") return &d;
    if (codice == C::generale_mancante && d.codice == "missing-section" &&
        d.file == nome_descrizione_linea(a.id)) {
      return &d;
    }
    if (d.file != compilazione.file) continue;
    if (d.riga == compilazione.riga && !collisione(codice)) return &d;
    // A run-time failure is met at the line after a line short of numbers, or
    // later still (a gradient out of range fails when the next one fills the cells).
    if (codice == C::errore_esecuzione && d.riga + 1 == compilazione.riga) return &d;
    if (codice == C::errore_esecuzione && d.riga <= compilazione.riga &&
        (d.messaggio.find("compile fails") != std::string::npos ||
         d.messaggio.find("scenario error 25") != std::string::npos)) {
      trovata = &d;
    }
    if (codice == C::progressiva_non_multipla && d.codice == "not-multiple") return &d;
  }
  return trovata;
}

}  // namespace

void ordina_diagnostiche(std::vector<Diagnostica>& diagnostiche, const IdentitaScenario& id) {
  const std::string linea = nome_descrizione_linea(id);
  const std::string treno = nome_descrizione_treno(id);
  const std::string accessorio = nome_accessorio(id);
  const auto rango = [&](const std::string& file) {
    return file == linea ? 0 : file == treno ? 1 : file == accessorio ? 2 : 3;
  };
  const auto chiave = [&](const Diagnostica& d) {
    return std::make_tuple(rango(d.file), d.file, d.riga, d.colonna);
  };
  std::stable_sort(diagnostiche.begin(), diagnostiche.end(),
                   [&chiave](const Diagnostica& x, const Diagnostica& y) { return chiave(x) < chiave(y); });
  const auto stessa = [](const Diagnostica& x, const Diagnostica& y) {
    return x.file == y.file && x.riga == y.riga && x.colonna == y.colonna && x.codice == y.codice &&
           x.messaggio == y.messaggio;
  };
  diagnostiche.erase(std::unique(diagnostiche.begin(), diagnostiche.end(), stessa),
                     diagnostiche.end());
}

std::optional<Diagnostica> diagnostica_compilazione(const Analisi& a) {
  const EsitoCompilazione& esito = a.esito;
  const CodiceErrore codice = esito.errore();
  Diagnostica d;
  if (codice == C::nessuno) {
    if (esito.percorso_presente) return std::nullopt;
    d.file = nome_descrizione_linea(a.id);
    if (a.verifica.voce_lunghezza) {
      const VoceLetta lunghezza = a.verifica.voci.voce(*a.verifica.voce_lunghezza);
      d.riga = lunghezza.riga;
      d.colonna = lunghezza.colonna;
    }
    d.codice = "no-track";
    d.messaggio =
        "no track to compile: the line description file gives no usable `lunghezza percorso`";
    return d;
  }
  const VoceLetta* voce = voce_di(a);
  const VoceErrore* riga_tabella = voce_errore(codice);
  d.codice = riga_tabella != nullptr ? std::string(riga_tabella->sigla) : "scenario-error";
  d.messaggio = testo_errore_scenario(codice, esito.posizione_errore);
  spiega(a, voce, d);
  if (voce != nullptr) {
    d.file = voce->file;
    d.riga = voce->riga;
    d.colonna = voce->colonna;
  } else {
    d.file = esito.lettura.file.empty() ? nome_descrizione_linea(a.id) : esito.lettura.file;
    d.riga = esito.lettura.riga;
  }
  return d;
}

TestiScenario leggi_descrizioni(const IdentitaScenario& id, const Cartella& cartella) {
  TestiScenario testi;
  testi.id = id;
  testi.linea = leggi_se_presente(cartella.disco(), cartella.file(nome_descrizione_linea(id)));
  testi.treno = leggi_se_presente(cartella.disco(), cartella.file(nome_descrizione_treno(id)));
  return testi;
}

TestiScenario leggi_testi(const IdentitaScenario& id, const Cartella& cartella) {
  TestiScenario testi = leggi_descrizioni(id, cartella);
  testi.accessorio = testo_accessorio_cartella(id, cartella);
  return testi;
}

Analisi compila_analisi(const TestiScenario& testi, FlagProfilo j) {
  Analisi a;
  a.id = testi.id;
  a.tabelle->registro = a.registro.get();
  a.esito = compila_testi(j, testi.id, testi.linea ? &*testi.linea : nullptr,
                          testi.treno ? &*testi.treno : nullptr, *a.tabelle);
  a.tabelle->registro = nullptr;
  return a;
}

void completa_analisi(Analisi& a, const TestiScenario& testi, FlagProfilo j) {
  const std::string nome_linea = nome_descrizione_linea(testi.id);
  const std::string nome_treno = nome_descrizione_treno(testi.id);
  a.verifica = verifica_descrizioni(
      nome_linea, testi.linea ? std::optional<std::string_view>(*testi.linea) : std::nullopt,
      nome_treno, testi.treno ? std::optional<std::string_view>(*testi.treno) : std::nullopt,
      j != FlagProfilo::senza_profilo);

  a.diagnostiche = a.verifica.diagnostiche;
  if (!testi.linea) {
    a.diagnostiche.push_back(diagnostica(Gravita::errore, nome_linea, 0, 0, "missing-file",
                                         "the line description file is missing (scenario error 101)"));
  } else if (!testi.treno) {
    a.diagnostiche.push_back(diagnostica(Gravita::errore, nome_treno, 0, 0, "missing-file",
                                         "the train description file is missing: the compile fails "
                                         "when it comes to read it (scenario error 25)"));
  }
  for (Diagnostica& d : diagnostiche_posa(a, testi)) a.diagnostiche.push_back(std::move(d));
  if (auto d = diagnostica_compilazione(a)) {
    const bool file_mancante = !testi.linea || !testi.treno;
    if (Diagnostica* detta = file_mancante ? nullptr : gia_detta(a, *d)) {
      const std::string codice = "scenario error " + std::to_string(numero(a.esito.errore()));
      if (detta->messaggio.find(codice) == std::string::npos) detta->messaggio += " (" + codice + ")";
      a.fallimento = *detta;
    } else if (!file_mancante) {
      a.fallimento = *d;
      a.diagnostiche.push_back(std::move(*d));
    } else {
      a.fallimento = std::move(*d);
    }
  }
  if (testi.accessorio) {
    Accessorio accessorio = leggi_accessorio(nome_accessorio(testi.id), *testi.accessorio);
    a.accessorio = accessorio.valori;
    for (Diagnostica& d : accessorio.diagnostiche) a.diagnostiche.push_back(std::move(d));
  }
  // The timetable held against the fastest run, with the sidecar's train.
  if (a.esito.riuscita()) {
    const std::optional<std::int64_t> arrivo =
        a.accessorio.arrivo ? std::optional<std::int64_t>(a.accessorio.arrivo->secondi) : std::nullopt;
    // Run as far as the timetable goes: no leg reaches past the last station,
    // and the route beyond it would cost the calculation its every metre.
    PercorsoMarcia percorso = percorso_da_tabelle(*a.tabelle, *a.registro);
    percorso.lunghezza_m = 0;
    a.marcia = calcola_marcia(percorso, a.accessorio.treno, arrivo);
    a.marcia_giudicabile = a.esito.percorso_presente && !a.errori_nelle_descrizioni();
    const std::string accessorio = nome_accessorio(testi.id);
    const auto riga_arrivo = a.accessorio.righe.find("timetable.arrival");
    const LuogoArrivo luogo{accessorio, riga_arrivo == a.accessorio.righe.end() ? 0 : riga_arrivo->second};
    const GiudizioMarcia giudizio = a.marcia_giudicabile ? GiudizioMarcia::tutto : GiudizioMarcia::solo_orario;
    const LuogoDatiTreno dati{accessorio, a.accessorio.righe};
    for (Diagnostica& d : diagnostiche_marcia(*a.marcia, nome_treno, luogo, dati, giudizio)) {
      a.diagnostiche.push_back(std::move(d));
    }
    if (auto d = diagnostica_vetture_convoglio(a.accessorio, percorso.vetture, accessorio)) {
      a.diagnostiche.push_back(std::move(*d));
    }
  }
  ordina_diagnostiche(a.diagnostiche, a.id);
}

Analisi analizza(const TestiScenario& testi, FlagProfilo j) {
  Analisi a = compila_analisi(testi, j);
  completa_analisi(a, testi, j);
  return a;
}

bool Analisi::errori_nelle_descrizioni() const {
  const std::string accessorio = nome_accessorio(id);
  return std::any_of(diagnostiche.begin(), diagnostiche.end(), [&accessorio](const Diagnostica& d) {
    return d.gravita == Gravita::errore && d.file != accessorio;
  });
}

Analisi analizza_cartella(const IdentitaScenario& id, const Cartella& cartella, FlagProfilo j) {
  return analizza(leggi_testi(id, cartella), j);
}

}  // namespace gs
