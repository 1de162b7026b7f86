#include "plot/grafico_svg_cornice.h"

#include <cstddef>

#include "picture/grigio.h"
#include "plot/grafico_svg_elementi.h"
#include "plot/grafico_svg_pagina.h"
#include "plot/grafico_svg_scale.h"
#include "plot/grafico_svg_stile.h"
#include "plot/grafico_svg_testo.h"

namespace gs::grafico {
namespace {

constexpr std::string_view kPunto = " &#183; ";

// "1 station", "2 stations": the count and the word that agrees with it.
std::string quanti(std::size_t numero, std::string_view uno, std::string_view molti) {
  std::string testo = std::to_string(numero);
  testo += ' ';
  testo += numero == 1 ? uno : molti;
  return testo;
}

std::string in_km(double metri) {
  std::string testo = con_decimali(metri / 1000, 2);
  testo += " km";
  return testo;
}

}  // namespace

void apri_documento(std::string& svg, std::string_view titolo, double altezza) {
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + numero(kLarghezzaPagina) +
         " " + numero(altezza) + "\">\n";
  svg += "<title>" + testo_utf8_xml(titolo) + "</title>\n";
  svg += "<style>";
  svg += foglio_di_stile();
  svg += "</style>\n";
  svg += definizioni();
  rettangolo(svg, 0, 0, kLarghezzaPagina, altezza, "pagina");
}

void chiudi_documento(std::string& svg) { svg += "</svg>\n"; }

void disegna_titolo(std::string& svg, std::string_view titolo, const Quadro& c) {
  testo(svg, 20, 30, "titolo", testo_utf8_xml(titolo));
  std::string sommario = "track " + in_km(c.metri_binario);
  if (c.metri_percorso > 0) sommario += ", route " + in_km(c.metri_percorso);
  for (const std::string& parte :
       {quanti(c.stazioni.size(), "station", "stations"),
        quanti(c.fermate.size(), "stop marker", "stop markers"),
        quanti(c.segnali.size(), "signal", "signals"),
        quanti(c.avvicinamenti.size(), "approach mark", "approach marks"),
        quanti(c.indicatori.size(), "speed board", "speed boards"),
        quanti(c.rallentamenti.size(), "slowdown", "slowdowns"),
        quanti(c.abbattimenti.size() + c.abbattimenti_senza_valore.size(),
               "abbattimento marker", "abbattimento markers"),
        quanti(c.cartelli.size(), "sign", "signs")}) {
    sommario += kPunto;
    sommario += parte;
  }
  testo(svg, 20, 50, "sotto", sommario);
}

void disegna_non_compila(std::string& svg, std::string_view causa) {
  testo(svg, kLarghezzaPagina - 20, 30, "noncompila", kNonCompilaLetto, Ancora::kFine);
  // The cause along the plan panel's head, between its caption and the north
  // arrow, at 12 px an em.
  constexpr double kFineCausa = kDestra - 50;
  constexpr double kEmCausa = (kFineCausa - kBordoPannelli - 200) / 12;
  testo(svg, kFineCausa, kPiantaAlto + 18, "causa", testo_intero_entro(causa, kEmCausa).xml,
        Ancora::kFine);
}

void apri_grigio(std::string& svg) {
  svg += "<defs><filter id=\"grigio\"><feColorMatrix type=\"saturate\" values=\"0\"/>"
         "</filter></defs>\n<g filter=\"url(#grigio)\" opacity=\"" + con_decimali(kOpacitaGrigio, 2) + "\">\n";
}

void chiudi_grigio(std::string& svg) { svg += "</g>\n"; }

}  // namespace gs::grafico
