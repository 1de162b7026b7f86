/*
 * Writes single SVG elements into a string the caller owns, each as one line ending in a newline.
 * Coordinates go through numero(), while class names and contents are appended exactly as given,
 * with no escaping. The polyline and polygon writers share one helper that joins the points into a
 * points attribute. That helper writes nothing for an empty list, as the path writer does for
 * empty data.
 */
#include "plot/grafico_svg_elementi.h"

#include <algorithm>

#include "plot/grafico_svg_testo.h"

namespace gs::grafico {
namespace {

// "x,y x,y ...", the value of a points attribute.
std::string lista_punti(const std::vector<Punto>& punti) {
  std::string testo;
  for (const auto& [x, y] : punti) {
    // A space goes only between pairs, so two points give "x1,y1 x2,y2" with no leading or
    // trailing space.
    if (!testo.empty()) testo += ' ';
    testo += numero(x) + "," + numero(y);
  }
  return testo;
}

void elemento_a_punti(std::string& svg, std::string_view elemento, const std::vector<Punto>& punti,
                      std::string_view classe) {
  if (punti.empty()) return;
  svg += '<';
  svg += elemento;
  svg += " class=\"";
  svg += classe;
  svg += "\" points=\"" + lista_punti(punti) + "\"/>\n";
}

}  // namespace

void testo(std::string& svg, double x, double y, std::string_view classe,
           std::string_view contenuto, Ancora ancora) {
  svg += "<text x=\"" + numero(x) + "\" y=\"" + numero(y) + "\" class=\"";
  svg += classe;
  svg += '"';
  // kInizio adds no attribute, which leaves SVG's default start anchor in force.
  if (ancora == Ancora::kMezzo) svg += " text-anchor=\"middle\"";
  if (ancora == Ancora::kFine) svg += " text-anchor=\"end\"";
  svg += '>';
  svg += contenuto;
  svg += "</text>\n";
}

void rettangolo(std::string& svg, double x, double y, double larghezza, double altezza,
                std::string_view classe) {
  // Only the sizes are clamped, because SVG treats a negative width or height as an error; x and y
  // stay as given. A rect at x=10 with width -5 becomes zero-wide at 10.
  svg += "<rect x=\"" + numero(x) + "\" y=\"" + numero(y) + "\" width=\"" +
         numero(std::max(larghezza, 0.0)) + "\" height=\"" + numero(std::max(altezza, 0.0)) +
         "\" class=\"";
  svg += classe;
  svg += "\"/>\n";
}

void linea(std::string& svg, double x1, double y1, double x2, double y2, std::string_view classe) {
  svg += "<line x1=\"" + numero(x1) + "\" y1=\"" + numero(y1) + "\" x2=\"" + numero(x2) +
         "\" y2=\"" + numero(y2) + "\" class=\"";
  svg += classe;
  svg += "\"/>\n";
}

void percorso(std::string& svg, const std::string& dati, std::string_view classe) {
  if (dati.empty()) return;
  svg += "<path class=\"";
  svg += classe;
  svg += "\" d=\"" + dati + "\"/>\n";
}

void spezzata(std::string& svg, const std::vector<Punto>& punti, std::string_view classe) {
  elemento_a_punti(svg, "polyline", punti, classe);
}

void poligono(std::string& svg, const std::vector<Punto>& punti, std::string_view classe) {
  elemento_a_punti(svg, "polygon", punti, classe);
}

}  // namespace gs::grafico
