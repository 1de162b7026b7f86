// What the plot cannot know when reading stopped at an error: hatched areas
// over the lanes and the diagrams beyond what was read, saying where it stopped.
#pragma once

#include <string>

#include "plot/grafico_svg.h"
#include "picture/quadro.h"
#include "plot/grafico_svg_legenda.h"
#include "plot/grafico_svg_scale.h"

namespace gs::grafico {

// Drops from `c` the speeds and gradients that no entry wrote.
void togli_ignoto(Quadro& c, const LetturaFermata& fermata);

// The hatched areas, each with a tooltip naming where reading stopped.
void disegna_ignoto(std::string& svg, const LetturaFermata& fermata, const Quadro& c,
                    const AsseKm& asse, TrattiUsati& usati);

}  // namespace gs::grafico
