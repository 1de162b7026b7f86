/*
 * Builds OpenStreetMap drawings of known geometry for the import tests. DisegnoOsm hands out node
 * ids from 1001 and way ids from 501 in call order, keeps nodes in an id-keyed map and ways in
 * creation order, and writes both as .osm XML. A Penna walks a drawing: each step is a geodesic
 * from punto_a_distanza that adds a node and moves the pen's point, bearing and chainage, so
 * straights and arcs return the nodes they add. linea_prova draws the route tests' line this way
 * and records the chainages those tests expect.
 */
#include "import/disegno_osm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

namespace gs::test {
namespace {

// Escapes the four characters that would break a double-quoted attribute value; apostrophes pass
// through, because every attribute written here is double-quoted.
std::string xml_testo(std::string_view testo) {
  std::string uscita;
  for (const char c : testo) {
    switch (c) {
      case '&':
        uscita += "&amp;";
        break;
      case '<':
        uscita += "&lt;";
        break;
      case '>':
        uscita += "&gt;";
        break;
      case '"':
        uscita += "&quot;";
        break;
      default:
        uscita += c;
    }
  }
  return uscita;
}

// Writes one <tag> line per label, in the list's order, with key and value escaped; an empty list
// gives an empty string.
std::string xml_etichette(const EtichetteOsm& etichette) {
  std::string uscita;
  for (const auto& [k, v] : etichette) {
    uscita += "  <tag k=\"" + xml_testo(k) + "\" v=\"" + xml_testo(v) + "\"/>\n";
  }
  return uscita;
}

// One step of the pen: a geodesic of `metri` at `azimut`, a new node at its end.
std::int64_t passo_penna(Penna& penna, double azimut, double metri) {
  // arrivo receives the bearing at the geodesic's end. The pen takes it as its new bearing, so the
  // next step carries on along the same geodesic instead of repeating the starting bearing.
  double arrivo = 0;
  penna.punto = punto_a_distanza(penna.punto, azimut, metri, &arrivo);
  penna.azimut = arrivo;
  penna.progressiva += metri;
  // Each step adds a node with no labels.
  penna.nodo = penna.disegno->nodo(penna.punto);
  return penna.nodo;
}

}  // namespace

// Each call takes the next id, so ids follow creation order; the map keeps the nodes sorted by id
// for xml().
std::int64_t DisegnoOsm::nodo(PuntoGeo punto, EtichetteOsm etichette) {
  nodi_[prossimo_nodo_] = Nodo{punto, std::move(etichette)};
  return prossimo_nodo_++;
}

// Appends to the node's labels, so a repeated key is kept twice; at() throws std::out_of_range for
// an id that was never created.
void DisegnoOsm::etichetta(std::int64_t nodo, EtichetteOsm etichette) {
  auto& proprie = nodi_.at(nodo).etichette;
  proprie.insert(proprie.end(), etichette.begin(), etichette.end());
}

// Way ids run on their own counter from 501; the node ids are not checked against the drawing.
std::int64_t DisegnoOsm::via(std::vector<std::int64_t> nodi, EtichetteOsm etichette) {
  vie_.push_back(Via{prossima_via_, std::move(nodi), std::move(etichette)});
  return prossima_via_++;
}

// Writes nodes in id order, then ways in creation order; ways still list nodes left out by
// senza_nodi, so the file names nodes it does not hold.
std::string DisegnoOsm::xml(const std::vector<std::int64_t>& senza_nodi) const {
  std::string uscita =
      "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\" generator=\"test\">\n";
  for (const auto& [id, n] : nodi_) {
    if (std::find(senza_nodi.begin(), senza_nodi.end(), id) != senza_nodi.end()) continue;
    char luogo[96];
    std::snprintf(luogo, sizeof luogo, "lat=\"%.9f\" lon=\"%.9f\"", n.punto.lat, n.punto.lon);
    uscita += "<node id=\"" + std::to_string(id) + "\" " + luogo + ">\n" +
              xml_etichette(n.etichette) + "</node>\n";
  }
  for (const auto& v : vie_) {
    uscita += "<way id=\"" + std::to_string(v.id) + "\">\n";
    for (const auto n : v.nodi) uscita += "  <nd ref=\"" + std::to_string(n) + "\"/>\n";
    uscita += xml_etichette(v.etichette) + "</way>\n";
  }
  return uscita + "</osm>\n";
}

// The pen starts at chainage 0, standing on a new node that carries etichette.
Penna penna(DisegnoOsm& disegno, PuntoGeo punto, double azimut, EtichetteOsm etichette) {
  return Penna{&disegno, punto, azimut, 0, disegno.nodo(punto, std::move(etichette))};
}

// Adds steps of passo, the last one shorter, and never the starting node. For example, metri 2000
// with passo 100 gives 20 nodes at 100…2000, and 200√2 ≈ 282.8 with passo 300 gives one node. The
// 1e-9 slack stops a rounding remainder from adding a near-zero step.
std::vector<std::int64_t> rettilineo(Penna& penna, double metri, double passo) {
  std::vector<std::int64_t> nodi;
  for (double fatti = 0; fatti < metri - 1e-9;) {
    const double tratto = std::min(passo, metri - fatti);
    nodi.push_back(passo_penna(penna, penna.azimut, tratto));
    fatti += tratto;
  }
  return nodi;
}

// Draws the arc as passi = round(|gradi| / passo_gradi) chords of 2r·sin(|delta|/2). Each chord is
// laid at half the turn, and the bearing turns the other half after it, so each chord turns delta
// in all. For example, r 1000 and −45° give 45 chords of about 17.45 m. Chainage counts the
// chords, so it is a little shorter than r·θ. A turn under half a step rounds to no chords and
// adds nothing.
std::vector<std::int64_t> arco(Penna& penna, double raggio, double gradi, double passo_gradi) {
  std::vector<std::int64_t> nodi;
  const int passi = static_cast<int>(std::lround(std::abs(gradi) / passo_gradi));
  const double delta = gradi / passi;
  const double corda = 2 * raggio * std::sin(std::abs(delta) / 2 * std::numbers::pi / 180);
  for (int i = 0; i < passi; ++i) {
    nodi.push_back(passo_penna(penna, penna.azimut + delta / 2, corda));
    penna.azimut += delta / 2;
  }
  return nodi;
}

namespace {

EtichetteOsm fermata(std::string tipo, std::string nome) {
  return {{"railway", std::move(tipo)}, {"name", std::move(nome)}};
}

// kCorsa marks running lines and kRaccordo sidings.
const EtichetteOsm kCorsa = {{"railway", "rail"}, {"usage", "main"}};
const EtichetteOsm kRaccordo = {{"railway", "rail"}, {"service", "siding"}};

// Sets a pen on an existing node, heading for the next one at a given chainage, without adding a
// node.
Penna penna_su(DisegnoOsm& d, std::int64_t nodo, std::int64_t seguente, double progressiva) {
  const double azimut = geodetica(d.punto(nodo), d.punto(seguente)).azimut_partenza;
  return Penna{&d, d.punto(nodo), azimut, progressiva, nodo};
}

std::vector<std::int64_t> unisci(std::vector<std::int64_t> a, const std::vector<std::int64_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

LineaProva linea_prova() {
  LineaProva l;
  DisegnoOsm& d = l.disegno;
  // Starts at 43.77, 11.25, heading east.
  Penna p = penna(d, {43.77, 11.25}, 90, fermata("station", "Citt\u00e0 Alta"));
  l.citta_alta = p.nodo;
  const std::vector<std::int64_t> r1 = rettilineo(p, 2000);  // r1[i] at 100 (i + 1)
  // r1[9] stands at 1000 m and r1[2] at 300 m, which is why those chainages are written as
  // literals.
  d.etichetta(r1[9], fermata("halt", "Fermata Uno"));
  l.fermata_uno = 1000;
  d.etichetta(r1[2], fermata("station", "Doppia"));
  const std::int64_t giunzione = r1.back();
  // This copy of the pen at the end of the first straight later starts the loop.
  const Penna alla_giunzione = p;
  l.vie_principali.push_back(d.via(unisci({l.citta_alta}, r1), kCorsa));

  // A 45° left turn and then a 45° right turn leave the bearing about east again.
  const std::vector<std::int64_t> a1 = arco(p, 1000, -45);
  const std::vector<std::int64_t> a2 = arco(p, 800, 45);
  const std::int64_t inizio_doppio = p.nodo;
  const double progressiva_doppio = p.progressiva;
  // r3 holds ten nodes 100 m apart, so r3[3] is 400 m into the straight, where Fermata Due is
  // recorded.
  const std::vector<std::int64_t> r3 = rettilineo(p, 1000);
  d.etichetta(r3.back(), fermata("station", "Firenze S.M.N."));
  l.firenze = p.progressiva;
  d.etichetta(r3[3], fermata("halt", "Fermata Due"));
  l.fermata_due = progressiva_doppio + 400;
  // The second main way begins at the junction, so together the main ways run Citta Alta →
  // junction → Firenze.
  l.vie_principali.push_back(d.via(unisci(unisci(unisci({giunzione}, a1), a2), r3), kCorsa));

  // The second track, 4 m to the right, from the start of the straight to its end.
  std::vector<std::int64_t> secondo{inizio_doppio};
  // Each r3 node except the last is offset 4 m to the right of the bearing toward its successor.
  // The track shares its first and last nodes with the main line, so secondo[4] lies beside r3[3],
  // the node at 400 m.
  for (std::size_t i = 0; i + 1 < r3.size(); ++i) {
    const double azimut = geodetica(d.punto(r3[i]), d.punto(r3[i + 1])).azimut_partenza;
    secondo.push_back(d.nodo(punto_a_distanza(d.punto(r3[i]), azimut + 90, 4)));
  }
  secondo.push_back(r3.back());
  d.etichetta(secondo[4],
              {{"public_transport", "stop_position"}, {"train", "yes"}, {"name", "fermata due"}});
  d.via(secondo, kCorsa);

  // A siding cutting the first arc short, which no route between stations
  // on running lines may take; a siding to Deposito.
  d.via({giunzione, a1.back()}, kRaccordo);
  // Branches from r1[5] at 600 m, turned 30° right, with one 200 m step, so Deposito ends at
  // chainage 800 on a single node.
  Penna verso_deposito = penna_su(d, r1[5], r1[6], 600);
  verso_deposito.azimut += 30;
  const std::vector<std::int64_t> deposito = rettilineo(verso_deposito, 200, 200);
  d.etichetta(deposito.back(), fermata("halt", "Deposito"));
  l.deposito = verso_deposito.progressiva;
  d.via({r1[5], deposito.back()}, kRaccordo);

  // The loop turning back west to Ramo, and the link that reaches it only by
  // a sharp turn back at r1[14].
  Penna q = alla_giunzione;
  // A 180° left turn of radius 300 in 2° chords, then 1500 m westward. ovest[1] is 1300 m before
  // the end, where the second Doppia stands.
  const std::vector<std::int64_t> anello = arco(q, 300, -180, 2);
  const std::vector<std::int64_t> ovest = rettilineo(q, 1500);
  d.etichetta(ovest[1], fermata("station", "Doppia"));
  // Ramo is placed 30 m north of the end of the west straight and lies on no way.
  d.nodo(punto_a_distanza(q.punto, 0, 30), fermata("station", "Ramo"));
  l.ramo = q.progressiva;
  d.via(unisci(unisci({giunzione}, anello), ovest), kCorsa);
  // Links r1[14] (1500 m) to ovest[9] (1000 m into the west straight).
  d.via({r1[14], ovest[9]}, kCorsa);

  // The bypass from r1[1] to r1[17], with Variante 600 m into its straight.
  Penna b = penna_su(d, r1[1], r1[2], 200);
  // From r1[1] (200 m), a 45° diagonal of 200√2 in one step moves 200 m sideways and 200 m along.
  // The straight back parallel then runs 1200 m, with b2[5] 600 m into it.
  b.azimut -= 45;
  const std::vector<std::int64_t> b1 = rettilineo(b, 200 * std::sqrt(2.0), 300);
  b.azimut += 45;
  const std::vector<std::int64_t> b2 = rettilineo(b, 1200);
  d.etichetta(b2[5], fermata("halt", "Variante"));
  l.variante = 200 + 200 * std::sqrt(2.0) + 600;
  const double chiusura = geodetica(b.punto, d.punto(r1[17])).metri;
  // The bypass chainage plus the closing chord to r1[17] (1800 m), plus the main line from 1800 m
  // to Firenze.
  l.firenze_per_variante = b.progressiva + chiusura + (l.firenze - 1800);
  d.via(unisci(unisci(unisci({r1[1]}, b1), b2), {r1[17]}), kCorsa);

  // Far to the north, a line the railway does not join, with its own Citta Alta.
  Penna lontana = penna(d, {43.95, 11.25}, 90, fermata("station", "CITTA ALTA"));
  // This line is never joined to the railway, and its station differs from the first Citta Alta
  // only by case and accent.
  d.via(unisci({lontana.nodo}, rettilineo(lontana, 500)), kCorsa);
  return l;
}

}  // namespace gs::test
