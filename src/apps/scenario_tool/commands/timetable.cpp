// scenario_tool timetable: whether the train can keep the timetable of its
// description files: each leg between consecutive stops with its scheduled
// time, the fastest run the train's physical data allow, and the slack; as a
// table or as one JSON document.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "model/nomi_file.h"
#include "analysis/analisi.h"
#include "analysis/diagnosi_marcia.h"
#include "base/arrotondamento.h"
#include "base/documento_json.h"
#include "base/testo_utf8.h"
#include "model/dati_treno_fisici.h"
#include "model/stati_uscita.h"
#include "model/unita_reali.h"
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
  for (const Tratta& t : marcia.tratte) d["legs"].push_back(tratta_json(t, FormaTratta::orario));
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
  if (t.previsto_s && *t.previsto_s < 0) return "backwards";
  if (!t.minimo_s) return "impossible";
  if (!t.rispettata) return "not judged";
  return *t.rispettata ? "kept" : "too tight";
}

// A station's name (Windows-1252, one byte a character) left-aligned in
// `larghezza` columns, for the terminal in UTF-8; a longer one is kept whole.
std::string a_sinistra(const std::string& nome, std::size_t larghezza) {
  const std::string riempito =
      nome.size() >= larghezza ? nome : nome + std::string(larghezza - nome.size(), ' ');
  return testo_utf8(testo_visibile_1252(riempito));
}

void scrivi_tabella(const MarciaCalcolata& marcia, std::ostream& o) {
  constexpr std::size_t kNome = 18;
  char numeri[160];
  std::snprintf(numeri, sizeof numeri, "%7s %9s %9s %8s %7s %9s  %s", "km", "scheduled", "fastest",
                "slack s", "%", "min/100km", "verdict");
  o << a_sinistra("from", kNome) << ' ' << a_sinistra("to", kNome) << ' ' << numeri << '\n';
  for (const Tratta& t : marcia.tratte) {
    const std::string previsto = t.previsto_s ? testo_durata(double(*t.previsto_s), false) : "-";
    const std::string minimo = t.minimo_s ? testo_durata(*t.minimo_s, true) : "-";
    std::snprintf(numeri, sizeof numeri, "%7.2f %9s %9s %8s %7s %9s  %s", t.distanza_m / 1000.0,
                  previsto.c_str(), minimo.c_str(), testo_reale(t.margine_s, "%+.1f").c_str(),
                  testo_reale(t.margine_percento, "%+.1f").c_str(),
                  testo_reale(t.margine_min_100km, "%+.2f").c_str(), verdetto(t).c_str());
    o << a_sinistra(t.da, kNome) << ' ' << a_sinistra(t.a, kNome) << ' ' << numeri << '\n';
  }
}

}  // namespace

int comando_timetable(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  const Cartella cartella(disco, argomenti.posizionali.front());
  ripristina_cartella(cartella, uscite, "timetable");
  const SceltaScenario scelta = scelta_scenario(argomenti);
  const IdentitaScenario id = trova_descrizioni(cartella, scelta.codice, scelta.treno);
  const Analisi diagnosi = analizza_cartella(id, cartella, 1);
  if (argomenti.ha("--print-train")) {
    uscite.uscita << testo_accessorio(diagnosi.accessorio)
                  << totali_commento(diagnosi.accessorio.treno);
    return kStatoOk;
  }
  // A sidecar's mistakes are said (its bad values have given way to
  // defaults), and a time out of order (the table shows its leg as
  // backwards); the description files' other errors where they stop the
  // calculation; in file and line order, as the analysis keeps them.
  const std::string accessorio = nome_accessorio(id);
  const auto dell_orario = [](const Diagnostica& d) { return d.codice == kCodiceOrarioRovescio; };
  const bool fallita = !diagnosi.esito.percorso_presente ||
                       std::any_of(diagnosi.diagnostiche.begin(), diagnosi.diagnostiche.end(),
                                   [&](const Diagnostica& d) {
                                     return d.gravita == Gravita::errore && d.file != accessorio && !dell_orario(d);
                                   });
  for (const Diagnostica& d : diagnosi.diagnostiche) {
    if ((d.file == accessorio && d.gravita != Gravita::informazione) || dell_orario(d) ||
        (fallita && d.gravita == Gravita::errore)) {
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
  if (argomenti.ha("--json")) {
    scrivi_documento(documento_orario(percorso, treno, marcia), uscite.uscita);
  } else {
    scrivi_tabella(marcia, uscite.uscita);
  }
  return kStatoOk;
}

}  // namespace gs
