#include "model/codici_errore.h"

#include <algorithm>
#include <array>

namespace gs {
namespace {

using C = CodiceErrore;

using F = FileEsempio;

constexpr std::array<VoceErrore, 28> kVoci{{
    {C::linea_troppo_lunga, "line-too-long", false, "line length above 1000000 m",
     esempio("a route of 1200 km",
             sostituisci(F::linea, "lunghezza percorso", "lunghezza percorso, 1200000")),
     "Split the route: a scenario covers at most 1,000,000 m."},
    {C::progressiva_non_multipla, "progressive-not-multiple-of-50", false,
     "a kilometric progressive's first or second value is not a multiple of 50",
     esempio("a progressive at 5025 m",
             sostituisci(F::linea, "progressiva chilometrica uno",
                         "progressiva chilometrica uno, 5025, 0, 0")),
     "Round the first two values of the progressive to a multiple of 50."},
    {C::inizio_ripetizione_non_multiplo, "repetition-start-not-multiple-of-50", false,
     "signal repetition start is not a multiple of 50",
     esempio("signal repetition from 1010 m",
             sostituisci(F::linea, "ripetizione segnali",
                         "ripetizione segnali 4 codici, 1010, 19000")),
     "Round the start to a multiple of 50."},
    {C::fine_ripetizione_non_multipla, "repetition-end-not-multiple-of-50", false,
     "signal repetition end is not a multiple of 50",
     esempio("signal repetition up to 19010 m",
             sostituisci(F::linea, "ripetizione segnali",
                         "ripetizione segnali 4 codici, 1000, 19010")),
     "Round the end to a multiple of 50."},
    {C::ripetizione_sconosciuta, "repetition-kind-unknown", false,
     "signal repetition keyword holds neither 4 nor 9",
     esempio("the repetition keyword without its code system",
             sostituisci(F::linea, "ripetizione segnali",
                         "ripetizione segnali codici, 1000, 19000")),
     "Name the code system in the keyword: \"4 codici\" or \"9 codici\"."},
    {C::cartello_su_cella_occupata, "sign-cell-taken", true, "sign cell not free",
     esempio("a sign on a speed board's cell",
             aggiungi(F::linea, "[cartelli]",
                      "indicatori_vmax, 17000, 100, 110, 120, 0, 0, 0, 0, 0"),
             aggiungi(F::linea, "[indicazioni]", "cartello indicatore, 17000, (Km. 17)")),
     "Move the sign at least 50 m away from the board, signal or other sign there."},
    {C::abbattimento_su_cella_occupata, "abbattimento-cell-taken", true,
     "abbattimento cell not free",
     esempio("a marker at 16050 m on the cell of a signal at 16000 m: a signal stands on the cell "
             "after its position's, a marker on its position's own",
             aggiungi(F::treno, "[segnali]",
                      "segnale, 16000, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0\nabbattimento, 16050, 180")),
     "Move the marker to a free 50 m cell."},
    {C::stazione_non_multipla, "station-not-multiple-of-50", true,
     "station position is not a multiple of 50",
     esempio("a station at 17025 m",
             aggiungi(F::treno, "[stazioni]",
                      "stazione, 17025, 28, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 8, 30, 0, GAMMA")),
     "Round the station position to a multiple of 50."},
    {C::marciapiede_non_multiplo, "platform-not-multiple-of-100", true,
     "platform length is not a multiple of 100",
     esempio("a platform of 450 m",
             aggiungi(F::treno, "[stazioni]",
                      "stazione, 17000, 28, 450, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 8, 30, 0, GAMMA")),
     "Round the platform length to a multiple of 100."},
    {C::troppe_stazioni, "too-many-stations", false,
     "too many stations for the records left by the sign texts",
     esempio("78 signs beside the stations: stations and signs together above 78",
             ripeti(F::linea, "[indicazioni]", "cartello indicatore, {p}, (Km.)", 78, 10000, 100)),
     "Drop stations or signs: together they share 78 records."},
    {C::nessuna_cella_abbattimento_segnale, "no-cell-for-signal-marker", true,
     "no cell for an abbattimento marker before a signal near a slowdown warning board",
     esempio("a signal at 16000 m right after a board and a sign, with the warning board of a "
             "slowdown at 17300 m 100 m after it",
             aggiungi(F::linea, "[cartelli]",
                      "indicatori_vmax, 15900, 100, 110, 120, 0, 0, 0, 0, 0"),
             aggiungi(F::linea, "[indicazioni]", "cartello indicatore, 15950, (Km. 16)"),
             aggiungi(F::treno, "[rallentamenti]", "rallentamento, 17300, 60, 500, 0, 0, 0"),
             aggiungi(F::treno, "[segnali]", "segnale, 16000, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0")),
     "Move the signal or the slowdown so that one of the two cells before the signal is free."},
    {C::nessuna_cella_abbattimento_avvicinamento, "no-cell-for-approach-marker", true,
     "no free cell for an approach abbattimento marker before a slowdown",
     esempio("a slowdown at 17300 m whose first approach marker finds its three cells, 5 to 7 "
             "cells before the start, taken by a board, a sign and a signal",
             aggiungi(F::linea, "[cartelli]",
                      "indicatori_vmax, 16950, 100, 110, 120, 0, 0, 0, 0, 0"),
             aggiungi(F::linea, "[indicazioni]", "cartello indicatore, 17000, (Km. 17)"),
             aggiungi(F::treno, "[rallentamenti]", "rallentamento, 17300, 60, 500, 0, 0, 0"),
             aggiungi(F::treno, "[segnali]", "segnale, 17050, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0")),
     "Move the slowdown, or the features just before its start."},
    {C::nessuna_cella_abbattimento_rallentamento, "no-cell-for-slowdown-marker", true,
     "no free cell for an abbattimento marker along or after a slowdown",
     esempio("a 60 km/h slowdown at 17300 m whose first repeat marker, 8 cells into it, finds its "
             "cell and both neighbours taken by a board, a sign and a signal",
             aggiungi(F::linea, "[cartelli]",
                      "indicatori_vmax, 17650, 100, 110, 120, 0, 0, 0, 0, 0"),
             aggiungi(F::linea, "[indicazioni]", "cartello indicatore, 17700, (Km. 17.7)"),
             aggiungi(F::treno, "[rallentamenti]", "rallentamento, 17300, 60, 1000, 0, 0, 0"),
             aggiungi(F::treno, "[segnali]", "segnale, 17750, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0")),
     "Shorten the slowdown or move the features along it."},
    {C::oltre_fine_percorso, "beyond-end-of-track", true,
     "position too close to the end of the track",
     esempio("a signal at 30000 m on a route of 20000 m, whose track ends at 27000 m",
             sostituisci(F::linea, "lunghezza percorso", "lunghezza percorso, 20000"),
             aggiungi(F::treno, "[segnali]", "segnale, 30000, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0")),
     "Keep every position within the route (the track runs 7000 m past its end); check for a "
     "digit too many."},
    {C::segnale_su_cella_occupata, "signal-cell-taken", true, "signal cell not free",
     esempio("two signals on one 50 m cell",
             aggiungi(F::treno, "[segnali]",
                      "segnale, 16000, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0\n"
                      "segnale, 16020, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0")),
     "Move one of the two features: each 50 m cell holds one."},
    {C::avviso_rallentamento_su_cella_occupata, "slowdown-warning-cell-taken", true,
     "slowdown warning board cell not free",
     esempio("a slowdown at 17000 m whose warning board, 1200 m before it, falls on a speed "
             "board's cell",
             aggiungi(F::linea, "[cartelli]",
                      "indicatori_vmax, 15800, 100, 110, 120, 0, 0, 0, 0, 0"),
             aggiungi(F::treno, "[rallentamenti]", "rallentamento, 17000, 60, 500, 0, 0, 0")),
     "Move the slowdown or the feature 1200 m before it."},
    {C::inizio_rallentamento_su_cella_occupata, "slowdown-start-cell-taken", true,
     "slowdown start cell not free",
     esempio("a slowdown that starts on a speed board's cell",
             aggiungi(F::linea, "[cartelli]",
                      "indicatori_vmax, 17000, 100, 110, 120, 0, 0, 0, 0, 0"),
             aggiungi(F::treno, "[rallentamenti]", "rallentamento, 17000, 60, 500, 0, 0, 0")),
     "Move the slowdown start to a free cell."},
    {C::fine_rallentamento_su_cella_occupata, "slowdown-end-cell-taken", true,
     "slowdown end cell not free",
     esempio("a slowdown that ends on a speed board's cell",
             aggiungi(F::linea, "[cartelli]",
                      "indicatori_vmax, 17500, 100, 110, 120, 0, 0, 0, 0, 0"),
             aggiungi(F::treno, "[rallentamenti]", "rallentamento, 17000, 60, 500, 0, 0, 0")),
     "Change the slowdown length so that it ends on a free cell."},
    {C::avvicinamento_rallentamento_su_cella_occupata, "slowdown-approach-cell-taken", true,
     "slowdown approach cell not free",
     esempio("a slowdown with f_ta set whose four approach cells, just before its warning board, "
             "hold a speed board",
             aggiungi(F::linea, "[cartelli]",
                      "indicatori_vmax, 15700, 100, 110, 120, 0, 0, 0, 0, 0"),
             aggiungi(F::treno, "[rallentamenti]", "rallentamento, 17000, 60, 500, 0, 1, 0")),
     "Move the slowdown, or clear the cells before its warning board."},
    {C::indicatore_su_cella_occupata, "speed-board-cell-taken", true,
     "speed indicator board cell not free",
     esempio("two speed boards on one 50 m cell",
             aggiungi(F::linea, "[cartelli]",
                      "indicatori_vmax, 17000, 100, 110, 120, 0, 0, 0, 0, 0\n"
                      "indicatori_vmax, 17020, 90, 100, 110, 0, 0, 0, 0, 0")),
     "Move the board to a free 50 m cell."},
    {C::stazioni_troppo_vicine, "stations-too-close", true, "stations closer than 350 m",
     esempio("two stops whose stop zones lie 200 m apart",
             aggiungi(F::treno, "[stazioni]",
                      "stazione, 17000, 28, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 8, 30, 0, GAMMA\n"
                      "stazione, 17600, 28, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 8, 35, 0, DELTA")),
     "Put the stations in order of position and keep 350 m between stop zones."},
    {C::fermata_nei_primi_100_m, "stop-in-first-100-m", false,
     "station stopping point within the first 100 m",
     esempio("a first station at 0 m with a 200 m platform: its stop zone ends at 100 m",
             sostituisci(F::treno, "stazione,",
                         "stazione, 0, 2, 200, 0, 0, 0, 4, 0, 0, 2, 1, 0, 1, 8, 0, 0, ALFA")),
     "Move the station or lengthen its platform."},
    {C::errore_esecuzione, "run-time-failure", false,
     "run-time failure while reading the description files",
     esempio("a clock hour too large for the 16 bits it is read into",
             sostituisci(F::treno, "orologio", "orologio, 70000, 0, 0")),
     "See the reason given: usually a value that is not a whole number, or out of its range."},
    {C::descrizione_linea_mancante, "line-file-missing", false, "line description file missing",
     esempio("no CODE_linea.txt beside the train file", ometti(F::linea)),
     "Write the line description file (scenario_tool init gives a starting point)."},
    {C::generale_mancante, "general-section-missing", false,
     "line description file ends before [generale]",
     esempio("a misspelt [generale] in the line file",
             sostituisci(F::linea, "[generale]", "[genrale]")),
     "Add the \"[generale]\" line before the general entries."},
    {C::curva_sconosciuta, "curve-kind-unknown", false,
     "curve keyword without a digit 1 to 6, or line profile longer than 1000000 m",
     esempio("a curve keyword without its digit",
             aggiungi(F::linea, "[curve]", "curvas, 3000, 100")),
     "Name the curve class with a digit 1 to 6 (\"curvas3\"), and end every curve before "
     "1,000,000 m."},
    {C::timbro_gia_presente, "stamp-field-taken", false,
     "compilation stamp field already set after reading",
     esempio("a sign at 0 m: it stands on cell 1, whose first value the compile stamps",
             aggiungi(F::linea, "[indicazioni]", "cartello indicatore, 0, (Km. 0)")),
     "Move the feature: nothing may land on cell 1 (a board, sign or signal at 0 m, a marker "
     "at 50 m)."},
    {C::codice_gara_gia_presente, "race-code-field-taken", false,
     "race code field already set after reading",
     esempio("a speed board at 0 m with a rank B speed only: it fills the second value of cell 1, "
             "where the race code goes",
             aggiungi(F::linea, "[cartelli]", "indicatori_vmax, 0, 0, 100, 0, 0, 0, 0, 0, 0")),
     "Move the feature: nothing may land on cell 1 (a board, sign or signal at 0 m, a marker "
     "at 50 m)."},
}};

constexpr bool in_ordine() {
  for (std::size_t i = 1; i < kVoci.size(); ++i) {
    if (numero(kVoci[i - 1].codice) >= numero(kVoci[i].codice)) return false;
  }
  return true;
}
static_assert(in_ordine(), "the table is kept in increasing order of code");

}  // namespace

std::span<const VoceErrore> voci_errore() { return kVoci; }

const VoceErrore* voce_errore(std::string_view sigla) {
  const auto trovata = std::find_if(kVoci.begin(), kVoci.end(),
                                    [sigla](const VoceErrore& v) { return v.sigla == sigla; });
  return trovata == kVoci.end() ? nullptr : &*trovata;
}

const VoceErrore* voce_errore(CodiceErrore codice) {
  const auto trovata = std::lower_bound(
      kVoci.begin(), kVoci.end(), numero(codice),
      [](const VoceErrore& v, std::int32_t n) { return numero(v.codice) < n; });
  return trovata != kVoci.end() && trovata->codice == codice ? &*trovata : nullptr;
}

}  // namespace gs
