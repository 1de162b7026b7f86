// The page of the plot: its size, the plot area, the plan panel and the lanes
// of the track view with its diagrams, in viewBox units (about one screen
// pixel each).
#pragma once

#include <string_view>

#include "picture/corsie.h"

namespace gs::grafico {

inline constexpr double kLarghezzaPagina = 1600;
inline constexpr double kSinistra = 150;  // the plot area; lane captions stand before it
inline constexpr double kDestra = 1570;
inline constexpr double kLarghezzaGrafico = kDestra - kSinistra;
// The legend's rows beneath the title, centred on kLegendaAlto and down.
inline constexpr double kLegendaAlto = 70;
inline constexpr double kLegendaInterlinea = 18;
inline constexpr int kRigheLegenda = 3;
inline constexpr double kPiantaAlto = kLegendaAlto + kLegendaInterlinea * kRigheLegenda;
inline constexpr double kPiantaBasso = kPiantaAlto + 428;
// Left edge of the plan panel and of the diagram captions.
inline constexpr double kBordoPannelli = kSinistra - 140;

// A horizontal band of the page; a lane's with its caption.
struct Fascia {
  double alto = 0;
  double basso = 0;
  std::string_view didascalia;
  double mezzo() const { return (alto + basso) / 2; }
};

// The lanes of the track view, top to bottom, as the lane table lays them.
struct Impaginazione {
  Fascia stazioni, fermate, avvicinamenti, segnali, indicatori, rallentamenti, abbattimenti,
      cartelli, montagna, curve, velocita, pendenza, aderenza;
  double asse = 0;  // the kilometre axis line, its ticks' labels and two rows of ends beneath
  double altezza = 0;
};

// The band the SVG draws the lane `id` in; a lane this page has no band for
// stops the build where the layout is made.
template <typename Pagina>  // Impaginazione, const or not
constexpr auto* fascia_della_corsia(Pagina& p, std::string_view id) {
  if (id == "stations") return &p.stazioni;
  if (id == "stop_markers") return &p.fermate;
  if (id == "approach_marks") return &p.avvicinamenti;
  if (id == "signals") return &p.segnali;
  if (id == "boards") return &p.indicatori;
  if (id == "slowdowns") return &p.rallentamenti;
  if (id == "markers") return &p.abbattimenti;
  if (id == "signs") return &p.cartelli;
  if (id == "mountains") return &p.montagna;
  if (id == "curves") return &p.curve;
  if (id == "speed_limits") return &p.velocita;
  if (id == "gradients") return &p.pendenza;
  if (id == "adhesion") return &p.aderenza;
  return static_cast<decltype(&p.stazioni)>(nullptr);
}

// The lanes stacked beneath the plan panel in the table's order and heights;
// the page ends below the axis.
constexpr Impaginazione impaginazione() {
  Impaginazione p;
  double y = kPiantaBasso + 22;
  for (const Corsia& c : kCorsie) {
    *fascia_della_corsia(p, c.id) = Fascia{y, y + c.altezza, c.didascalia};
    y += c.altezza + kSpazioCorsie;
  }
  p.asse = y - kSpazioCorsie + 6;
  p.altezza = p.asse + 52;
  return p;
}

inline constexpr Impaginazione kPagina = impaginazione();

}  // namespace gs::grafico
