/*
 * Builds the legend as one SVG group, with an entry for every drawing rule whose kind is marked
 * used, in the order regole_disegno() returns them. Each entry is a swatch drawn from the rule's
 * symbol and class, followed by its words. The swatch shapes come from the same mark builders in
 * grafico_svg_segni. Word widths are estimated from per-character em widths, not measured. Entries
 * flow left to right and wrap at the right edge into at most kRigheLegenda rows.
 */
#include "plot/grafico_svg_legenda.h"

#include <string_view>

#include "plot/grafico_svg_elementi.h"
#include "plot/grafico_svg_pagina.h"
#include "plot/grafico_svg_segni.h"
#include "plot/grafico_svg_testo.h"

namespace gs::grafico {
namespace {

constexpr double kCampione = 12;  // a swatch's width
constexpr double kCorpo = 10;     // the words' font size

std::string rettangolo_campione(double x, double y, double altezza) {
  return "M" + numero(x) + " " + numero(y - altezza / 2) + "h" + numero(kCampione) + "v" +
         numero(altezza) + "h-" + numero(kCampione) + "z";
}

// The path data of a swatch of `simbolo`, from x, centred on y.
std::string dati_campione(Simbolo simbolo, double x, double y) {
  // The swatch's horizontal centre, where the marks built from a single point are placed.
  const double mezzo = x + kCampione / 2;
  switch (simbolo) {
    case Simbolo::zona:
    case Simbolo::fascia:
    case Simbolo::area:
    case Simbolo::tratteggio:
      return rettangolo_campione(x, y, 8);
    case Simbolo::barra:
      return rettangolo_campione(x, y, 6);
    case Simbolo::asta:
      return segno_segnale(mezzo, y + 5, y - 3);
    case Simbolo::paletto:
      return segno_fermata(mezzo - 2, y + 6, y - 6);
    case Simbolo::freccia:
      return freccia(mezzo, y);
    case Simbolo::quadretto:
      return quadretti({mezzo}, y + 4);
    case Simbolo::triangolo:
      return triangolo(mezzo, y + 5);
    case Simbolo::rombo:
      return rombo(mezzo, y);
    case Simbolo::linea:
      return "M" + numero(x) + " " + numero(y) + "h" + numero(kCampione);
    case Simbolo::riga:
    case Simbolo::riga_tratteggiata:
      return "M" + numero(mezzo) + " " + numero(y - 7) + "v14";
  }
  // Reached only for a value outside the listed enumerators; the empty data that results makes
  // percorso() write nothing.
  return {};
}

void disegna_campione(std::string& svg, const RegolaDisegno& r, double x, double y) {
  percorso(svg, dati_campione(r.simbolo, x, y), r.classe);
  // A signal mast also gets its light, as a second path whose class is the rule's class with "
  // luce" added.
  if (r.simbolo == Simbolo::asta) {
    std::string classe(r.classe);
    classe += " luce";
    percorso(svg, luce_segnale(x + kCampione / 2, y - 3), classe);
  }
}

double larghezza_parole(std::string_view parole) {
  double em = 0;
  // Words whose characters add up to 4.2 em come out 42 units wide at the 10-unit font.
  for (const char c : parole) em += em_carattere(static_cast<unsigned char>(c));
  return em * kCorpo;
}

}  // namespace

void disegna_legenda(std::string& svg, const TrattiUsati& usati) {
  svg += "<g class=\"legenda\">\n";
  double x = 20;
  int riga = 0;
  for (const RegolaDisegno& r : regole_disegno()) {
    if (!usati.usato(r.tratto)) continue;
    const double larghezza = kCampione + 4 + larghezza_parole(r.legenda);
    // An entry wraps only when all three hold: it would cross kDestra, the row already holds an
    // entry (x > 20), and another row is allowed. On the last row, entries run on past the edge
    // instead.
    if (x + larghezza > kDestra && x > 20 && riga + 1 < kRigheLegenda) {
      x = 20;
      ++riga;
    }
    const double y = kLegendaAlto + kLegendaInterlinea * riga;
    disegna_campione(svg, r, x, y);
    testo(svg, x + kCampione + 4, y + 4, "piccolo", r.legenda);
    // Each entry takes its swatch, a 4-unit gap and its words, and is then followed by 18 units of
    // space.
    x += larghezza + 18;
  }
  svg += "</g>\n";
}

}  // namespace gs::grafico
