// The rules of the picture, written once: for each kind of feature drawn, its
// band, colours, symbol and legend words. The SVG's style and legend, and the
// viewer model's `legend`, come from here.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace gs::grafico {

// Every kind of feature the picture draws, in the order of the legend.
enum class Tratto : std::size_t {
  stazioni,
  fermate,
  avvicinamenti,
  segnali,
  indicatori,
  rallentamenti,
  avvisi,
  abbattimenti,
  abbattimenti_senza_valore,
  cartelli,
  montagne,
  curve,
  velocita,
  salita,
  discesa,
  aderenza,
  ignoto,
  fine_percorso,
  fine_binario,
  velocita_ammessa,
  corsa_veloce,
  fermate_corsa,
  orario,
};

inline constexpr std::size_t kNumeroTratti = static_cast<std::size_t>(Tratto::orario) + 1;

// The shape a kind is drawn with. Filled shapes take both colours; the
// stroked ones (mast, chevron, line, rule, dashed rule) only the stroke.
enum class Simbolo {
  zona,
  asta,
  paletto,
  freccia,
  quadretto,
  barra,
  triangolo,
  rombo,
  fascia,
  linea,
  area,
  riga,
  riga_tratteggiata,
  tratteggio  // an area hatched in the stroke colour over the fill
};

// The symbol's short word, as the page names it: "zone", "mast", "post", ...
std::string_view nome_simbolo(Simbolo simbolo);

// Whether the symbol is drawn by its stroke alone.
bool solo_tratto(Simbolo simbolo);

struct RegolaDisegno {
  Tratto tratto;
  std::string_view chiave;       // the viewer model's key: "stations", "stop_markers", ...
  std::string_view fascia;       // the band it is drawn in: "stations", "km axis", ...
  std::string_view classe;       // the SVG class its marks carry
  std::string_view riempimento;  // "#rrggbb"
  std::string_view contorno;     // "#rrggbb", the stroke
  Simbolo simbolo;
  std::string_view legenda;  // the legend's words, English
};

// Every rule, in the order of Tratto.
std::span<const RegolaDisegno> regole_disegno();

// The rule of `tratto`.
const RegolaDisegno& regola(Tratto tratto);

}  // namespace gs::grafico
