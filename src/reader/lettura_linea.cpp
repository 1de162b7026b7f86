#include "reader/lettura_linea.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "language/errore_esecuzione.h"
#include "reader/memo.h"
#include "reader/posa.h"
#include "reader/riempimento.h"
#include "base/arrotondamento.h"
#include "reader/registro_posa.h"

namespace gs {
namespace {

constexpr std::int32_t kUltimoMetroCurve = 1000000;  // curves may trace no further

// The line reader's cursors; the metre counter is the profile's `assegnati`.
struct StatoLinea {
  std::int32_t cursore_pendenza = 0;     // next cell whose gradient is to be written
  std::int32_t pendenza_precedente = 0;  // per mille, up to the next gradient position
  std::int32_t indice_cartelli = kRecordPrimoCartello;
};

// Reads fields up to the one holding "[generale]"; false, with error 102,
// when the end of the file comes first (or right after it).
bool trova_generale(LettoreCampi& lettore, TabelleScenario& tab) {
  std::string campo;
  do {
    campo = lettore.leggi_campo();
    if (lettore.fine()) {
      tab.codice_errore = CodiceErrore::generale_mancante;
      return false;
    }
  } while (!contiene_senza_caso(campo, sezioni(FileDescrizione::linea).front()));
  return true;
}

// Sizes the track (and, with the profile flag, the profile) for a route of
// `lunghezza` metres; the tables change only once everything is allocated.
void alloca_percorso(LettoreCampi& lettore, TabelleScenario& tab, std::int32_t lunghezza) {
  const std::int64_t estesa = std::int64_t{lunghezza} + kProlungamento;
  const double ultima_cella = arrotonda_pari(static_cast<double>(estesa) / kMetriPerCella);
  const bool con_profilo = tab.flag_profilo != 0;
  if (ultima_cella < 0 || (con_profilo && estesa < 0)) {
    lettore.fallisci("a line length of " + std::to_string(lunghezza) + " m leaves no track");
  }
  std::vector<Cella> celle(static_cast<std::size_t>(ultima_cella) + 1);
  tab.celle = std::move(celle);
  tab.lunghezza_estesa = static_cast<std::int32_t>(estesa);
  tab.numero_celle = static_cast<std::int32_t>(ultima_cella);
  if (con_profilo) tab.profilo = TracciatoLinea{static_cast<std::int32_t>(estesa) + 1, 0, {}};
}

bool leggi_lunghezza(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce) {
  const std::int32_t lunghezza = leggi_valore(lettore, tab, voce, 0);
  tab.record[kRecordTestataTreno].fine_fermata = lunghezza;
  if (lunghezza > voce.campi[0].massimo) {
    tab.codice_errore = CodiceErrore::linea_troppo_lunga;
    return false;
  }
  alloca_percorso(lettore, tab, lunghezza);
  return true;
}

// The three progressives ("tre", "due", "uno") go to records 81, 82, 83.
void leggi_progressiva(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce) {
  const auto quale = &voce - &voce_grammatica(TipoVoce::progressiva);
  Record& record = tab.record[static_cast<std::size_t>(kRecordProgressivaTre + quale)];
  record.inizio_fermata = leggi_valore(lettore, tab, voce, 0);
  record.fine_fermata = leggi_valore(lettore, tab, voce, 1);
  record.posizione = leggi_valore(lettore, tab, voce, 2);
}

// The three backgrounds ("uno", "due", "tre") go to fields 2, 4 and 3 of record 85.
void leggi_sfondo(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce) {
  const auto quale = &voce - &voce_grammatica(TipoVoce::sfondo);
  Record& scenario = tab.record[kRecordTestataScenario];
  std::int32_t* campi[] = {&scenario.inizio_fermata, &scenario.posizione, &scenario.fine_fermata};
  *campi[quale] = leggi_valore(lettore, tab, voce, 0);
}

// The stretch with signal repetition and its code system ("4" or "9" in the
// keyword field; none when the stretch ends at 0). Errors 3, 4, 5.
bool leggi_ripetizione(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce,
                       const std::string& campo) {
  Record& testata = tab.record[kRecordTestataRipetizione];
  testata.inizio_fermata = leggi_valore(lettore, tab, voce, 0);
  testata.fine_fermata = leggi_valore(lettore, tab, voce, 1);
  if (testata.inizio_fermata % voce.campi[0].multiplo != 0) {
    tab.codice_errore = CodiceErrore::inizio_ripetizione_non_multiplo;
    return false;
  }
  if (testata.fine_fermata % voce.campi[1].multiplo != 0) {
    tab.codice_errore = CodiceErrore::fine_ripetizione_non_multipla;
    return false;
  }
  const std::optional<std::int32_t> codici = codici_ripetizione(campo);
  if (!codici) {
    tab.codice_errore = CodiceErrore::ripetizione_sconosciuta;
    return false;
  }
  testata.posizione = *codici;
  if (testata.fine_fermata == 0) testata.posizione = 0;
  return true;
}

// Every test of the general section that the field passes, in order; false
// once an error ends the reading.
bool leggi_voce_generale(LettoreCampi& lettore, TabelleScenario& tab, const CampoChiave& campo) {
  for (const VoceGrammatica* voce : voci_riconosciute(Zona::generale, campo.testo)) {
    apri_voce(tab, lettore, *voce, campo);
    switch (voce->tipo) {
      case TipoVoce::lunghezza:
        if (!leggi_lunghezza(lettore, tab, *voce)) return false;
        break;
      case TipoVoce::progressiva: leggi_progressiva(lettore, tab, *voce); break;
      case TipoVoce::sfondo: leggi_sfondo(lettore, tab, *voce); break;
      case TipoVoce::ripetizione:
        if (!leggi_ripetizione(lettore, tab, *voce, campo.testo)) return false;
        break;
      default: break;
    }
  }
  return true;
}

// The next section's header: "[" and "]" in a field that does not open with "-".
bool intestazione_sezione(const std::string& campo) {
  const std::size_t primo = campo.find_first_not_of(" \t");
  const bool commento = primo != std::string::npos && campo[primo] == '-';
  return !commento && contiene(campo, "[") && contiene(campo, "]");
}

// Reads the keyword field where it stands.
CampoChiave leggi_campo_chiave(LettoreCampi& lettore) {
  CampoChiave campo;
  campo.testo = lettore.leggi_campo();
  campo.riga = lettore.riga();
  campo.colonna = lettore.colonna();
  return campo;
}

bool leggi_generale(LettoreCampi& lettore, TabelleScenario& tab) {
  while (!lettore.fine()) {
    CampoChiave campo = leggi_campo_chiave(lettore);
    if (lettore.fine()) break;
    for (int i = 0; i < kCommentiGenerale && contiene(campo.testo, "-"); ++i) {
      campo = leggi_campo_chiave(lettore);
    }
    if (!leggi_voce_generale(lettore, tab, campo)) return false;
    if (intestazione_sezione(campo.testo)) break;
  }
  return true;
}

// Traces the profile from the metre counter up to point `fino_a` included, one
// metre a step, each step from the last two points: straight on, or with the
// heading turned by curvature k. Stops after point `guardia` (returning false);
// a point beyond the profile is a run-time failure. Only the run is recorded:
// the points are worked out when the file is written.
bool traccia(LettoreCampi& lettore, TracciatoLinea& p, std::int64_t fino_a, std::int64_t guardia,
             bool curva, double k) {
  const std::int64_t primo = p.assegnati;
  if (primo < 2) {
    lettore.fallisci("profile point " + std::to_string(primo) + " outside the line profile");
  }
  const std::int64_t ultimo_voluto = std::min(fino_a, guardia);
  const std::int64_t ultimo = std::min(ultimo_voluto, std::int64_t{p.punti} - 1);
  const std::int64_t m = std::max(primo, ultimo + 1);  // the point after the last one traced
  if (m > primo) p.tratti.push_back(TrattoLinea{static_cast<std::int32_t>(m - 1), curva, k});
  p.assegnati = static_cast<std::int32_t>(m);
  if (m <= ultimo_voluto) {
    lettore.fallisci("profile point " + std::to_string(m) + " outside the line profile");
  }
  return !(m > primo && m > guardia);
}

// The line starts at the origin heading along +y, one metre a step.
void inizia_profilo(LettoreCampi& lettore, TracciatoLinea& p) {
  if (p.punti < 2) lettore.fallisci("no line profile to trace");
  p.tratti.clear();
  p.assegnati = 2;
}

// Traces straight up to metre `inizio`, then the curve up to `inizio + lunghezza`;
// false once the trace passes the last metre curves may reach.
bool traccia_curva(LettoreCampi& lettore, TracciatoLinea& p, std::int64_t inizio,
                   std::int64_t lunghezza, double k) {
  return traccia(lettore, p, inizio, kUltimoMetroCurve, false, 0.0) &&
         traccia(lettore, p, inizio + lunghezza, kUltimoMetroCurve, true, k);
}

EsitoRecord leggi_curva(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce,
                        const std::string& campo) {
  const std::int32_t inizio = leggi_valore(lettore, tab, voce, 0);
  const std::int32_t lunghezza = leggi_valore(lettore, tab, voce, 1);
  if (fuori_percorso(tab, inizio, voce)) return EsitoRecord::fuori_percorso;
  const std::optional<double> k = curvatura(campo);
  if (!k || !traccia_curva(lettore, tab.profilo, inizio, lunghezza, *k)) {
    tab.codice_errore = CodiceErrore::curva_sconosciuta;
    return EsitoRecord::errore;
  }
  return EsitoRecord::avanti;
}

// Stores the gradient in force at the cell; a gradient whose stored value
// (g + 100) does not fit its range is a run-time failure.
void scrivi_pendenza(LettoreCampi& lettore, TabelleScenario& tab, const StatoLinea& stato,
                     std::int32_t cella) {
  const CampoGrammatica& campo = voce_grammatica(TipoVoce::pendenza).campi[1];
  const std::int64_t valore = std::int64_t{stato.pendenza_precedente} - campo.minimo;
  if (stato.pendenza_precedente < campo.minimo || stato.pendenza_precedente > campo.massimo) {
    lettore.fallisci("gradient " + std::to_string(stato.pendenza_precedente) + " outside " +
                     std::to_string(campo.minimo) + " .. " + std::to_string(campo.massimo));
  }
  cella_in(tab, cella).pendenza = static_cast<std::uint8_t>(valore);
}

// A new gradient from `p`: the one in force fills the cells up to p / 50
// (at least one cell once p / 50 is above 0).
EsitoRecord leggi_pendenza(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce,
                           StatoLinea& stato) {
  const std::int32_t posizione = leggi_valore(lettore, tab, voce, 0);
  const std::int32_t pendenza = leggi_valore(lettore, tab, voce, 1);
  if (fuori_percorso(tab, posizione, voce)) return EsitoRecord::fuori_percorso;
  const std::int64_t fino_a = cella_della_posizione(posizione, voce.scostamento);
  riempi_fino_alla_voce(stato.cursore_pendenza, fino_a, [&](std::int32_t cella) {
    scrivi_pendenza(lettore, tab, stato, cella);
  });
  stato.pendenza_precedente = pendenza;
  return EsitoRecord::avanti;
}

EsitoRecord leggi_montagna(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce) {
  const std::int32_t inizio = leggi_valore(lettore, tab, voce, 0);
  const std::int32_t fine = leggi_valore(lettore, tab, voce, 1);
  const std::int32_t tipo = leggi_valore(lettore, tab, voce, 2);
  if (fuori_percorso(tab, inizio, voce)) return EsitoRecord::fuori_percorso;
  memo_montagna(tab, inizio, fine, tipo);
  return EsitoRecord::avanti;
}

EsitoRecord leggi_indicatore(LettoreCampi& lettore, TabelleScenario& tab,
                             const VoceGrammatica& voce) {
  IndicatoreVelocita b;
  leggi_valori(lettore, tab, voce,
               {&b.posizione, &b.vas, &b.vbs, &b.vcs, &b.strisces, &b.vad, &b.vbd, &b.vcd,
                &b.strisced});
  if (fuori_percorso(tab, b.posizione, voce)) return EsitoRecord::fuori_percorso;
  memo_indicatori_v_max(tab, b);
  return esito_memo(tab, b.posizione);
}

// A sign on the cell after its position, its text in the next sign record
// down. Error 6 when the cell is taken; no record left is a run-time failure.
EsitoRecord leggi_cartello(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce,
                           StatoLinea& stato, CampoChiave& campo) {
  const std::int32_t posizione = leggi_valore(lettore, tab, voce, 0);
  if (fuori_percorso(tab, posizione, voce)) return EsitoRecord::fuori_percorso;
  campo.testo = leggi_nome(lettore, tab);
  const std::int64_t indice = cella_della_posizione(posizione, voce.scostamento);
  Cella& cella = cella_in(tab, indice);
  if (!cella_libera(cella)) {
    rifiuta_cella(tab, indice);
    tab.codice_errore = CodiceErrore::cartello_su_cella_occupata;
    tab.posizione_errore = posizione;
    return EsitoRecord::errore;
  }
  if (stato.indice_cartelli < 0) lettore.fallisci("no record left for the sign's text");
  posa_tipo(tab, indice, kCellaCartello);
  cella.valore1 = static_cast<std::int16_t>(stato.indice_cartelli);
  tab.record[static_cast<std::size_t>(stato.indice_cartelli)].nome = campo.testo;
  --stato.indice_cartelli;
  return EsitoRecord::avanti;
}

// Every test of the later sections that the field passes, in order.
EsitoRecord leggi_voce_linea(LettoreCampi& lettore, TabelleScenario& tab, StatoLinea& stato,
                             CampoChiave& campo) {
  EsitoRecord esito = EsitoRecord::avanti;
  for (const VoceGrammatica* voce :
       voci_riconosciute(Zona::linea, campo.testo, tab.flag_profilo != 0)) {
    apri_voce(tab, lettore, *voce, campo);
    switch (voce->tipo) {
      case TipoVoce::pendenza: esito = leggi_pendenza(lettore, tab, *voce, stato); break;
      case TipoVoce::curva: esito = leggi_curva(lettore, tab, *voce, campo.testo); break;
      case TipoVoce::montagna: esito = leggi_montagna(lettore, tab, *voce); break;
      case TipoVoce::indicatore: esito = leggi_indicatore(lettore, tab, *voce); break;
      case TipoVoce::cartello: esito = leggi_cartello(lettore, tab, *voce, stato, campo); break;
      default: break;
    }
    if (esito != EsitoRecord::avanti) return esito;
  }
  return esito;
}

// The end of the line file: the last gradient holds up to cell count - 3, the
// profile runs straight on to extended length - 2.
void completa_linea(LettoreCampi& lettore, TabelleScenario& tab, StatoLinea& stato) {
  riempi_celle(stato.cursore_pendenza, tab.numero_celle - 2,
               [&](std::int32_t cella) { scrivi_pendenza(lettore, tab, stato, cella); });
  if (tab.flag_profilo == 0) return;
  traccia(lettore, tab.profilo, std::int64_t{tab.lunghezza_estesa} - 2,
          std::numeric_limits<std::int64_t>::max(), false, 0.0);
}

}  // namespace

bool fuori_percorso(TabelleScenario& tab, std::int32_t posizione, const VoceGrammatica& voce) {
  if (!oltre_il_percorso(tab.numero_celle, posizione, voce.margine)) return false;
  tab.codice_errore = CodiceErrore::oltre_fine_percorso;
  tab.posizione_errore = posizione;
  return true;
}

void apri_voce(TabelleScenario& tab, const LettoreCampi& lettore, const VoceGrammatica& voce,
               const CampoChiave& campo) {
  if (tab.registro == nullptr) return;
  VoceLetta letta;
  letta.tipo = voce.tipo;
  letta.parola = voce.parola;
  letta.file = lettore.nome_file();
  letta.riga = campo.riga;
  letta.colonna = campo.colonna;
  tab.registro->voci.push_back(std::move(letta));
  tab.registro->scrivendo(static_cast<std::int32_t>(tab.registro->voci.size()) - 1);
}

std::int32_t leggi_valore(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce,
                          std::size_t n) {
  std::int32_t valore = 0;
  switch (voce.campi[n].larghezza) {
    case Larghezza::intero32: valore = lettore.leggi_intero(); break;
    case Larghezza::intero16: valore = lettore.leggi_intero16(); break;
    case Larghezza::byte: valore = lettore.leggi_intero8(); break;
  }
  if (tab.registro != nullptr && !tab.registro->voci.empty()) {
    VoceLetta& letta = tab.registro->voci.back();
    letta.valori.push_back(valore);
    letta.righe.push_back(lettore.riga());
    letta.colonne.push_back(lettore.colonna());
    if (static_cast<int>(n) == voce.campo_posizione) letta.posizione = valore;
  }
  return valore;
}

void leggi_valori(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce,
                  std::initializer_list<std::int32_t*> valori) {
  std::size_t n = 0;
  for (std::int32_t* valore : valori) *valore = leggi_valore(lettore, tab, voce, n++);
}

EsitoRecord esito_memo(TabelleScenario& tab, std::int32_t posizione) {
  if (tab.codice_errore == CodiceErrore::nessuno) return EsitoRecord::avanti;
  tab.posizione_errore = posizione;
  return EsitoRecord::errore;
}

std::string leggi_nome(LettoreCampi& lettore, TabelleScenario& tab) {
  std::string campo = lettore.leggi_campo();
  if (campo.size() > kLunghezzaMassimaNome) {
    lettore.fallisci("a name of " + std::to_string(campo.size()) +
                     " bytes does not fit its 16-bit length");
  }
  if (tab.registro != nullptr && !tab.registro->voci.empty()) {
    tab.registro->voci.back().nome = campo;
  }
  return campo;
}

bool prossimo_campo_chiave(LettoreCampi& lettore, CampoChiave& campo) {
  if (lettore.fine()) return false;
  campo = leggi_campo_chiave(lettore);
  if (lettore.fine()) return false;
  for (int i = 0; i < kCommentiSezioni && contiene(campo.testo, "-"); ++i) {
    campo = leggi_campo_chiave(lettore);
    if (lettore.fine()) return false;
  }
  return true;
}

EsitoLinea leggi_descrizione_linea(LettoreCampi& lettore, TabelleScenario& tab) {
  if (!trova_generale(lettore, tab)) return {};
  if (!leggi_generale(lettore, tab)) return {};

  progressive_ordina(tab);
  tab.numero_montagne = 0;
  StatoLinea stato;
  if (tab.flag_profilo != 0) inizia_profilo(lettore, tab.profilo);

  CampoChiave campo;
  while (prossimo_campo_chiave(lettore, campo)) {
    const EsitoRecord esito = leggi_voce_linea(lettore, tab, stato, campo);
    if (esito == EsitoRecord::errore) return {};
    if (esito == EsitoRecord::fuori_percorso) break;
  }
  completa_linea(lettore, tab, stato);
  return {true, stato.indice_cartelli};
}

}  // namespace gs
