#include "plot/grafico_svg_ignoto.h"

#include <algorithm>

#include "plot/grafico_svg_elementi.h"
#include "plot/grafico_svg_pagina.h"
#include "plot/grafico_svg_testo.h"
#include "plot/legenda.h"
#include "model/tabelle.h"

namespace gs::grafico {
namespace {

// A hatched area from `da` metres to the track's end over the band from `alto`
// to `basso`, with its tooltip; nothing when nothing of the track lies beyond.
void area(std::string& svg, const AsseKm& asse, double da, double fine, double alto,
          double basso, const std::string& titolo) {
  if (da >= fine) return;
  const double x = asse.x(std::max(0.0, da));
  svg += "<rect x=\"" + numero(x) + "\" y=\"" + numero(alto) + "\" width=\"" +
         numero(asse.x(fine) - x) + "\" height=\"" + numero(basso - alto) + "\" class=\"" +
         std::string(regola(Tratto::ignoto).classe) + "\"><title>" + titolo + "</title></rect>\n";
}

}  // namespace

void togli_ignoto(Contenuto& c, const LetturaFermata& fermata) {
  c.velocita.resize(std::min(c.velocita.size(), fermata.celle_velocita));
  c.pendenza.resize(std::min(c.pendenza.size(), fermata.celle_pendenza));
}

void disegna_ignoto(std::string& svg, const LetturaFermata& fermata, const Contenuto& c,
                    const AsseKm& asse, TrattiUsati& usati) {
  const std::string titolo =
      "not known: reading stopped at " + testo_tabella_intero(fermata.fonte);
  const double fine = c.metri_binario;
  area(svg, asse, fermata.da_metri, fine, kPagina.stazioni.alto, kPagina.montagna.basso, titolo);
  const auto metri = [](std::size_t celle) { return static_cast<double>(celle) * kMetriPerCella; };
  area(svg, asse, metri(fermata.celle_velocita), fine, kPagina.velocita.alto,
       kPagina.velocita.basso, titolo);
  area(svg, asse, metri(fermata.celle_pendenza), fine, kPagina.pendenza.alto,
       kPagina.pendenza.basso, titolo);
  if (fermata.da_metri < fine) {
    testo(svg, asse.x(std::max(0.0, fermata.da_metri)) + 3, kPagina.stazioni.alto - 4, "piccolo",
          "reading stopped at " + testo_tabella_intero(fermata.fonte));
  }
  usati.segna(Tratto::ignoto);
}

}  // namespace gs::grafico
