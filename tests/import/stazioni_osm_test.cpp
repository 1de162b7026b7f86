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

  EXPECT_EQ(linea_osm(estratto, {"alfa", "beta"}).stazioni.size(), 2u);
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

}  // namespace
}  // namespace gs
