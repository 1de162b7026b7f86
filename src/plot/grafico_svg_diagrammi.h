// The diagram lanes: the curves of the traced plan as areas left up and right
// down, the speed limit and adhesion as step lines, the gradient uphill and
// downhill filled, on scales with gridlines, the stop zones behind them.
#pragma once

#include <string>

#include "picture/quadro.h"
#include "plot/grafico_svg_legenda.h"
#include "plot/grafico_svg_scale.h"

namespace gs::grafico {

// Stop zones as pale bands through the diagrams, to read them against the stations.
void disegna_fermate_diagrammi(std::string& svg, const Quadro& c, const AsseKm& asse);

// Each diagram lane in its band: curves, speed limit, gradient, adhesion.
void disegna_diagrammi(std::string& svg, const Quadro& c, const AsseKm& asse,
                       TrattiUsati& usati);

}  // namespace gs::grafico
