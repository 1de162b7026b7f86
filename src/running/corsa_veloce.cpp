#include "running/corsa_veloce.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "running/curva_velocita.h"

namespace gs {

double resistenza_curva(double raggio_m) {
  if (!(raggio_m > 0) || std::isinf(raggio_m)) return 0;
  if (raggio_m >= 300) return 650.0 / std::max(raggio_m - 55.0, 1.0);
  return 500.0 / std::max(raggio_m - 30.0, 1.0);
}

double sforzo_trazione_kn(const DatiTrenoFisici& treno, double v_ms) {
  if (!treno.sforzo_kn.empty()) return valore_curva(treno.sforzo_kn, v_ms * 3.6);
  return v_ms > 0 ? std::min(treno.sforzo_avviamento_kn, treno.potenza_kw / v_ms)
                  : treno.sforzo_avviamento_kn;
}

double accelerazione(const DatiTrenoFisici& treno, double massa_t, double v_ms, double i_pm) {
  const double sforzo = sforzo_trazione_kn(treno, v_ms);
  const double davis =
      treno.davis_a_kn + treno.davis_b_kn_per_ms * v_ms + treno.davis_c_kn_per_ms2 * v_ms * v_ms;
  const double linea = massa_t * kGravita * i_pm / 1000.0;  // kN
  return (sforzo - davis - linea) / (treno.fattore_masse_rotanti * massa_t);
}

namespace {

// What holds the train back at v on gradient i (kN): the effort that leaves
// it no acceleration.
double resistenza_kn(const DatiTrenoFisici& treno, double massa_t, double v_ms, double i_pm) {
  return sforzo_trazione_kn(treno, v_ms) -
         accelerazione(treno, massa_t, v_ms, i_pm) * treno.fattore_masse_rotanti * massa_t;
}

}  // namespace

InPiano in_piano(const DatiTrenoFisici& treno, double massa_t) {
  auto a_v = [&](double v) { return accelerazione(treno, massa_t, v, 0); };
  double sotto = 0;
  if (a_v(0) > 0) {
    double sopra = 1000;  // m/s: beyond any train
    if (a_v(sopra) > 0) {
      sotto = sopra;
    } else {
      for (int i = 0; i < 60; ++i) {
        const double mezzo = (sotto + sopra) / 2;
        (a_v(mezzo) > 0 ? sotto : sopra) = mezzo;
      }
    }
  }
  const double sforzo = sforzo_trazione_kn(treno, sotto);
  const SforzoLegante legante =
      !treno.sforzo_kn.empty()                                             ? SforzoLegante::curva
      : sotto > 0 && treno.potenza_kw / sotto < treno.sforzo_avviamento_kn ? SforzoLegante::potenza
                                                                           : SforzoLegante::avviamento;
  return {sotto, legante, sforzo, resistenza_kn(treno, massa_t, sotto, 0)};
}

double decelerazione(const DatiTrenoFisici& treno, double v_ms, double i_pm) {
  const double piano = treno.frenatura_curva_ms2.empty()
                           ? treno.frenatura_ms2
                           : valore_curva(treno.frenatura_curva_ms2, v_ms * 3.6);
  if (treno.pendenza_frenatura == PendenzaFrenatura::ignorata) return piano;
  const double d = piano + kGravita * i_pm / (1000.0 * treno.fattore_masse_rotanti);
  // A slope steeper than the brakes can hold keeps a token deceleration, so
  // that the run stays finite; such a line is no line for this train anyway.
  return std::max(d, 0.05 * piano);
}

namespace {

// One metre of traction from v1 (m/s): Heun's step on v^2, which is exact
// where the acceleration is constant. Below 0: the train stalls.
double passo_trazione(const DatiTrenoFisici& treno, double massa_t, double v1, double i_pm) {
  const double a1 = accelerazione(treno, massa_t, v1, i_pm);
  const double previsto = v1 * v1 + 2.0 * a1;
  if (previsto <= 0) return -1;
  const double a2 = accelerazione(treno, massa_t, std::sqrt(previsto), i_pm);
  const double v2q = v1 * v1 + (a1 + a2);
  return v2q > 0 ? std::sqrt(v2q) : -1;
}

// One metre of braking back from v2 (m/s): the speed a metre before from
// which the train brakes to v2, by Heun's step on v^2 as in traction.
double passo_frenatura(const DatiTrenoFisici& treno, double v2, double i_pm) {
  const double d1 = decelerazione(treno, v2, i_pm);
  const double d2 = decelerazione(treno, std::sqrt(v2 * v2 + 2.0 * d1), i_pm);
  return std::sqrt(v2 * v2 + (d1 + d2));
}

}  // namespace

CorsaVeloce corsa_veloce(const LineaMetri& linea, const DatiTrenoFisici& treno, double massa_t,
                         std::int32_t da_m, std::int32_t a_m) {
  CorsaVeloce corsa;
  corsa.da_m = da_m;
  const auto n = static_cast<std::size_t>(a_m - da_m) + 1;
  const auto base = static_cast<std::size_t>(da_m);
  auto i_eq = [&](std::size_t k) {  // the metre from point k to k + 1
    return linea.pendenza_pm[base + k] + linea.curva_pm[base + k];
  };
  auto ammessa = [&](std::size_t k) { return linea.ammessa_ms[base + k]; };

  // The most the train can reach from the stand, capped at the permitted speed.
  std::vector<double> avanti(n, 0.0);
  std::vector<bool> spinta(n, false);
  std::size_t rallenta = 0;  // where the train last stopped gaining speed
  for (std::size_t k = 0; k + 1 < n; ++k) {
    if (k > 0 && avanti[k] >= avanti[k - 1]) rallenta = k;
    double v = passo_trazione(treno, massa_t, avanti[k], i_eq(k));
    if (v < 0) {
      if (!corsa.stallo) {
        const std::size_t m = base + k;
        corsa.stallo = StalloCorsa{da_m + static_cast<std::int32_t>(k), avanti[k],
                                   da_m + static_cast<std::int32_t>(rallenta), avanti[rallenta],
                                   linea.pendenza_pm[m], linea.curva_pm[m],
                                   resistenza_kn(treno, massa_t, avanti[k], i_eq(k)),
                                   sforzo_trazione_kn(treno, avanti[k])};
      }
      corsa.possibile = false;
      v = 0;
    }
    spinta[k + 1] = v < ammessa(k + 1);
    avanti[k + 1] = std::min(v, ammessa(k + 1));
  }
  // The most from which the train can still brake for every lower limit ahead
  // and for the stand at the end.
  std::vector<double>& v = corsa.velocita_ms;
  v.assign(n, 0.0);
  for (std::size_t k = n - 1; k-- > 0;) {
    const double indietro = passo_frenatura(treno, v[k + 1], linea.pendenza_pm[base + k]);
    v[k] = std::min({avanti[k], indietro, ammessa(k)});
  }
  v[0] = 0;
  corsa.tempo_s.assign(n, 0.0);
  corsa.fase.assign(n, FaseCorsa::ferma);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const double somma = v[k] + v[k + 1];
    if (somma <= 0) {
      corsa.possibile = false;
      corsa.tempo_s[k + 1] = std::numeric_limits<double>::infinity();
    } else {
      corsa.tempo_s[k + 1] = corsa.tempo_s[k] + 2.0 / somma;
    }
    if (v[k + 1] < v[k]) corsa.fase[k + 1] = FaseCorsa::frenatura;
    else if (v[k + 1] > v[k] || spinta[k + 1]) corsa.fase[k + 1] = FaseCorsa::trazione;
    else corsa.fase[k + 1] = FaseCorsa::crociera;
  }
  return corsa;
}

}  // namespace gs
