// The trains and lines the running-time tests work out by hand: a 100 t
// train without resistance whose effort is one number or one curve, and two
// stops on one limit and one gradient.
#pragma once

#include <cstdint>
#include <utility>

#include "model/dati_treno_fisici.h"
#include "running/curva_velocita.h"
#include "running/percorso_marcia.h"

namespace gs::test {

// 100 t and 20 m, a rotating-mass factor of 1.1, no resistance.
inline DatiTrenoFisici treno_senza_resistenza(double frenatura_ms2 = 0.5) {
  DatiTrenoFisici t;
  t.massa_locomotiva_t = 100;
  t.massa_vettura_t = 0;
  t.lunghezza_locomotiva_m = 20;
  t.lunghezza_vettura_m = 0;
  t.fattore_masse_rotanti = 1.1;
  t.davis_a_kn = 0;
  t.davis_b_kn_per_ms = 0;
  t.davis_c_kn_per_ms2 = 0;
  t.frenatura_ms2 = frenatura_ms2;
  return t;
}

// Its effort `sforzo_kn` at any speed: power without end.
inline DatiTrenoFisici treno_costante(double sforzo_kn = 100, double frenatura_ms2 = 0.5) {
  DatiTrenoFisici t = treno_senza_resistenza(frenatura_ms2);
  t.sforzo_avviamento_kn = sforzo_kn;
  t.potenza_kw = 1e12;
  return t;
}

// Its effort from `sforzo` alone.
inline DatiTrenoFisici treno_con_curva(CurvaVelocita sforzo, double frenatura_ms2 = 0.5) {
  DatiTrenoFisici t = treno_senza_resistenza(frenatura_ms2);
  t.sforzo_kn = std::move(sforzo);
  return t;
}

// Two stops `distanza` metres apart on one limit and one gradient.
inline PercorsoMarcia linea_semplice(std::int32_t distanza, double kmh, double pendenza = 0) {
  PercorsoMarcia p;
  p.lunghezza_m = distanza;
  p.limiti = {{0, kmh}};
  if (pendenza != 0) p.pendenze = {{0, pendenza}};
  p.stazioni = {{"A", 0, 1, 0, 1}, {"B", distanza, 0, 0, 2}};
  return p;
}

}  // namespace gs::test
