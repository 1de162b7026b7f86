#include "plot/grafico_svg_ignoto.h"

#include <algorithm>

#include "picture/ignoti_corsie.h"
#include "plot/grafico_svg_elementi.h"
#include "plot/grafico_svg_pagina.h"
#include "plot/grafico_svg_testo.h"
#include "picture/legenda.h"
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

// Metres where `ignoto` says a kind stops being known; the track's end when
// it is known all along.
double da(const std::optional<std::int64_t>& ignoto, double fine) {
  return ignoto ? static_cast<double>(*ignoto) : fine;
}

}  // namespace

void togli_ignoto(Quadro& c, const LetturaFermata& fermata) {
  const auto celle = [](const std::optional<std::int64_t>& ignoto, std::size_t n) {
    if (!ignoto) return n;
    return std::min(n, static_cast<std::size_t>(std::max<std::int64_t>(0, *ignoto)) /
                           static_cast<std::size_t>(kMetriPerCella));
  };
  c.velocita.resize(celle(fermata.ignoti.velocita, c.velocita.size()));
  c.pendenza.resize(celle(fermata.ignoti.pendenza, c.pendenza.size()));
  c.aderenza.resize(celle(fermata.ignoti.aderenza, c.aderenza.size()));
}

void disegna_ignoto(std::string& svg, const LetturaFermata& fermata, const Quadro& c,
                    const AsseKm& asse, TrattiUsati& usati) {
  const std::string titolo = "not known: reading stopped at " + testo_tabella_intero(fermata.fonte);
  const double fine = c.metri_binario;
  // Each lane from where what feeds it stops being known; the approach lane
  // also carries the stations' and signals' marks.
  bool disegnata = false;
  for (const Corsia& c : kCorsie) {
    const Fascia* fascia = fascia_della_corsia(kPagina, c.id);
    const double inizio = da(ignoto_della_corsia(fermata.ignoti, c.id), fine);
    if (inizio >= fine) continue;
    area(svg, asse, inizio, fine, fascia->alto, fascia->basso, titolo);
    if (!disegnata) {
      testo(svg, asse.x(std::max(0.0, inizio)) + 3, fascia->alto + 10, "piccolo",
            "reading stopped at " + testo_tabella_intero(fermata.fonte));
    }
    disegnata = true;
  }
  usati.segna_se(disegnata, Tratto::ignoto);
}

}  // namespace gs::grafico
