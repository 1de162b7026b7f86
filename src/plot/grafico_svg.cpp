#include "plot/grafico_svg.h"

#include "plot/grafico_svg_binario.h"
#include "picture/quadro.h"
#include "plot/grafico_svg_cornice.h"
#include "plot/grafico_svg_diagrammi.h"
#include "plot/grafico_svg_ignoto.h"
#include "plot/grafico_svg_legenda.h"
#include "plot/grafico_svg_marcia.h"
#include "plot/grafico_svg_pianta.h"
#include "plot/grafico_svg_scale.h"

namespace gs {

namespace {

// The page top to bottom: frame, plan, then the track view and the diagrams
// over their shared kilometre axis; what is drawn later lies on top. The
// legend comes last, to list the kinds the drawing used. The running bands,
// when given, lie beneath the axis and lengthen the page.
std::string disegna(const ScenarioCompilato& scenario, std::string_view titolo,
                    const AggiunteGrafico& aggiunte) {
  const LetturaFermata* fermata = aggiunte.fermata;
  grafico::Quadro c = grafico::quadro(scenario);
  if (fermata != nullptr) grafico::togli_ignoto(c, *fermata);
  const grafico::AsseKm asse = grafico::asse_km(c);
  std::string svg;
  grafico::apri_documento(svg, titolo,
                          aggiunte.marcia != nullptr ? grafico::kFasceMarcia.altezza
                                                     : grafico::kPagina.altezza);
  grafico::disegna_titolo(svg, titolo, c);
  if (aggiunte.non_compila != nullptr) grafico::apri_grigio(svg);
  grafico::TrattiUsati usati;
  grafico::disegna_pianta(svg, scenario, c);
  grafico::disegna_fondi(svg);
  grafico::disegna_asse_km(svg, asse);
  grafico::disegna_fini(svg, c, asse, usati);
  grafico::disegna_fermate_diagrammi(svg, c, asse);
  grafico::disegna_corsie(svg, c, asse, usati);
  grafico::disegna_diagrammi(svg, c, asse, usati);
  if (fermata != nullptr) grafico::disegna_ignoto(svg, *fermata, c, asse, usati);
  if (aggiunte.marcia != nullptr) grafico::disegna_marcia(svg, *aggiunte.marcia, asse, usati);
  if (aggiunte.non_compila != nullptr) {
    grafico::chiudi_grigio(svg);
    grafico::disegna_non_compila(svg, *aggiunte.non_compila);
  }
  grafico::disegna_legenda(svg, usati);
  grafico::chiudi_documento(svg);
  return svg;
}

}  // namespace

std::string grafico_svg(const ScenarioCompilato& scenario, std::string_view titolo) {
  return disegna(scenario, titolo, {});
}

std::string grafico_svg(const ScenarioCompilato& scenario, std::string_view titolo,
                        const LetturaFermata& fermata) {
  return disegna(scenario, titolo, {&fermata, nullptr});
}

std::string grafico_svg(const ScenarioCompilato& scenario, std::string_view titolo,
                        const AggiunteGrafico& aggiunte) {
  return disegna(scenario, titolo, aggiunte);
}

}  // namespace gs
