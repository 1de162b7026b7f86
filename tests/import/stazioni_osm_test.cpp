// Stations the railway does not reach, or reaches apart.
#include "import/stazioni_osm.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "aiuti_test.h"
#include "import/disegno_osm.h"
#include "import/lettura_osm.h"
#include "import/linea_osm.h"

namespace gs {
namespace {

// Alfa and Beta share one way, and Gamma lies on another way 0.1° north. Lontana lies on no way,
// 0.01° (about 1.1 km) north of Alfa, beyond the 300 m limit. Messages are compared whole.
TEST(StazioniOsm, StationsOffTheRailwayOrOnLinesApartAreToldInWords) {
  test::DisegnoOsm d;
  const EtichetteOsm binario = {{"railway", "rail"}};
  d.via({d.nodo({43.7, 11.2}, {{"railway", "station"}, {"name", "Alfa"}}),
         d.nodo({43.7, 11.21}, {{"railway", "halt"}, {"name", "Beta"}})},
        binario);
  d.via({d.nodo({43.8, 11.2}, {{"railway", "station"}, {"name", "Gamma"}}), d.nodo({43.8, 11.21})},
        binario);
  const auto lontana = d.nodo({43.71, 11.2}, {{"railway", "station"}, {"name", "Lontana"}});
  test::CartellaTemporanea cartella;
  const std::string file = cartella.file("x.osm");
  test::scrivi_byte(file, d.xml());
  const EstrattoOsm estratto = leggi_estratto_osm(file);

  // Lower-case names still find the stations.
  EXPECT_EQ(linea_osm(estratto, {"alfa", "beta"}).stazioni.size(), 2u);
  // Three names are joined with commas and a final "and"; coordinates print with seven decimals.
  const std::vector<std::pair<std::vector<std::string>, std::string>> casi = {
      {{"Alfa", "Gamma"}, "no railway joins the stations \"Alfa\" and \"Gamma\""},
      {{"Alfa", "Beta", "Gamma"}, "no railway joins the stations \"Alfa\", \"Beta\" and \"Gamma\""},
      {{"Alfa", "Lontana"},
       "the station \"Lontana\" (node " + std::to_string(lontana) +
           " at 43.7100000, 11.2000000) lies more than 300 m from any railway"},
  };
  for (const auto& [nomi, atteso] : casi) {
    try {
      linea_osm(estratto, nomi);
      ADD_FAILURE() << "no error: " << atteso;
    } catch (const ErroreOsm& e) {
      EXPECT_EQ(std::string(e.what()), atteso);
    }
  }
}

TEST(StazioniOsm, AStationAreaJoinsTheStationOfItsNameOrStandsForOneAtItsMiddle) {
  test::DisegnoOsm d;
  // Builds a closed square way 0.001° across, tagged as a station, with its first node repeated to
  // close it.
  const auto area = [&](PuntoGeo centro, std::string nome) {
    const double m = 0.0005;
    const auto a = d.nodo({centro.lat - m, centro.lon - m});
    return d.via(
        {a, d.nodo({centro.lat - m, centro.lon + m}), d.nodo({centro.lat + m, centro.lon + m}),
         d.nodo({centro.lat + m, centro.lon - m}), a},
        {{"railway", "station"}, {"name", std::move(nome)}});
  };
  const auto alfa = d.nodo({43.7, 11.2}, {{"railway", "station"}, {"name", "Alfa"}});
  d.via({alfa, d.nodo({43.7, 11.21}), d.nodo({43.7, 11.22})}, {{"railway", "rail"}});
  // area_alfa shares its name with node Alfa, so it joins that station. Beta Centrale exists only
  // as an area, and its middle is the rail node at 11.21.
  const auto area_alfa = area({43.7, 11.2}, "Alfa");
  const auto area_beta = area({43.7, 11.21}, "Beta Centrale");
  // Remota lies 0.05° north of the railway.
  const auto remota = area({43.75, 11.21}, "Remota");
  test::CartellaTemporanea cartella;
  const std::string file = cartella.file("x.osm");
  test::scrivi_byte(file, d.xml());
  const EstrattoOsm estratto = leggi_estratto_osm(file);

  const LineaOsm linea = linea_osm(estratto, {"alfa", "beta centrale"});
  ASSERT_EQ(linea.stazioni.size(), 2u);
  // Alfa keeps both its node and its area.
  EXPECT_EQ(linea.stazioni[0].stazione.id_nodi, std::vector<std::int64_t>{alfa});
  EXPECT_EQ(linea.stazioni[0].stazione.id_aree, std::vector<std::int64_t>{area_alfa});
  EXPECT_EQ(linea.stazioni[1].stazione.id_aree, std::vector<std::int64_t>{area_beta});
  const double metri = geodetica({43.7, 11.2}, {43.7, 11.21}).metri;
  EXPECT_NEAR(linea.percorso.progressive.back(), metri, 0.01);
  // Beta's chainage is the distance to the rail node at its area's middle.
  EXPECT_NEAR(linea.stazioni[1].progressiva, metri, 1.0);
  try {
    linea_osm(estratto, {"Alfa", "Remota"});
    ADD_FAILURE() << "no error";
  } catch (const ErroreOsm& e) {
    // For an area, the message names the way and its middle.
    EXPECT_EQ(std::string(e.what()),
              "the station \"Remota\" (way " + std::to_string(remota) +
                  " at 43.7500000, 11.2100000) lies more than 300 m from any railway");
  }
}

}  // namespace
}  // namespace gs
