// The route and its chainage on a line drawn from known geometry.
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

class PercorsoOsm : public ::testing::Test {
 protected:
  // Builds the line once per suite, writes it and reads it back. The folder stays alive until
  // TearDownTestSuite, which deletes the objects in reverse order.
  static void SetUpTestSuite() {
    linea_ = new test::LineaProva(test::linea_prova());
    cartella_ = new test::CartellaTemporanea();
    const std::string file = cartella_->file("linea.osm");
    test::scrivi_byte(file, linea_->disegno.xml());
    estratto_ = new EstrattoOsm(leggi_estratto_osm(file));
  }
  static void TearDownTestSuite() {
    delete estratto_;
    delete cartella_;
    delete linea_;
  }
  static LineaOsm linea(const std::vector<std::string>& nomi) {
    return linea_osm(*estratto_, nomi);
  }

  static inline test::LineaProva* linea_ = nullptr;
  static inline test::CartellaTemporanea* cartella_ = nullptr;
  static inline EstrattoOsm* estratto_ = nullptr;
};

struct StazioneAttesa {
  std::string nome;
  double progressiva;
};

TEST_F(PercorsoOsm, ChainageOfTheRouteAndItsStationsFollowsTheDrawnGeometry) {
  const test::LineaProva& l = *linea_;
  struct Caso {
    std::string descrizione;
    std::vector<std::string> nomi;
    double lunghezza;
    std::vector<StazioneAttesa> stazioni;
    bool di_servizio;
  };
  // Expected stations are in route order, with chainage from the first named station, so the
  // reverse route expects firenze − x. The bypass case shifts Fermata Due by the bypass's extra
  // length. Only the route to Deposito runs on a siding.
  const std::vector<Caso> casi = {
      {"the main line, past the double track and not by the shorter siding",
       {"citta alta", "firenze s.m.n."},
       l.firenze,
       {{"Citt\u00e0 Alta", 0},
        {"Doppia", 300},
        {"Fermata Uno", l.fermata_uno},
        {"Fermata Due", l.fermata_due},
        {"Firenze S.M.N.", l.firenze}},
       false},
      {"the same the other way",
       {"FIRENZE S.M.N.", "Citt\u00e0 Alta"},
       l.firenze,
       {{"Firenze S.M.N.", 0},
        {"Fermata Due", l.firenze - l.fermata_due},
        {"Fermata Uno", l.firenze - l.fermata_uno},
        {"Doppia", l.firenze - 300},
        {"Citt\u00e0 Alta", l.firenze}},
       false},
      {"round the loop, not by the shorter link that turns back sharply",
       {"Citt\u00e0 Alta", "Ramo"},
       l.ramo,
       {{"Citt\u00e0 Alta", 0},
        {"Doppia", 300},
        {"Fermata Uno", l.fermata_uno},
        {"Doppia", l.ramo - 1300},
        {"Ramo", l.ramo}},
       false},
      {"a stop via forces the bypass",
       {"Citt\u00e0 Alta", "Variante", "Firenze S.M.N."},
       l.firenze_per_variante,
       {{"Citt\u00e0 Alta", 0},
        {"Variante", l.variante},
        {"Fermata Due", l.fermata_due + l.firenze_per_variante - l.firenze},
        {"Firenze S.M.N.", l.firenze_per_variante}},
       false},
      {"a stop via on the double track",
       {"Citt\u00e0 Alta", "Fermata Due", "Firenze S.M.N."},
       l.firenze,
       {{"Citt\u00e0 Alta", 0},
        {"Doppia", 300},
        {"Fermata Uno", l.fermata_uno},
        {"Fermata Due", l.fermata_due},
        {"Firenze S.M.N.", l.firenze}},
       false},
      {"a siding where nothing else reaches",
       {"Citt\u00e0 Alta", "Deposito"},
       l.deposito,
       {{"Citt\u00e0 Alta", 0}, {"Doppia", 300}, {"Deposito", l.deposito}},
       true},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.descrizione);
    const LineaOsm trovata = linea(caso.nomi);
    const auto& p = trovata.percorso;
    ASSERT_FALSE(p.progressive.empty());
    // Lengths and chainages are held to within 1 m.
    EXPECT_NEAR(p.progressive.back(), caso.lunghezza, 1.0);
    EXPECT_EQ(p.di_servizio, caso.di_servizio);
    ASSERT_EQ(trovata.stazioni.size(), caso.stazioni.size());
    for (std::size_t i = 0; i < caso.stazioni.size(); ++i) {
      EXPECT_EQ(trovata.stazioni[i].stazione.nome, caso.stazioni[i].nome) << i;
      EXPECT_NEAR(trovata.stazioni[i].progressiva, caso.stazioni[i].progressiva, 1.0) << i;
    }
  }
}

