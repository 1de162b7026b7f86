// Thinning marks and labels to what a lane can show: marks closer than a few
// page units share one; labels that find no free row shorten or fold into a count.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "picture/quadro.h"
#include "plot/grafico_svg_elementi.h"
#include "plot/grafico_svg_scale.h"
#include "plot/grafico_svg_testo.h"

namespace gs::grafico {

// The page x of the marks, in track order, leaving out each one that stands
// less than `distanza` after the last one kept; a mark `mezza_larghezza` wide
// on either side is moved in so that it stays within the plot area.
std::vector<double> colonne_distinte(const std::vector<Marca>& marche, const AsseKm& asse,
                                     double distanza, double mezza_larghezza);

// Bands in page x, at least 2.5 wide, those that touch merged into one.
std::vector<Punto> bande_unite(const std::vector<Banda>& bande, const AsseKm& asse);

// A label to place, pointing at page x.
struct Etichetta {
  double x = 0;       // where the label points
  std::string testo;  // Windows-1252
  std::string breve;  // a shorter form shown before cutting ("60" for "60 km/h"); may be empty
};

// A label placed in a row of its lane.
struct EtichettaPosata {
  double x = 0;  // the text's left end
  double punta = 0;
  int riga = 0;
  std::string testo;   // XML text as shown: whole, shortened, and "+n" for labels folded into it
  std::string titolo;  // XML text of its tooltip, the whole texts; empty when shown whole
  double larghezza = 0;
};

// The labels of the marks that have a text, in the marks' order.
std::vector<Etichetta> etichette_di(const std::vector<Marca>& marche, const AsseKm& asse);

// Each of `etichette`, given in order of x, in the first of `righe` rows
// where it clears the one before, starting at its point (or ending near the
// right edge). Where no row is free the last label of the roomiest row is
// shortened to make room; where even that leaves too little, the label
// folds into the nearest one as a count "+n". No label is lost: a shortened
// or counting one carries the whole texts in its tooltip. `corpo`: font size.
std::vector<EtichettaPosata> posa_etichette(const std::vector<Etichetta>& etichette, int righe,
                                            double corpo);

// Labels of a lane, row 0 at `prima_riga` on top, with a thin leader down to
// `piede` (up to it, from the label's top, when it lies above the labels).
void disegna_etichette(std::string& svg, const std::vector<EtichettaPosata>& posate,
                       double prima_riga, double interlinea, double piede, std::string_view classe);

}  // namespace gs::grafico
