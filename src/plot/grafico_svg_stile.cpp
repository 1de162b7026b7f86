#include "plot/grafico_svg_stile.h"

#include <string_view>

#include "picture/legenda.h"

namespace gs::grafico {
namespace {

constexpr std::string_view kStilePagina =
    "text{font-family:'DejaVu Sans',Verdana,Arial,sans-serif;fill:#222}"
    ".titolo{font-size:20px;font-weight:bold}.sotto{font-size:12px;fill:#555}"
    ".corsia{font-size:12px;font-weight:bold;fill:#444}.nome{font-size:11px}"
    ".piccolo{font-size:10px;fill:#333}.nota{font-size:14px;fill:#888;font-style:italic}"
    ".pannello{fill:#fafafa;stroke:#ccc}.fondo{fill:#f4f4f4}.griglia{stroke:#e2e2e2}"
    ".asse{stroke:#555}.guida{stroke:#bbb;stroke-width:.6;fill:none}"
    ".traccia{fill:none;stroke:#333;stroke-width:2;stroke-linejoin:round}"
    ".zero{stroke:#777;stroke-width:.8}.pagina{fill:#fff}.oltre{fill:#000;opacity:.06}"
    ".vuoto{font-size:10px;fill:#999;font-style:italic}"
    ".noncompila{font-size:14px;font-weight:bold;fill:#b3261e}.causa{font-size:12px;fill:#b3261e}";

// How thick each symbol's stroke is, and what else it needs.
std::string_view tratto_di(Simbolo simbolo) {
  switch (simbolo) {
    case Simbolo::zona:
      return "stroke-width:.8";
    case Simbolo::asta:
      return "stroke-width:1.2";
    case Simbolo::paletto:
      return "stroke-width:1.4";
    case Simbolo::freccia:
      return "stroke-width:1.4;stroke-linejoin:round";
    case Simbolo::quadretto:
    case Simbolo::barra:
    case Simbolo::fascia:
    case Simbolo::area:
    case Simbolo::tratteggio:
      return "stroke-width:0";
    case Simbolo::triangolo:
      return "stroke-width:.8";
    case Simbolo::rombo:
      return "stroke-width:1.2";
    case Simbolo::linea:
      return "stroke-width:1.6";
    case Simbolo::riga:
      return "stroke-width:1.5";
    case Simbolo::riga_tratteggiata:
      return "stroke-width:1.5;stroke-dasharray:6 3";
  }
  return "";
}

void aggiungi_regola(std::string& css, const RegolaDisegno& r) {
  css += '.';
  css += r.classe;
  css += "{fill:";
  if (r.simbolo == Simbolo::tratteggio) {
    (css += "url(#") += r.classe;
    css += ')';
  } else {
    css += solo_tratto(r.simbolo) ? std::string_view("none") : r.riempimento;
  }
  css += ";stroke:";
  css += r.contorno;
  css += ';';
  css += tratto_di(r.simbolo);
  css += '}';
  // A signal's light, the round top of its mast.
  if (r.simbolo == Simbolo::asta) {
    css += '.';
    css += r.classe;
    css += ".luce{stroke-width:4.5;stroke-linecap:round}";
  }
}

}  // namespace

std::string definizioni() {
  std::string defs;
  for (const RegolaDisegno& r : regole_disegno()) {
    if (r.simbolo != Simbolo::tratteggio) continue;
    ((defs += "<pattern id=\"") += r.classe) +=
        "\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
        "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"";
    (defs += r.riempimento) += "\"/><path d=\"M0 0v6\" stroke=\"";
    (defs += r.contorno) += "\" stroke-width=\"2\"/></pattern>";
  }
  return defs.empty() ? defs : "<defs>" + defs + "</defs>";
}

std::string foglio_di_stile() {
  std::string css(kStilePagina);
  for (const RegolaDisegno& r : regole_disegno()) aggiungi_regola(css, r);
  // The stop zones again as pale bands through the diagrams.
  css += ".fermate{fill:";
  css += regola(Tratto::stazioni).riempimento;
  css += ";opacity:.3}";
  // The hover targets along the fastest run: seen by the pointer alone.
  css += ".sensore{fill:#000;fill-opacity:0;stroke:none}";
  return css;
}

}  // namespace gs::grafico