TEST_F(PercorsoOsm, TheRouteIsAPolylineWithGrowingChainageOnTheWaysItNames) {
  const LineaOsm trovata = linea({"Citt\u00e0 Alta", "Firenze S.M.N."});
  const auto& p = trovata.percorso;
  // punti, progressive and nodi are parallel arrays. nodi index the graph, and grafo.id_nodi maps
  // them back to OSM ids.
  ASSERT_EQ(p.punti.size(), p.progressive.size());
  ASSERT_EQ(p.nodi.size(), p.punti.size());
  EXPECT_EQ(p.progressive.front(), 0);
  for (std::size_t i = 1; i < p.progressive.size(); ++i)
    EXPECT_GT(p.progressive[i], p.progressive[i - 1]);
  // The route is expected to run exactly along the two main ways, in order.
  EXPECT_EQ(p.vie, linea_->vie_principali);
  EXPECT_EQ(trovata.grafo.id_nodi[p.nodi.front()], linea_->citta_alta);
}

TEST_F(PercorsoOsm, NamesThatCannotMakeARouteAreToldApart) {
  // The cases are a duplicated name as the start, a via stop reachable only by turning back, a
  // near-miss name with a suggestion, a far-off name with none, and the same station twice by
  // normalised name. Only message prefixes are compared.
  const std::vector<std::pair<std::vector<std::string>, std::string>> casi = {
      {{"Doppia", "Firenze S.M.N."},
       "two stations on the railway are named \"Doppia\": \"Doppia\" (node "},
      {{"Citt\u00e0 Alta", "Ramo", "Firenze S.M.N."},
       "no route leads from \"Citt\u00e0 Alta\" via \"Ramo\" to \"Firenze S.M.N.\" without turning "
       "back"},
      {{"Fermata Uni", "Firenze S.M.N."},
       "no station or halt is named \"Fermata Uni\"; did you mean \"Fermata Uno\"?"},
      {{"Citt\u00e0 Alta", "Nowhere at all"}, "no station or halt is named \"Nowhere at all\""},
      {{"Firenze S.M.N.", "firenze s.m.n."},
       "the route names the station \"Firenze S.M.N.\" twice in a row"},
  };
  for (const auto& [nomi, atteso] : casi) {
    SCOPED_TRACE(atteso);
    try {
      linea(nomi);
      ADD_FAILURE() << "no error";
    } catch (const ErroreOsm& e) {
      const std::string messaggio = e.what();
      EXPECT_EQ(messaggio.substr(0, atteso.size()), atteso) << messaggio;
      // Only the name unlike any station must get no suggestion.
      if (atteso.starts_with("no station or halt") && nomi.back() == "Nowhere at all") {
        EXPECT_EQ(messaggio.find("did you mean"), std::string::npos) << messaggio;
      }
    }
  }
}

TEST_F(PercorsoOsm, TwoStationsOfOneNameAreBothNamedWithTheirPlaces) {
  try {
    linea({"Doppia", "Firenze S.M.N."});
    FAIL() << "no error";
  } catch (const ErroreOsm& e) {
    const std::string messaggio = e.what();
    // Counts occurrences, stepping one character past each match.
    const auto conta = [&](const std::string& parte) {
      std::size_t volte = 0;
      for (auto i = messaggio.find(parte); i != std::string::npos; i = messaggio.find(parte, i + 1))
        ++volte;
      return volte;
    };
    EXPECT_EQ(conta("\"Doppia\" (node "), 2u) << messaggio;
    // Both Doppia stations lie near latitude 43.77, so each one's place prints " at 43.7".
    EXPECT_EQ(conta(" at 43.7"), 2u) << messaggio;
  }
}

}  // namespace
}  // namespace gs
