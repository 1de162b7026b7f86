#include "plot/grafico_svg_diagrammi.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "plot/grafico_svg_elementi.h"
#include "plot/grafico_svg_pagina.h"
#include "plot/grafico_svg_testo.h"

namespace gs::grafico {
namespace {

// A step line through per-cell values, in page x and value: exact where the
// value holds over several page units, a vertical stroke from the lowest to
// the highest value where a unit covers several changes.
std::vector<Punto> gradini(const std::vector<double>& valori, const AsseKm& asse) {
  std::vector<Punto> punti;
  double livello = 0;
  std::size_t k = 0;
  while (k < valori.size()) {
    const double x = asse.x(metri_cella(k));
    const auto colonna = std::floor(x);
    double minimo = valori[k], massimo = valori[k];
    std::size_t dopo = k + 1;
    while (dopo < valori.size() && std::floor(asse.x(metri_cella(dopo))) == colonna) {
      minimo = std::min(minimo, valori[dopo]), massimo = std::max(massimo, valori[dopo]);
      ++dopo;
    }
    if (punti.empty()) {
      punti.emplace_back(x, valori[k]);
    } else if (valori[k] != livello || minimo != massimo) {
      punti.emplace_back(x, livello);
      punti.emplace_back(x, valori[k]);
    }
    if (minimo != massimo) {
      punti.emplace_back(x, minimo);
      punti.emplace_back(x, massimo);
      punti.emplace_back(x, valori[dopo - 1]);
    }
    livello = valori[dopo - 1];
    k = dopo;
  }
  if (!punti.empty()) punti.emplace_back(asse.x(metri_cella(valori.size())), livello);
  return punti;
}

std::vector<Punto> in_pagina(const std::vector<Punto>& gradini, const Scala& scala,
                             const Fascia& f) {
  std::vector<Punto> pagina;
  pagina.reserve(gradini.size());
  for (const auto& [x, v] : gradini) pagina.emplace_back(x, scala.y(f, v));
  return pagina;
}

// The diagram's caption above its panel.
void disegna_nome(std::string& svg, const Fascia& f) {
  testo(svg, kBordoPannelli, f.alto + 12, "corsia", f.didascalia);
}

// The unit of lane `id` as XML text.
std::string unita(std::string_view id) {
  for (const Corsia& c : kCorsie) {
    if (c.id == id) return testo_utf8_xml(c.unita);
  }
  return {};
}

// The values a diagram is drawn over: its lane less a row for the caption
// at the top and a little room at the bottom, so that no scale label reaches
// into the next lane.
Fascia area(const Fascia& f) { return {f.alto + 16, f.basso - 4, f.didascalia}; }

// Labelled ticks at each step of the scale; in a low diagram only its ends.
void disegna_scala(std::string& svg, const Fascia& f, const Scala& scala, std::string_view unita) {
  const double passo = f.basso - f.alto < 30 ? scala.massimo - scala.minimo : scala.passo;
  const int cifre = decimali(scala.passo);
  const auto tacche = static_cast<int>(std::llround((scala.massimo - scala.minimo) / passo));
  for (int i = 0; i <= tacche; ++i) {
    const double v = scala.minimo + i * passo;
    const double y = scala.y(f, v);
    linea(svg, kSinistra, y, kDestra, y, "griglia");
    testo(svg, kSinistra - 6, y + 3.5, "piccolo", con_decimali(v, cifre), Ancora::kFine);
  }
  testo(svg, kSinistra - 48, f.mezzo() + 4, "piccolo", unita, Ancora::kFine);
}

void disegna_velocita(std::string& svg, const Quadro& c, const AsseKm& asse,
                      TrattiUsati& usati) {
  const Fascia f = area(kPagina.velocita);
  disegna_nome(svg, kPagina.velocita);
  const Scala scala = scala_velocita(c.velocita);
  disegna_scala(svg, f, scala, unita("speed_limits"));
  spezzata(svg, in_pagina(gradini(c.velocita, asse), scala, f), regola(Tratto::velocita).classe);
  usati.segna_se(!c.velocita.empty(), Tratto::velocita);
}

// The part of the gradient on one side of zero, filled down to zero.
void area_pendenza(std::string& svg, const std::vector<double>& parte, const AsseKm& asse,
                   const Scala& scala, Tratto tratto, TrattiUsati& usati) {
  if (std::all_of(parte.begin(), parte.end(), [](double v) { return v == 0; })) return;
  usati.segna(tratto);
  const Fascia f = area(kPagina.pendenza);
  auto punti = in_pagina(gradini(parte, asse), scala, f);
  const double zero = scala.y(f, 0);
  punti.emplace_back(punti.back().first, zero);
  punti.emplace_back(punti.front().first, zero);
  poligono(svg, punti, regola(tratto).classe);
}

void disegna_pendenza(std::string& svg, const Quadro& c, const AsseKm& asse,
                      TrattiUsati& usati) {
  const Fascia f = area(kPagina.pendenza);
  disegna_nome(svg, kPagina.pendenza);
  const Scala scala = scala_pendenza(c.pendenza);
  disegna_scala(svg, f, scala, unita("gradients"));
  std::vector<double> salita, discesa;
  for (const double p : c.pendenza) {
    salita.push_back(std::max(p, 0.0));
    discesa.push_back(std::min(p, 0.0));
  }
  area_pendenza(svg, salita, asse, scala, Tratto::salita, usati);
  area_pendenza(svg, discesa, asse, scala, Tratto::discesa, usati);
  const double zero = scala.y(f, 0);
  linea(svg, kSinistra, zero, kDestra, zero, "zero");
}

// The adhesion byte as a step line from 0 up.
void disegna_aderenza(std::string& svg, const Quadro& c, const AsseKm& asse,
                      TrattiUsati& usati) {
  const Fascia f = area(kPagina.aderenza);
  disegna_nome(svg, kPagina.aderenza);
  const Scala scala = scala_velocita(c.aderenza);
  disegna_scala(svg, f, scala, unita("adhesion"));
  spezzata(svg, in_pagina(gradini(c.aderenza, asse), scala, f), regola(Tratto::aderenza).classe);
  usati.segna_se(!c.aderenza.empty(), Tratto::aderenza);
}

// Each curve as an area from zero, up for a left turn and down for a right
// one, its height the curvature per kilometre; a title on each says which.
void disegna_curve(std::string& svg, const Quadro& c, const AsseKm& asse, TrattiUsati& usati) {
  const Fascia f = area(kPagina.curve);
  disegna_nome(svg, kPagina.curve);
  double piu_stretta = 0;
  for (const Curva& k : c.curve) piu_stretta = std::max(piu_stretta, std::abs(k.per_km()));
  const double massimo = passo_tondo(std::max(piu_stretta, 0.5));
  const Scala scala{-massimo, massimo, massimo};
  disegna_scala(svg, f, scala, unita("curves"));
  const double zero = scala.y(f, 0);
  std::string dati;
  const auto area_curva = [&](double x0, double x1, double per_km) {
    dati += "M" + numero(x0) + " " + numero(zero) + "h" + numero(x1 - x0) + "V" +
            numero(scala.y(f, per_km)) + "h" + numero(x0 - x1) + "z";
  };
  // Curves narrower than a page unit share its column: it draws the sharpest
  // turn each way among them.
  double colonna = -1, sinistra = 0, destra = 0;
  const auto svuota = [&] {
    if (sinistra > 0) area_curva(colonna, colonna + 1, sinistra);
    if (destra < 0) area_curva(colonna, colonna + 1, destra);
    colonna = -1, sinistra = 0, destra = 0;
  };
  for (const Curva& k : c.curve) {
    const double x0 = asse.x(k.da), x1 = asse.x(k.a);
    if (x1 - x0 >= 1) {
      svuota();
      area_curva(x0, x1, k.per_km());
      continue;
    }
    if (std::floor(x0) != colonna) svuota();
    colonna = std::floor(x0);
    sinistra = std::max(sinistra, k.per_km());
    destra = std::min(destra, k.per_km());
  }
  svuota();
  percorso(svg, dati, regola(Tratto::curve).classe);
  usati.segna_se(!dati.empty(), Tratto::curve);
  linea(svg, kSinistra, zero, kDestra, zero, "zero");
  if (!c.pianta) testo(svg, kSinistra + 8, f.mezzo() + 4, "vuoto", "plan not traced");
}

}  // namespace

void disegna_fermate_diagrammi(std::string& svg, const Quadro& c, const AsseKm& asse) {
  for (const Corsia& corsia : kCorsie) {
    if (corsia.genere != GenereCorsia::diagramma) continue;
    const Fascia& f = *fascia_della_corsia(kPagina, corsia.id);
    for (const Stazione& s : c.stazioni) {
      const double da = asse.x(s.inizio);
      rettangolo(svg, da, f.alto, std::max(asse.x(s.fine) - da, 1.0), f.basso - f.alto, "fermate");
    }
  }
}

void disegna_diagrammi(std::string& svg, const Quadro& c, const AsseKm& asse,
                       TrattiUsati& usati) {
  disegna_curve(svg, c, asse, usati);
  disegna_velocita(svg, c, asse, usati);
  disegna_pendenza(svg, c, asse, usati);
  disegna_aderenza(svg, c, asse, usati);
}

}  // namespace gs::grafico
