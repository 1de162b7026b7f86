// scenario_tool timetable: whether the train can keep the timetable of its
// description files: each leg between consecutive stops with its scheduled
// time, the fastest run the train's physical data allow, the slack and where
// the train stalls; as a table, as one JSON document, or the run point by
// point as CSV; on standard output or in the file -o names.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/nomi_file.h"
#include "analysis/analisi.h"
#include "analysis/diagnosi_marcia.h"
#include "base/arrotondamento.h"
#include "base/documento_json.h"
#include "base/terminale.h"
#include "base/testo_utf8.h"
#include "model/dati_treno_fisici.h"
#include "model/stati_uscita.h"
#include "model/unita_reali.h"
#include "running/corsa_punti.h"
#include "running/marcia.h"
#include "running/marcia_json.h"
#include "running/totali_convoglio.h"
#include "sidecar/chiavi_accessorio.h"
#include "sidecar/stampa_accessorio.h"
#include "apps/scenario_tool/commands/comandi.h"

namespace gs {
namespace {

constexpr int kVersioneFormatoOrario = 1;

std::string testo_rango(RangoVelocita rango) {
  switch (rango) {
    case RangoVelocita::a: return "A";
    case RangoVelocita::b: return "B";
    case RangoVelocita::c: return "C";
  }
  return "B";
}

DocumentoJson treno_json(const DatiTrenoFisici& t, std::int32_t vetture) {
  DocumentoJson j;
  j["rank"] = testo_rango(t.rango);
  j["locomotive_mass_t"] = t.massa_locomotiva_t;
  j["coach_mass_t"] = t.massa_vettura_t;
  j["locomotive_length_m"] = t.lunghezza_locomotiva_m;
  j["coach_length_m"] = t.lunghezza_vettura_m;
  j["rotating_mass_factor"] = t.fattore_masse_rotanti;
  j["davis_a_kn"] = t.davis_a_kn;
  j["davis_b_kn_per_ms"] = t.davis_b_kn_per_ms;
  j["davis_c_kn_per_ms2"] = t.davis_c_kn_per_ms2;
  j["starting_effort_kn"] = t.sforzo_avviamento_kn;
  j["power_kw"] = t.potenza_kw;
  j["braking_ms2"] = t.frenatura_ms2;
  j["braking_gradient"] = t.pendenza_frenatura == PendenzaFrenatura::aggiunta ? "added" : "ignored";
  const auto curva_json = [](const CurvaVelocita& curva) {
    DocumentoJson righe = DocumentoJson::array();
    for (const PuntoCurva& p : curva) {
      DocumentoJson riga = DocumentoJson::array();
      riga.push_back(p.velocita_kmh);
      riga.push_back(p.valore);
      righe.push_back(riga);
    }
    return righe;
  };
  if (!t.sforzo_kn.empty()) j["effort_curve_kn"] = curva_json(t.sforzo_kn);
  if (!t.frenatura_curva_ms2.empty()) j["braking_curve_ms2"] = curva_json(t.frenatura_curva_ms2);
  j["coaches"] = vetture;
  if (!t.convoglio.empty()) {
    j["vehicles"] = DocumentoJson::array();
    for (const GruppoVeicoli& g : t.convoglio) {
      DocumentoJson v;
      v["count"] = g.numero;
      v["mass_t"] = g.massa_t;
      v["length_m"] = g.lunghezza_m;
      v["rotating_mass_factor"] = g.fattore_masse_rotanti;
      v["resistance"] = std::string(nome_resistenza(g.resistenza));
      const Davis d = davis_veicolo(g);
      v["davis_a_kn"] = d.a_kn;
      v["davis_b_kn_per_ms"] = d.b_kn_per_ms;
      v["davis_c_kn_per_ms2"] = d.c_kn_per_ms2;
      j["vehicles"].push_back(v);
    }
    const TotaliConvoglio totali = totali_convoglio(t.convoglio);
    DocumentoJson c;
    c["vehicles"] = totali.veicoli;
    c["coaches"] = totali.vetture;
    c["mass_t"] = totali.massa_t;
    c["length_m"] = totali.lunghezza_m;
    c["effective_mass_t"] = totali.massa_efficace_t;
    c["davis_a_kn"] = totali.davis.a_kn;
    c["davis_b_kn_per_ms"] = totali.davis.b_kn_per_ms;
    c["davis_c_kn_per_ms2"] = totali.davis.c_kn_per_ms2;
    j["consist"] = c;
  }
  return j;
}

// The consist's totals as TOML comments, after the sidecar's text: what the
// running times take in place of the locomotive and coach keys.
std::string totali_commento(const DatiTrenoFisici& t) {
  if (t.convoglio.empty()) return {};
  const TotaliConvoglio c = totali_convoglio(t.convoglio);
  char testo[512];
  std::snprintf(testo, sizeof testo,
                "\n# The consist's totals, which the running times take: %d vehicles, %d "
                "coaches behind\n# the first group; mass %.3f t, length %.3f m, effective mass "
                "%.3f t;\n# resistance %.6g + %.6g v + %.6g v^2 kN (v in m/s).\n",
                c.veicoli, c.vetture, c.massa_t, c.lunghezza_m, c.massa_efficace_t, c.davis.a_kn,
                c.davis.b_kn_per_ms, c.davis.c_kn_per_ms2);
  return testo;
}

DocumentoJson documento_orario(const PercorsoMarcia& percorso, const DatiTrenoFisici& treno,
                               const MarciaCalcolata& marcia) {
  DocumentoJson d;
  d["format_version"] = kVersioneFormatoOrario;
  d["train"] = treno_json(treno, percorso.vetture);
  d["train"]["length_m"] = marcia.lunghezza_treno_m;
  d["train"]["mass_t"] = marcia.massa_t;
  d["legs"] = DocumentoJson::array();
  for (const Tratta& t : marcia.tratte) {
    DocumentoJson l = tratta_json(t, FormaTratta::orario);
    l["stall"] = stallo_json(t);
    l["run"] = corsa_json(t);
    d["legs"].push_back(std::move(l));
  }
  d["passing"] = DocumentoJson::array();
  for (const Passaggio& p : marcia.passaggi) {
    DocumentoJson j;
    j["kind"] = p.stazione ? "station" : "board";
    if (p.stazione) j["name"] = stringa_json(p.nome);
    j["position_m"] = p.posizione_m;
    j["line"] = p.riga;
    j["leg"] = p.tratta;
    j["run_s"] = p.tempo_s;
    j["time_s"] = p.orario_s;
    j["speed_kmh"] = p.kmh;
    d["passing"].push_back(j);
  }
  return d;
}

// "4:00", "2:31.2": minutes and seconds, with tenths where asked, rounded
// once to the unit shown.
std::string testo_durata(double secondi, bool decimi) {
  const int per_secondo = decimi ? 10 : 1;
  const auto unita = static_cast<std::int64_t>(arrotonda_pari(std::fabs(secondi) * per_secondo));
  const std::int64_t minuti = unita / (60 * per_secondo);
  const std::int64_t resto = unita % (60 * per_secondo);
  const std::int64_t secondi_interi = resto / per_secondo;
  std::string testo = secondi < 0 && unita > 0 ? "-" : "";
  testo += std::to_string(minuti) + (secondi_interi < 10 ? ":0" : ":") + std::to_string(secondi_interi);
  if (decimi) testo += "." + std::to_string(resto % per_secondo);
  return testo;
}

std::string testo_reale(const std::optional<double>& valore, const char* formato) {
  if (!valore) return "-";
  char testo[48];
  std::snprintf(testo, sizeof testo, formato, *valore);
  return testo;
}

std::string verdetto(const Tratta& t) {
  if (t.fuori_ordine || (t.previsto_s && *t.previsto_s < 0)) return "backwards";
  if (!t.minimo_s) return "impossible";
  if (!t.rispettata) return "not judged";
  return *t.rispettata ? "kept" : "too tight";
}

// How many columns `utf8` takes on the terminal: a column a character, or,
// on a terminal of ASCII alone, a column a character of its escapes.
std::size_t colonne_mostrate(const std::string& utf8, bool ascii) {
  if (ascii) return testo_ascii(utf8).size();
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// A station's name (Windows-1252) in UTF-8, left-aligned in `larghezza`
// columns of what the terminal shows.
std::string a_sinistra(const std::string& nome, std::size_t larghezza, bool ascii) {
  std::string mostrato = testo_utf8(testo_visibile_1252(nome));
  const std::size_t colonne = colonne_mostrate(mostrato, ascii);
  if (colonne < larghezza) mostrato += std::string(larghezza - colonne, ' ');
  return mostrato;
}

// The names' column: 18 columns, or the widest name the table shows.
std::size_t colonna_nomi(const MarciaCalcolata& marcia, bool ascii) {
  std::size_t larghezza = 18;
  for (const Tratta& t : marcia.tratte) {
    for (const std::string* nome : {&t.da, &t.a}) {
      larghezza = std::max(larghezza, colonne_mostrate(testo_utf8(testo_visibile_1252(*nome)), ascii));
    }
  }
  return larghezza;
}

void scrivi_tabella(const MarciaCalcolata& marcia, std::ostream& o, bool ascii) {
  const std::size_t nome = colonna_nomi(marcia, ascii);
  char numeri[160];
  std::snprintf(numeri, sizeof numeri, "%7s %9s %9s %8s %7s %9s  %s", "km", "scheduled", "fastest",
                "slack s", "%", "min/100km", "verdict");
  o << a_sinistra("from", nome, ascii) << ' ' << a_sinistra("to", nome, ascii) << ' ' << numeri << '\n';
  for (const Tratta& t : marcia.tratte) {
    const std::string previsto = t.previsto_s ? testo_durata(double(*t.previsto_s), false) : "-";
    const std::string minimo = t.minimo_s ? testo_durata(*t.minimo_s, true) : "-";
    std::snprintf(numeri, sizeof numeri, "%7.2f %9s %9s %8s %7s %9s  %s", t.distanza_m / 1000.0,
                  previsto.c_str(), minimo.c_str(), testo_reale(t.margine_s, "%+.1f").c_str(),
                  testo_reale(t.margine_percento, "%+.1f").c_str(),
                  testo_reale(t.margine_min_100km, "%+.2f").c_str(), verdetto(t).c_str());
    o << a_sinistra(t.da, nome, ascii) << ' ' << a_sinistra(t.a, nome, ascii) << ' ' << numeri << '\n';
  }
  // Where each impossible leg stalls, beneath the table.
  for (const Tratta& t : marcia.tratte) {
    if (!t.stallo) continue;
    o << testo_utf8(t.da) << " - " << testo_utf8(t.a) << ": the train " << testo_stallo(*t.stallo)
      << '\n';
  }
}

// The output on standard output, or in the file -o names.
void scrivi(const std::optional<std::string>& destinazione, Disco& disco, const std::string& byte,
            Uscite& uscite) {
  if (!destinazione) {
    uscite.uscita << byte;
    return;
  }
  scrivi_uscita_comando(disco, *destinazione, byte, uscite, "timetable")
      << "wrote " << testo_visibile(*destinazione) << "\n";
}

}  // namespace

int comando_timetable(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  const std::vector<std::string> forme = {"--json", "--csv", "--print-train"};
  if (std::count_if(forme.begin(), forme.end(), [&](const std::string& f) { return argomenti.ha(f); }) > 1) {
    throw ErroreUso("give one of --json, --csv and --print-train");
  }
  const Cartella cartella(disco, argomenti.posizionali.front());
  ripristina_cartella(cartella, uscite, "timetable");
  const SceltaScenario scelta = scelta_scenario(argomenti);
  const IdentitaScenario id = trova_descrizioni(cartella, scelta.codice, scelta.treno);
  const std::optional<std::string> destinazione = opzione(argomenti, "-o");
  // The output never takes the place of a file of the scenario.
  if (destinazione) controlla_uscita(disco, *destinazione, file_dello_scenario(cartella, id), "the timetable");
  const Analisi diagnosi = analizza_cartella(id, cartella, FlagProfilo::con_profilo);
  if (argomenti.ha("--print-train")) {
    scrivi(destinazione, disco,
           testo_accessorio(diagnosi.accessorio) + totali_commento(diagnosi.accessorio.treno), uscite);
    return kStatoOk;
  }
  // A sidecar's mistakes are said (its bad values have given way to
  // defaults), and every error: where the calculation goes on, the only
  // errors of the description files are the timetable's own (a time out of
  // order, whose leg the table shows as backwards); in file and line order,
  // as the analysis keeps them.
  const std::string accessorio = nome_accessorio(id);
  const bool fallita = !diagnosi.marcia_giudicabile;
  for (const Diagnostica& d : diagnosi.diagnostiche) {
    if ((d.file == accessorio && d.gravita != Gravita::informazione) || d.gravita == Gravita::errore) {
      uscite.errori << testo_diagnostica(d) << "\n";
    }
  }
  if (fallita) {
    uscite.errori << "scenario_tool timetable: " << scenario_visibile(id)
                  << " does not compile; 'scenario_tool check' tells why\n";
    return kStatoErroreScenario;
  }
  const DatiTrenoFisici& treno = diagnosi.accessorio.treno;
  const std::optional<std::int64_t> arrivo =
      diagnosi.accessorio.arrivo ? std::optional<std::int64_t>(diagnosi.accessorio.arrivo->secondi) : std::nullopt;
  const PercorsoMarcia percorso = percorso_da_tabelle(*diagnosi.tabelle, *diagnosi.registro);
  const MarciaCalcolata marcia = calcola_marcia(percorso, treno, arrivo);
  std::ostringstream testo;
  if (argomenti.ha("--json")) {
    scrivi_documento(documento_orario(percorso, treno, marcia), testo);
  } else if (argomenti.ha("--csv")) {
    testo << corsa_csv(marcia);
  } else {
    scrivi_tabella(marcia, testo, uscite.ascii);
  }
  scrivi(destinazione, disco, testo.str(), uscite);
  return kStatoOk;
}

}  // namespace gs
