/*
 * Keeps one table of drawing rules, with row i for the Tratto whose value is i, and gives it out
 * whole or one kind at a time. A compile-time check keeps rows and enumeration in step, so regola
 * can index the array with no search. Two switches over Simbolo give each shape its page word and
 * tell the stroked shapes from the filled ones.
 */
#include "picture/legenda.h"

#include <algorithm>
#include <iterator>

namespace gs::grafico {
namespace {

// Colours from a palette that readers with any common colour blindness still
// tell apart (Okabe and Ito); where two kinds share a colour they differ in
// band or shape. Uphill and downhill are vermillion and sky blue.
constexpr RegolaDisegno kRegole[] = {
    {Tratto::stazioni, "stations", "stations", "fermata", "#f0e442", "#8c7a00", Simbolo::zona,
     "station stop zone"},
    {Tratto::fermate, "stop_markers", "stations", "segnafermata", "#000000", "#000000",
     Simbolo::paletto, "stop marker"},
    {Tratto::avvicinamenti, "approach_marks", "approach", "avvicinamento", "#666666", "#666666",
     Simbolo::freccia, "approach mark (signal or stop)"},
    {Tratto::segnali, "signals", "signals", "asta", "#d55e00", "#d55e00", Simbolo::asta, "signal"},
    {Tratto::indicatori, "boards", "boards", "indicatore", "#0072b2", "#0072b2", Simbolo::quadretto,
     "speed board (left A/B/C km/h)"},
    {Tratto::rallentamenti, "slowdowns", "slowdowns", "rallentamento", "#e69f00", "#e69f00",
     Simbolo::barra, "slowdown (km/h)"},
    {Tratto::avvisi, "slowdown warning", "slowdowns", "avviso", "#e69f00", "#6b4100",
     Simbolo::triangolo, "slowdown warning board"},
    {Tratto::abbattimenti, "markers", "markers", "abbattimento", "#cc79a7", "#8a3f6d",
     Simbolo::rombo, "abbattimento marker"},
    {Tratto::abbattimenti_senza_valore, "markers_without_value", "markers", "abbattimento0",
     "#ffffff", "#cc79a7", Simbolo::rombo, "marker without value"},
    {Tratto::cartelli, "signs", "signs", "cartello", "#009e73", "#009e73", Simbolo::quadretto,
     "sign"},
    {Tratto::montagne, "mountains", "mountain", "montagna", "#a0826d", "#a0826d", Simbolo::fascia,
     "mountain stretch"},
    {Tratto::curve, "curves", "curves", "curva", "#009e73", "#009e73", Simbolo::area,
     "curve (left up, right down)"},
    {Tratto::velocita, "speed_limits", "speed limit", "velocita", "#332288", "#332288",
     Simbolo::linea, "speed limit"},
    {Tratto::salita, "uphill", "gradient", "salita", "#d55e00", "#d55e00", Simbolo::area, "uphill"},
    {Tratto::discesa, "downhill", "gradient", "discesa", "#56b4e9", "#56b4e9", Simbolo::area,
     "downhill"},
    {Tratto::aderenza, "adhesion", "adhesion", "aderenza", "#666666", "#666666", Simbolo::linea,
     "adhesion"},
    {Tratto::ignoto, "unknown", "every band", "ignoto", "#ffffff", "#9a9a9a", Simbolo::tratteggio,
     "not known: reading stopped"},
    {Tratto::fine_percorso, "route_end", "km axis", "finepercorso", "#000000", "#000000",
     Simbolo::riga_tratteggiata, "end of route"},
    {Tratto::fine_binario, "track_end", "km axis", "finebinario", "#777777", "#777777",
     Simbolo::riga, "end of track"},
    {Tratto::velocita_ammessa, "permitted_speed", "speed-distance", "ammessa", "#0072b2",
     "#0072b2", Simbolo::linea, "permitted speed"},
    {Tratto::corsa_veloce, "fastest_run", "speed-distance and time-distance", "corsa", "#d55e00",
     "#d55e00", Simbolo::linea, "fastest run"},
    {Tratto::fermate_corsa, "run_stops", "speed-distance and time-distance", "sosta", "#999999",
     "#999999", Simbolo::riga, "stop of the timetable"},
    {Tratto::orario, "schedule", "time-distance", "orario", "#000000", "#000000",
     Simbolo::linea, "schedule"},
};

// Row i must carry the Tratto of value i, so a row inserted, dropped or swapped fails the build
// instead of making regola hand back another kind's rule.
constexpr bool in_ordine() {
  for (std::size_t i = 0; i < std::size(kRegole); ++i) {
    if (static_cast<std::size_t>(kRegole[i].tratto) != i) return false;
  }
  // Order alone would pass a table that stops short; the count also requires a row for the last
  // kind, orario.
  return std::size(kRegole) == kNumeroTratti;
}
// Evaluated at compile time, so adding a Tratto without its row in kRegole stops the build here.
static_assert(in_ordine(), "one rule for each kind, in the order of Tratto");

}  // namespace

// Every enumerator has its case; the "?" after the switch is reached only by a value cast from
// outside the enumeration.
std::string_view nome_simbolo(Simbolo simbolo) {
  switch (simbolo) {
    case Simbolo::zona:
      return "zone";
    case Simbolo::asta:
      return "mast";
    case Simbolo::paletto:
      return "post";
    case Simbolo::freccia:
      return "chevron";
    case Simbolo::quadretto:
      return "square";
    case Simbolo::barra:
      return "bar";
    case Simbolo::triangolo:
      return "triangle";
    case Simbolo::rombo:
      return "diamond";
    case Simbolo::fascia:
      return "band";
    case Simbolo::linea:
      return "line";
    case Simbolo::area:
      return "area";
    case Simbolo::tratteggio:
      return "hatch";
    case Simbolo::riga:
      return "rule";
    case Simbolo::riga_tratteggiata:
      return "dashed rule";
  }
  return "?";
}

// True for the five stroked shapes: mast, chevron, line, rule and dashed rule. Every other shape,
// the hatch included, also takes the fill colour.
bool solo_tratto(Simbolo simbolo) {
  switch (simbolo) {
    case Simbolo::asta:
    case Simbolo::freccia:
    case Simbolo::linea:
    case Simbolo::riga:
    case Simbolo::riga_tratteggiata:
      return true;
    default:
      return false;
  }
}

// The whole table, in the order of Tratto, which is also the legend's order.
std::span<const RegolaDisegno> regole_disegno() { return kRegole; }

// A direct index by the enum's value, correct because of the static_assert above; tratto must be
// one of the named kinds.
const RegolaDisegno& regola(Tratto tratto) { return kRegole[static_cast<std::size_t>(tratto)]; }

}  // namespace gs::grafico
