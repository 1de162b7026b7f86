// The track view: lanes of features (stations and stop markers, signals,
// approach marks, boards, slowdowns, markers, signs, mountain stretches) along
// the kilometre axis, with the route's and the track's ends marked on it.
#pragma once

#include <string>

#include "picture/quadro.h"
#include "plot/grafico_svg_legenda.h"
#include "plot/grafico_svg_scale.h"

namespace gs::grafico {

// Shaded rows behind every other lane of features, and the diagrams' panels.
void disegna_fondi(std::string& svg);

// Kilometre ticks along the bottom, with grid lines up through the lanes.
void disegna_asse_km(std::string& svg, const AsseKm& asse);

// The route's end and the track's end across the lanes down to the axis,
// named beneath it; beyond the route's end the lanes are shaded.
void disegna_fini(std::string& svg, const Quadro& c, const AsseKm& asse, TrattiUsati& usati);

// Every lane with its caption, "none" along a lane with nothing in it; each
// kind drawn is noted in `usati`.
void disegna_corsie(std::string& svg, const Quadro& c, const AsseKm& asse, TrattiUsati& usati);

}  // namespace gs::grafico
