// OpenStreetMap extracts drawn from known geometry for the import tests: a
// pen that walks straights and arcs on the ellipsoid (each step a geodesic of
// known length, so the chainage of every node is known by construction), and
// the drawing written as an .osm XML file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "import/estratto_osm.h"
#include "import/geodesia.h"

namespace gs::test {

class DisegnoOsm {
 public:
  std::int64_t nodo(PuntoGeo punto, EtichetteOsm etichette = {});
  void etichetta(std::int64_t nodo, EtichetteOsm etichette);
  std::int64_t via(std::vector<std::int64_t> nodi, EtichetteOsm etichette);
  PuntoGeo punto(std::int64_t nodo) const { return nodi_.at(nodo).punto; }
  // The drawing as an .osm file; `senza_nodi` are left out (a hostile file).
  std::string xml(const std::vector<std::int64_t>& senza_nodi = {}) const;

 private:
  struct Nodo {
    PuntoGeo punto;
    EtichetteOsm etichette;
  };
  struct Via {
    std::int64_t id;
    std::vector<std::int64_t> nodi;
    EtichetteOsm etichette;
  };
  std::map<std::int64_t, Nodo> nodi_;
  std::vector<Via> vie_;
  std::int64_t prossimo_nodo_ = 1001;
  std::int64_t prossima_via_ = 501;
};

// A pen on the drawing: where it is, its bearing, its chainage, the node it
// stands on.
struct Penna {
  DisegnoOsm* disegno;
  PuntoGeo punto;
  double azimut = 90;
  double progressiva = 0;
  std::int64_t nodo = 0;
};

// A pen at `punto` heading `azimut`, a new node under it.
Penna penna(DisegnoOsm& disegno, PuntoGeo punto, double azimut, EtichetteOsm etichette = {});

// A straight of `metri` in steps of `passo`: the nodes it adds.
std::vector<std::int64_t> rettilineo(Penna& penna, double metri, double passo = 100);

// An arc of radius `raggio` turning `gradi` (right positive, left negative),
// a chord every `passo_gradi`: the nodes it adds.
std::vector<std::int64_t> arco(Penna& penna, double raggio, double gradi, double passo_gradi = 1);

// The line the route tests run on, and the nodes and lengths they check.
struct LineaProva {
  DisegnoOsm disegno;
  std::int64_t citta_alta = 0;               // station at chainage 0
  double fermata_uno = 0;                    // chainage of the halt on the first straight
  double fermata_due = 0;                    // of the halt on the double track
  double firenze = 0;                        // the station at the end of the main line
  double ramo = 0;                           // the station at the end of the loop, by the loop
  double variante = 0;                       // the halt on the bypass, by the bypass
  double firenze_per_variante = 0;           // the end station by the bypass
  double deposito = 0;                       // the halt at the end of a siding
  std::vector<std::int64_t> vie_principali;  // the ways from Citta Alta to Firenze
};

// The line: Citta Alta, a 2000 m straight (the halt Fermata Uno at 1000, the
// station Doppia at 300, a siding to Deposito at 600, a bypass with the halt
// Variante from 200 to 1800), an arc of 1000 m radius turning 45 degrees
// left (cut short by a siding), an arc of 800 m radius turning 45 degrees
// right, a 1000 m straight doubled by a second track (the halt Fermata Due
// at 400, a stop position on each track) to Firenze S.M.N. From the end of
// the first straight a loop of 300 m radius turns back west to the station
// Ramo, which a link from the first straight reaches shorter only by a sharp
// turn back; on the loop's straight a second station Doppia. Far to the north
// an unjoined line has a second Citta Alta.
LineaProva linea_prova();

}  // namespace gs::test
