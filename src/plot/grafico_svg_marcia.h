// The two running pictures beneath the kilometre axis: the speed-distance band
// (the permitted speed as a step line, the fastest run of each leg as a curve,
// the stops marked) and the time-distance diagram (the schedule against the
// fastest run), on the same axis as the track view, with hover titles.
#pragma once

#include <string>

#include "plot/grafico_svg_legenda.h"
#include "plot/grafico_svg_pagina.h"
#include "plot/grafico_svg_scale.h"
#include "running/marcia.h"

namespace gs::grafico {

// The two bands, placed beneath the page's kilometre axis.
struct FasceMarcia {
  Fascia velocita, tempo;
  double asse = 0;  // their own kilometre labels, beneath the time band
  double altezza = 0;  // the page's height with them
};

constexpr FasceMarcia fasce_marcia() {
  FasceMarcia f;
  const double alto = kPagina.altezza + 10;
  f.velocita = Fascia{alto, alto + 150, {}};
  f.tempo = Fascia{f.velocita.basso + 24, f.velocita.basso + 24 + 200, {}};
  f.asse = f.tempo.basso;
  f.altezza = f.asse + 30;
  return f;
}

inline constexpr FasceMarcia kFasceMarcia = fasce_marcia();

// "hh:mm:ss" of a time of day in seconds after midnight, past 24 h running on.
std::string ora_del_giorno(double secondi);

// Both bands of `marcia`, the kinds drawn noted in `usati`.
void disegna_marcia(std::string& svg, const MarciaCalcolata& marcia, const AsseKm& asse,
                    TrattiUsati& usati);

}  // namespace gs::grafico
