#include "reader/lettura_treno.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <limits>
#include <string>

#include "language/errore_esecuzione.h"
#include "reader/lettura_linea.h"
#include "language/celle_aggiunte.h"
#include "reader/memo.h"
#include "reader/posa.h"
#include "reader/riempimento.h"
#include "base/arrotondamento.h"
#include "model/tabelle.h"

namespace gs {
namespace {


// The train reader's cursors and counters.
struct StatoTreno {
  std::int32_t indice_stazione = 1;      // record of the next station
  std::int32_t indice_cartelli = kRecordPrimoCartello;
  std::int32_t cursore_velocita = 0;     // next cell whose speed limit is to be written
  std::int32_t velocita_precedente = 0;  // km/h, up to the next speed limit position
  std::int32_t cursore_aderenza = 0;
  std::int32_t aderenza_precedente = 0;
};

// A whole number that a signed 32-bit field must hold, or a run-time failure.
std::int32_t intero32(LettoreCampi& lettore, double valore, const char* cosa) {
  if (!(valore >= std::numeric_limits<std::int32_t>::min() &&
        valore <= std::numeric_limits<std::int32_t>::max())) {
    lettore.fallisci(std::string(cosa) + " " + std::to_string(valore) + " does not fit 32 bits");
  }
  return static_cast<std::int32_t>(valore);
}

std::int32_t intero32(LettoreCampi& lettore, std::int64_t valore, const char* cosa) {
  return intero32(lettore, static_cast<double>(valore), cosa);
}

// The speed limit in force at the cell, in steps of 5 km/h rounded half to
// even; a step count outside one byte is a run-time failure.
void scrivi_velocita(LettoreCampi& lettore, TabelleScenario& tab, const StatoTreno& stato,
                     std::int32_t cella) {
  const double passi = arrotonda_pari(static_cast<double>(stato.velocita_precedente) / 5.0);
  if (passi < 0 || passi > 255) {
    lettore.fallisci("speed limit " + std::to_string(stato.velocita_precedente) +
                     " km/h does not fit its cell");
  }
  cella_in(tab, cella).velocita = static_cast<std::uint8_t>(passi);
}

// The adhesion in force at the cell: its low 8 bits.
void scrivi_aderenza(TabelleScenario& tab, const StatoTreno& stato, std::int32_t cella) {
  cella_in(tab, cella).aderenza = static_cast<std::uint8_t>(stato.aderenza_precedente);
}

// A new speed limit from `p`: the one in force fills the cells up to p / 50
// (at least one once p / 50 is above 0), never reaching the cell count.
EsitoRecord leggi_velocita(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce,
                           StatoTreno& stato) {
  const std::int32_t posizione = leggi_valore(lettore, tab, voce, 0);
  const std::int32_t velocita = leggi_valore(lettore, tab, voce, 1);
  if (fuori_percorso(tab, posizione, voce)) return EsitoRecord::fuori_percorso;
  const std::int64_t fino_a = cella_della_posizione(posizione, voce.scostamento);
  riempi_fino_alla_voce(
      stato.cursore_velocita, fino_a,
      [&](std::int32_t cella) { scrivi_velocita(lettore, tab, stato, cella); }, tab.numero_celle);
  stato.velocita_precedente = velocita;
  return EsitoRecord::avanti;
}

// A new adhesion from `p`, filling as the speed limits do.
EsitoRecord leggi_aderenza(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce,
                           StatoTreno& stato) {
  const std::int32_t posizione = leggi_valore(lettore, tab, voce, 0);
  const std::int32_t aderenza = leggi_valore(lettore, tab, voce, 1);
  if (fuori_percorso(tab, posizione, voce)) return EsitoRecord::fuori_percorso;
  const std::int64_t fino_a = cella_della_posizione(posizione, voce.scostamento);
  riempi_fino_alla_voce(stato.cursore_aderenza, fino_a,
                        [&](std::int32_t cella) { scrivi_aderenza(tab, stato, cella); });
  stato.aderenza_precedente = aderenza;
  return EsitoRecord::avanti;
}

EsitoRecord leggi_segnale(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce) {
  Segnale s;
  leggi_valori(lettore, tab, voce,
               {&s.posizione, &s.sx, &s.s1, &s.s2, &s.s3, &s.rapp, &s.dx, &s.d1, &s.d2, &s.d3,
                &s.tempo});
  if (fuori_percorso(tab, s.posizione, voce)) return EsitoRecord::fuori_percorso;
  memo_segnale(tab, s);
  return esito_memo(tab, s.posizione);
}

EsitoRecord leggi_rallentamento(LettoreCampi& lettore, TabelleScenario& tab,
                                const VoceGrammatica& voce) {
  Rallentamento r;
  leggi_valori(lettore, tab, voce, {&r.x, &r.v, &r.l, &r.f_tt, &r.f_ta, &r.d_v});
  if (fuori_percorso(tab, r.x, voce)) return EsitoRecord::fuori_percorso;
  memo_rallentamento(tab, r);
  return esito_memo(tab, r.x);
}

// An abbattimento marker on the cell at p / 50: with its value when that is
// 1 or more, else without. Error 7 when the cell is taken.
EsitoRecord leggi_abbattimento(LettoreCampi& lettore, TabelleScenario& tab,
                               const VoceGrammatica& voce) {
  const std::int32_t posizione = leggi_valore(lettore, tab, voce, 0);
  const std::int32_t valore = leggi_valore(lettore, tab, voce, 1);
  if (fuori_percorso(tab, posizione, voce)) return EsitoRecord::fuori_percorso;
  const std::int64_t indice = cella_della_posizione(posizione, voce.scostamento);
  Cella& cella = cella_in(tab, indice);
  if (!cella_libera(cella)) {
    rifiuta_cella(tab, indice);
    tab.codice_errore = CodiceErrore::abbattimento_su_cella_occupata;
    tab.posizione_errore = posizione;
    return EsitoRecord::errore;
  }
  if (valore > 0) {
    posa_tipo(tab, indice, kCellaAbbattimento);
    cella.valore1 = static_cast<std::int16_t>(static_cast<std::uint16_t>(valore));
  } else {
    posa_tipo(tab, indice, kCellaAbbattimentoSenzaValore);
  }
  return EsitoRecord::avanti;
}

// The stop zone around the station's position for a platform of `banchina` m.
bool tipo_tra(std::uint8_t tipo, std::span<const std::int32_t> tipi) {
  return std::find(tipi.begin(), tipi.end(), tipo) != tipi.end();
}

void zona_di_fermata(LettoreCampi& lettore, Record& r, std::int32_t banchina) {
  const std::int64_t p = r.posizione;
  if (tipo_tra(r.tipo, kTipiZonaOltre)) {
    r.inizio_fermata = intero32(lettore, p - banchina, "stop zone start");
    r.fine_fermata = intero32(lettore, p + kOltreZonaCorta, "stop zone end");
    r.mar = 0;
  } else if (tipo_tra(r.tipo, kTipiZonaSimmetrica)) {
    r.inizio_fermata = intero32(lettore, p - banchina, "stop zone start");
    r.fine_fermata = intero32(lettore, p + banchina, "stop zone end");
    r.mar = 0;
  } else {
    const double mezza = static_cast<double>(banchina) / 2.0;
    const double oltre = r.mar != 0 ? kOltreConMar : 0.0;
    r.inizio_fermata =
        intero32(lettore, arrotonda_pari(static_cast<double>(p) - mezza), "stop zone start");
    r.fine_fermata =
        intero32(lettore, arrotonda_pari(static_cast<double>(p) + mezza + oltre), "stop zone end");
  }
}

// Approach marks on the cells before the stop marker's, where they fall
// beyond the stamps' cell.
void segna_avvicinamento(TabelleScenario& tab, const Record& r) {
  for (int z = 1; z <= kMarcheFermata; ++z) {
    const double cella =
        static_cast<double>(r.fine_fermata) / kMetriPerCella + kScostamentoFermata - z;
    if (cella > kCellaTimbri) {
      posa_avvicinamento(tab, static_cast<std::int64_t>(arrotonda_pari(cella)),
                         static_cast<std::uint8_t>(kBaseMarcaFermata + z));
    }
  }
}

// The stop marker on the cell before the stopping point; false, with error 24,
// when that cell is the stamps' cell or lower.
bool segna_fermata(TabelleScenario& tab, const Record& r, std::int32_t indice) {
  const double cella = static_cast<double>(r.fine_fermata) / kMetriPerCella + kScostamentoFermata;
  if (cella <= kCellaTimbri) {
    tab.codice_errore = CodiceErrore::fermata_nei_primi_100_m;
    return false;
  }
  Cella& fermata =
      posa_tipo(tab, static_cast<std::int64_t>(arrotonda_pari(cella)), kCellaFermata);
  fermata.valore1 = static_cast<std::int16_t>(indice);
  return true;
}

// The station's numbers after its position, in file order, up to its name.
// False, with error 9, when the platform length is not a multiple of 100.
bool leggi_dati_stazione(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce,
                         Record& r, std::int32_t& banchina) {
  const auto valore = [&](std::size_t n) { return leggi_valore(lettore, tab, voce, n); };
  r.tipo = static_cast<std::uint8_t>(valore(1));
  banchina = valore(2);
  if (banchina % voce.campi[2].multiplo != 0) {
    tab.codice_errore = CodiceErrore::marciapiede_non_multiplo;
    tab.posizione_errore = r.posizione;
    return false;
  }
  r.tps = static_cast<std::uint8_t>(valore(3));
  r.tab = static_cast<std::uint8_t>(valore(4));
  r.mar = static_cast<std::uint8_t>(valore(5));
  r.rd2 = static_cast<std::int16_t>(valore(6));
  r.rd3 = static_cast<std::int16_t>(valore(7));
  r.rap = static_cast<std::uint8_t>(valore(8));
  r.d1 = static_cast<std::int16_t>(valore(9));
  r.d2 = static_cast<std::int16_t>(valore(10));
  r.d3 = static_cast<std::int16_t>(valore(11));
  r.ac = static_cast<std::uint8_t>(valore(12));
  const std::int64_t ore = valore(13);
  const std::int64_t minuti = valore(14);
  const std::int64_t secondi = valore(15);
  r.orario = intero32(lettore, (ore * 60 + minuti) * 60 + secondi, "scheduled time");
  return true;
}

// A station into the next station record, with its stop zone, marks and
// checks. Errors 8, 9, 24, 22, 10.
EsitoRecord leggi_stazione(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce,
                           StatoTreno& stato, CampoChiave& campo) {
  const std::int32_t indice = stato.indice_stazione;
  if (indice < 1 || indice >= kNumeroRecord) lettore.fallisci("no record left for a station");
  Record& r = tab.record[static_cast<std::size_t>(indice)];
  r.posizione = leggi_valore(lettore, tab, voce, 0);
  if (fuori_percorso(tab, r.posizione, voce)) return EsitoRecord::fuori_percorso;
  if (r.posizione % voce.campi[0].multiplo != 0) {
    tab.codice_errore = CodiceErrore::stazione_non_multipla;
    tab.posizione_errore = r.posizione;
    return EsitoRecord::errore;
  }
  std::int32_t banchina = 0;
  if (!leggi_dati_stazione(lettore, tab, voce, r, banchina)) return EsitoRecord::errore;
  campo.testo = leggi_nome(lettore, tab);
  r.nome = campo.testo;

  zona_di_fermata(lettore, r, banchina);
  if (banchina < kBanchinaConTab) r.tab = 0;
  if (indice == 1) {
    r.mar = 0;
    r.tab = 0;
  }
  if (r.tipo < kTipoStazioneSenzaFermata) {
    if (!tipo_tra(r.tipo, kTipiZonaOltre)) segna_avvicinamento(tab, r);
    if (!segna_fermata(tab, r, indice)) return EsitoRecord::errore;
  }
  if (indice > 1) {
    const Record& precedente = tab.record[static_cast<std::size_t>(indice - 1)];
    if (std::int64_t{r.inizio_fermata} - kDistanzaMinimaStazioni < precedente.fine_fermata) {
      tab.codice_errore = CodiceErrore::stazioni_troppo_vicine;
      tab.posizione_errore = r.posizione;
      return EsitoRecord::errore;
    }
  }
  stato.indice_stazione = indice + 1;
  if (stato.indice_stazione >= stato.indice_cartelli) {
    tab.codice_errore = CodiceErrore::troppe_stazioni;
    return EsitoRecord::errore;
  }
  return EsitoRecord::avanti;
}

// Every test that the field passes, in order.
EsitoRecord leggi_voce_treno(LettoreCampi& lettore, TabelleScenario& tab, StatoTreno& stato,
                             CampoChiave& campo) {
  Record& testata = tab.record[kRecordTestataTreno];
  Record& ripetizione = tab.record[kRecordTestataRipetizione];
  EsitoRecord esito = EsitoRecord::avanti;
  for (const VoceGrammatica* voce : voci_riconosciute(Zona::treno, campo.testo)) {
    apri_voce(tab, lettore, *voce, campo);
    const auto valore = [&](std::size_t n) { return leggi_valore(lettore, tab, *voce, n); };
    switch (voce->tipo) {
      case TipoVoce::massa_frenata: testata.inizio_fermata = valore(0); break;
      case TipoVoce::vetture: testata.posizione = valore(0); break;
      case TipoVoce::velocita: esito = leggi_velocita(lettore, tab, *voce, stato); break;
      case TipoVoce::aderenza: esito = leggi_aderenza(lettore, tab, *voce, stato); break;
      case TipoVoce::orologio:
        ripetizione.d1 = static_cast<std::int16_t>(valore(0));
        ripetizione.d2 = static_cast<std::int16_t>(valore(1));
        ripetizione.d3 = static_cast<std::int16_t>(valore(2));
        break;
      case TipoVoce::sabbia: ripetizione.rd2 = static_cast<std::int16_t>(valore(0)); break;
      case TipoVoce::segnale: esito = leggi_segnale(lettore, tab, *voce); break;
      case TipoVoce::rallentamento: esito = leggi_rallentamento(lettore, tab, *voce); break;
      case TipoVoce::abbattimento: esito = leggi_abbattimento(lettore, tab, *voce); break;
      case TipoVoce::stazione: esito = leggi_stazione(lettore, tab, *voce, stato, campo); break;
      default: break;
    }
    if (esito != EsitoRecord::avanti) return esito;
  }
  return esito;
}

// Reads fields up to the one holding "[generale]" or to the end of the file.
void trova_generale(LettoreCampi& lettore) {
  std::string campo;
  do {
    campo = lettore.leggi_campo();
  } while (!contiene_senza_caso(campo, sezioni(FileDescrizione::treno).front()) &&
           !lettore.fine());
}

// The first and second values of each progressive must be multiples of 50.
bool progressive_valide(const TabelleScenario& tab) {
  const VoceGrammatica& voce = voce_grammatica(TipoVoce::progressiva);
  const std::int32_t multiplo_primo = voce.campi[0].multiplo;
  const std::int32_t multiplo_secondo = voce.campi[1].multiplo;
  for (int r = kRecordProgressivaTre; r <= kRecordProgressivaUno; ++r) {
    const Record& progressiva = tab.record[static_cast<std::size_t>(r)];
    if (progressiva.inizio_fermata % multiplo_primo != 0 ||
        progressiva.fine_fermata % multiplo_secondo != 0) {
      return false;
    }
  }
  return true;
}

// The end of the train file: the last speed limit and adhesion hold up to cell
// count - 3; then the progressives are checked (error 2).
void completa_treno(LettoreCampi& lettore, TabelleScenario& tab, StatoTreno& stato) {
  riempi_celle(stato.cursore_velocita, tab.numero_celle - 2,
               [&](std::int32_t cella) { scrivi_velocita(lettore, tab, stato, cella); });
  riempi_celle(stato.cursore_aderenza, tab.numero_celle - 2,
               [&](std::int32_t cella) { scrivi_aderenza(tab, stato, cella); });
  if (!progressive_valide(tab)) tab.codice_errore = CodiceErrore::progressiva_non_multipla;
}

}  // namespace

std::int32_t leggi_descrizione_treno(LettoreCampi& lettore, TabelleScenario& tab,
                                     std::int32_t indice_cartelli) {
  trova_generale(lettore);
  StatoTreno stato;
  stato.indice_cartelli = indice_cartelli;
  CampoChiave campo;
  while (prossimo_campo_chiave(lettore, campo)) {
    const EsitoRecord esito = leggi_voce_treno(lettore, tab, stato, campo);
    if (esito == EsitoRecord::errore) return stato.indice_stazione - 1;
    if (esito == EsitoRecord::fuori_percorso) break;
  }
  completa_treno(lettore, tab, stato);
  return stato.indice_stazione - 1;
}

}  // namespace gs
